// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kavo {

// One entry of the cache catalogue. `name` and `note` are already in the current language.
// `paths` are places of the platform's table: "~" or a named root, and "*" for every real
// folder at that level (engine/platform/PlaceTable.h).
struct CacheTarget {
    QString id;
    QString name;
    QString note;
    QString icon;
    QStringList paths;
    QStringList blockers = {};
    bool codexReleases = false;
    std::optional<QString> app = std::nullopt;
    // Each "*" of the paths is an application id, and the folder of an open application is
    // skipped on its own rather than the whole target.
    bool perApplication = false;
    // Folder names a "*" of the paths never stands for.
    QStringList skipped = {};
};

} // namespace kavo
