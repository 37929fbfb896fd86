// SPDX-License-Identifier: GPL-3.0-or-later
// One Kavo per session: a second start of the real executable ends at once and brings the
// first forward, on a session bus of the test's own and on the runtime socket without one.
#include "core/Prefs.h"
#include "shell/KavoApp.h"
#include "shell/SingleInstance.h"
#include "support/PrivateBus.h"
#include "support/TestHome.h"
#include "window/MainWindow.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

const QString appId = QStringLiteral(KAVO_APP_ID);

// What a Kavo that crashed leaves behind: a socket file nobody listens on.
bool leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_bus.start()); }

    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_world = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_world->path()).mkdir(u"runtime"_s));
        QVERIFY(QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    }

    void cleanup()
    {
        QDBusConnection::disconnectFromBus(busName());
        ++m_round;
        m_world.reset();
        m_home.reset();
    }

    void secondStartBringsTheFirstForward_data()
    {
        QTest::addColumn<bool>("onBus");
        QTest::addColumn<bool>("crashLeftSocket");
        QTest::newRow("session bus") << true << false;
        QTest::newRow("runtime socket") << false << false;
        QTest::newRow("socket left by a crash") << false << true;
    }

    void secondStartBringsTheFirstForward()
    {
        QFETCH(bool, onBus);
        QFETCH(bool, crashLeftSocket);
        if (crashLeftSocket)
            QVERIFY(leaveDeadSocket(SingleInstance::socketPath(appId)));
        Prefs::set(Prefs::showMenuBar, true);
        KavoApp app(true); // a quiet login start: no window yet
        QVERIFY(!app.mainWindow());
        SingleInstance first(appId, onBus ? bus() : QDBusConnection(u"no bus"_s));
        QCOMPARE(first.claim(), SingleInstance::Claim::first);
        connect(&first, &SingleInstance::activated, &app, &KavoApp::openMainWindow);

        QProcess second;
        second.setProcessEnvironment(environment(onBus));
        second.start(QStringLiteral(KAVO_EXECUTABLE));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 60'000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(app.mainWindow() && app.mainWindow()->isVisible());
    }

    // The name goes with the Kavo that held it: the next start is the session's Kavo.
    void nameIsFreedWhenKavoEnds()
    {
        { SingleInstance gone(appId, bus()); QCOMPARE(gone.claim(), SingleInstance::Claim::first); }
        SingleInstance next(appId, bus());
        QCOMPARE(next.claim(), SingleInstance::Claim::first);
    }

    // A runtime folder others can enter could hold a planted socket: no socket is used there.
    void socketOnlyInAPrivateRuntimeFolder()
    {
        QVERIFY(!SingleInstance::socketPath(appId).isEmpty());
        QVERIFY(QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(SingleInstance::socketPath(appId).isEmpty());
        qputenv("XDG_RUNTIME_DIR", "relative/runtime");
        QVERIFY(SingleInstance::socketPath(appId).isEmpty());
    }

private:
    QString runtime() const { return m_world->path() + u"/runtime"_s; }
    QString busName() const { return u"first"_s + QString::number(m_round); }
    QDBusConnection bus() const { return QDBusConnection::connectToBus(m_bus.address(), busName()); }

    // A throw-away home for the second start, on the test's bus or on none at all.
    QProcessEnvironment environment(bool onBus) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            env.insert(QString::fromLatin1(name), m_world->path() + u'/' + QString::fromLatin1(name));
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime());
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, onBus ? m_bus.address() : u"unix:path="_s + m_world->path() + u"/no-bus"_s);
        return env;
    }

    test::PrivateBus m_bus;
    int m_round = 0;
    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_world;
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
