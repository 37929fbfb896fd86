// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SystemWords.h"
#include "update/RemoteVersion.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kavo {

// Asks the version feed whether a newer Kavo exists and hands its download to the desktop.
// One per process, living on the interface thread; the network work never blocks it.
// Platform and preferences are read at the moment of use, never kept.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<kavo::RemoteVersion> latest READ latest NOTIFY latestChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(std::optional<QString> status READ status NOTIFY statusChanged)

public:
    static Updater &shared();

    // The feed's record from the last check that succeeded.
    std::optional<RemoteVersion> latest() const { return m_latest; }
    bool checking() const { return m_checking; }
    // What the last check found, in the language of the moment (a check made before the
    // language changed speaks the new one); absent before any check.
    std::optional<QString> status() const;

    // The address from the "updateFeed" preference when it is an https URL (or http to this
    // machine's loopback), else the built-in one.
    static QUrl feed();

    // Fetches the feed once. A silent check (the automatic one) never reports a failure,
    // so a computer offline at login does not greet the user with an error. Ignored while
    // a check runs.
    void check(bool silent);
    // The daily check at start-up, unless the user turned it off.
    void autoCheck();

    // Whether the feed announces a version later than this build.
    bool available() const;
    // The release notes in the user's language, falling back to English.
    std::optional<QString> notes() const;
    // Opens the download for this computer's processor in the browser.
    void download();

    // Exists for tests, which swap platform and preferences between test functions:
    // forgets every result and drops a pending check.
    void resetForTests();

signals:
    void latestChanged();
    void checkingChanged();
    void statusChanged();

private:
    Updater();

    void finish(QNetworkReply *reply, bool silent);
    void setLatest(const std::optional<RemoteVersion> &latest);
    void setChecking(bool checking);
    void setStatus(const std::optional<TextPair> &status);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::optional<RemoteVersion> m_latest;
    bool m_checking = false;
    std::optional<TextPair> m_status; // both languages: the choice is made when it is read
};

} // namespace kavo
