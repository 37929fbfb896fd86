// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SingleInstance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QVariantMap>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

const QString applicationInterface = u"org.freedesktop.Application"_s;
constexpr int answerTimeoutMs = 5000;
constexpr QByteArrayView activateLine = "activate\n";
constexpr QByteArrayView answerLine = "ok\n";

// The desktop's interface for a running application. Kavo opens no files and has no
// actions, so every call only brings the window forward.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(SingleInstance *instance) : QDBusAbstractAdaptor(instance), m_instance(instance) {}

public slots:
    void Activate(const QVariantMap &) { emit m_instance->activated(); }
    void Open(const QStringList &, const QVariantMap &) { emit m_instance->activated(); }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) { emit m_instance->activated(); }

private:
    SingleInstance *m_instance;
};

// The runtime folder is private to the user by the base directory rules; one that is not
// (a stray setting pointing into /tmp) is not trusted with a socket others could plant.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && path.startsWith(u'/') && ::stat(QFile::encodeName(path).constData(), &info) == 0
        && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

SingleInstance::Claim askToComeForward(QLocalSocket &client)
{
    client.write(activateLine.data(), activateLine.size());
    if (!client.waitForBytesWritten(answerTimeoutMs) || !client.waitForReadyRead(answerTimeoutMs))
        return SingleInstance::Claim::unanswered;
    return client.readLine(16) == answerLine ? SingleInstance::Claim::handedOver : SingleInstance::Claim::unanswered;
}

} // namespace

SingleInstance::SingleInstance(const QString &appId, const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_appId(appId)
{
    m_claim = bus.isConnected() ? claimOnBus(bus) : claimOnSocket();
}

SingleInstance::~SingleInstance()
{
    if (m_bus) {
        m_bus->unregisterObject(objectPath(m_appId));
        m_bus->unregisterService(m_appId);
    }
}

QString SingleInstance::objectPath(const QString &appId)
{
    QString path = u'/' + appId;
    path.replace(u'.', u'/').replace(u'-', u'_');
    return path;
}

QString SingleInstance::socketPath(const QString &appId)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return isPrivateFolder(runtime) ? runtime + u'/' + appId : QString();
}

// The name is asked for without queueing: either this process owns it at once, or the owner
// is asked to come forward. A bus that refuses the name for any other reason guards nothing,
// and Kavo starts as if alone.
SingleInstance::Claim SingleInstance::claimOnBus(QDBusConnection bus)
{
    new ApplicationAdaptor(this);
    const QString path = objectPath(m_appId);
    bus.registerObject(path, this, QDBusConnection::ExportAdaptors);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_appId, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_bus = bus;
        return Claim::first;
    }
    bus.unregisterObject(path);
    QDBusMessage activate = QDBusMessage::createMethodCall(m_appId, path, applicationInterface, u"Activate"_s);
    activate << QVariantMap();
    const QDBusMessage answer = bus.call(activate, QDBus::Block, answerTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::handedOver : Claim::unanswered;
}

// The lock makes "is one listening? if not, listen" one step for starts that race each
// other; a socket left by a Kavo that crashed refuses connections and is replaced.
SingleInstance::Claim SingleInstance::claimOnSocket()
{
    const QString path = socketPath(m_appId);
    if (path.isEmpty())
        return Claim::first;
    QLockFile lock(path + u".lock"_s);
    if (!lock.tryLock(answerTimeoutMs))
        return Claim::unanswered;
    QLocalSocket client;
    client.connectToServer(path);
    if (client.waitForConnected(answerTimeoutMs))
        return askToComeForward(client);
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(path))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answerSocketClient);
    return Claim::first;
}

void SingleInstance::answerSocketClient()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine() && client->bytesAvailable() < activateLine.size())
                return;
            const bool asked = client->readLine(16) == activateLine;
            if (asked)
                client->write(answerLine.data(), answerLine.size());
            client->disconnectFromServer();
            if (asked)
                emit activated();
        });
    }
}

} // namespace kavo

#include "SingleInstance.moc"
