// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kavo::test {

// A session bus of the test's own: a dbus-daemon with the desktop's session configuration,
// listening in a temporary folder, so nothing reaches the machine's real bus.
class PrivateBus {
public:
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    // Starts the daemon; call it through QVERIFY(bus.start()) in initTestCase.
    bool start()
    {
        if (!m_folder.isValid())
            return false;
        m_daemon.start(QStringLiteral("/usr/bin/dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                        QStringLiteral("--address=unix:dir=") + m_folder.path()});
        if (!m_daemon.waitForStarted()) {
            qWarning("dbus-daemon is needed (Debian package dbus-daemon)");
            return false;
        }
        while (!m_daemon.canReadLine())
            if (!m_daemon.waitForReadyRead(30'000))
                return false;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }

    // What DBUS_SESSION_BUS_ADDRESS would hold.
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

} // namespace kavo::test
