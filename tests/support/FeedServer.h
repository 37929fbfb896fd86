// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prefs.h"
#include "update/Updater.h"

#include <QByteArray>
#include <QList>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <utility>

namespace kavo::test {

// A feed server on 127.0.0.1: every connection gets the same canned response, and the head
// of every request is kept for the test to read. While held, requests wait for release().
class FeedServer {
public:
    explicit FeedServer(QByteArray body, const QByteArray &status = "200 OK")
        : m_response("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(m_server.serverPort())); }
    QList<QByteArray> requests() const { return m_requests; }

    void hold() { m_holding = true; }
    void release()
    {
        m_holding = false;
        for (QTcpSocket *socket : std::exchange(m_waiting, {}))
            answer(socket); // sockets belong to the server and live as long as it
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, &m_server, [this, socket, received] {
                received->append(socket->readAll());
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                m_requests.append(received->left(end));
                // One request per connection: whatever follows is not read.
                QObject::disconnect(socket, &QTcpSocket::readyRead, &m_server, nullptr);
                if (m_holding)
                    m_waiting.append(socket);
                else
                    answer(socket);
            });
        }
    }

    void answer(QTcpSocket *socket)
    {
        socket->write(m_response);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_response;
    QList<QByteArray> m_requests;
    bool m_holding = false;
    QList<QTcpSocket *> m_waiting;
};

// Points the updater at `feed` and runs one check to its end; false when it never ended.
inline bool checkAgainst(const QUrl &feed, bool silent)
{
    Prefs::set(Prefs::updateFeed, feed.toString());
    Updater &updater = Updater::shared();
    QSignalSpy checking(&updater, &Updater::checkingChanged);
    updater.check(silent);
    return updater.checking() && checking.wait() && !updater.checking();
}

} // namespace kavo::test
