// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kavo {

// What the version feed says about the newest release: its version text, what changed,
// one download address per processor family and an optional page about the release.
struct RemoteVersion {
    QString version;
    std::optional<QString> notes;   // release notes in English
    std::optional<QString> notesId; // the same notes in Indonesian
    QString appleSilicon;           // download for arm64 builds
    QString intel;                  // download for x86-64 builds
    std::optional<QString> page;

    // Reads the feed body: one JSON object whose "version", "appleSilicon" and "intel" are
    // strings and whose "notes", "notesId" and "page", when present and not null, are
    // strings too. Anything else makes the whole feed unusable; unknown keys are ignored
    // so the feed can grow without breaking older releases.
    static std::optional<RemoteVersion> decode(const QByteArray &json);

    bool operator==(const RemoteVersion &other) const = default;
};

// Whether `candidate` is a later version than `current`. Both are dotted numbers; a piece
// that is not a plain decimal integer ("0-beta", "v1", too large) counts as 0 and missing
// trailing pieces count as 0, so "1.2" and "1.2.0" are the same version.
bool isNewer(const QString &candidate, const QString &current);

// The version of this build, or "0" when the build carries none.
QString appVersion();

} // namespace kavo
