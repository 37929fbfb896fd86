// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;

namespace kavo {

// One Kavo per desktop session. The first start owns the application id on the session bus
// and answers the desktop's org.freedesktop.Application calls; a later start asks it to come
// forward and ends. Without a session bus, a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR) plays the same part.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,      // this process is the session's Kavo (or nothing could tell otherwise)
        handedOver, // another Kavo runs and was asked to show its window
        unanswered, // another Kavo runs but did not answer
    };

    // Claims the session at once, on `bus` when it is connected, else on the socket.
    SingleInstance(const QString &appId, const QDBusConnection &bus, QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim() const { return m_claim; }

    // The object path the interface is served at: the id with its dots as slashes.
    static QString objectPath(const QString &appId);
    // The socket used without a bus; empty when the runtime folder is missing or not the
    // user's own.
    static QString socketPath(const QString &appId);

signals:
    // The desktop or a second start asks for the window.
    void activated();

private:
    Claim claimOnBus(QDBusConnection bus);
    Claim claimOnSocket();
    void answerSocketClient();

    QString m_appId;
    Claim m_claim = Claim::first;
    QLocalServer *m_server = nullptr;
    std::optional<QDBusConnection> m_bus; // the bus whose name this process owns
};

} // namespace kavo
