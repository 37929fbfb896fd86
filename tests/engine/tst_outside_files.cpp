// SPDX-License-Identifier: GPL-3.0-or-later
// Files that other programs and other people write: each kind Kavo reads is planted as a FIFO
// (which would wait for a writer for ever), as a link to /dev/zero (which never ends) and as a
// file far larger than any real one. Each must read as absent, at once.
#include "core/BoundedRead.h"
#include "core/Prefs.h"
#include "engine/Bundle.h"
#include "engine/platform/DesktopEntry.h"
#include "engine/platform/linux/LinuxPlatform.h"
#include "engine/platform/linux/LinuxRunningApps.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

enum class Planted { fifo, endlessDevice, oversized };
enum class Kind { runningAppsEntry, desktopEntry, flatpakInfo, infoPlist, autostartEntry, userDirs, preferences };

// Far beyond every bound Kavo reads with, and instant to make: the file is sparse.
constexpr off_t oversizedBytes = 256 * 1024 * 1024;
// A reader that hangs is killed after this long, so a fault fails the test instead of
// stopping the suite.
constexpr unsigned hangSeconds = 30;

void plant(const QString &path, Planted planted)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    switch (planted) {
    case Planted::fifo: QVERIFY(::mkfifo(native.constData(), 0644) == 0); break;
    case Planted::endlessDevice: {
        // As root a reader that wrongly writes back (a settings file saved through the link)
        // would replace what the link points to: it points to a zero device of the test's
        // own where one can be made, never to the machine's /dev/zero.
        const QByteArray device = native + ".device";
        const bool own = ::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
        QVERIFY(::symlink(own ? device.constData() : "/dev/zero", native.constData()) == 0);
        break;
    }
    case Planted::oversized: {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(::ftruncate(fd, oversizedBytes) == 0);
        ::close(fd);
        break;
    }
    }
}

// One fake process of this user, as /proc shows it, with a root of its own.
void fakeProcess(const QString &proc, const QString &name)
{
    test::writeFile(proc + u"/4242/cmdline"_s, name.toUtf8() + '\0');
    test::writeFile(proc + u"/4242/comm"_s, name.toUtf8() + '\n');
    QDir().mkpath(proc + u"/4242/root"_s);
}

class EnvironmentScope {
public:
    EnvironmentScope(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentScope() { qputenv(m_name, m_old); }

private:
    const char *m_name;
    QByteArray m_old;
};

// Where the kind is planted below `root`, and what reading it gives: "absent" when the
// planted file was taken for nothing, anything else when it was read or misread.
QString plantedPath(Kind kind, const QString &root)
{
    switch (kind) {
    case Kind::runningAppsEntry:
    case Kind::desktopEntry: return root + u"/applications/planted.desktop"_s;
    case Kind::flatpakInfo: return root + u"/proc/4242/root/.flatpak-info"_s;
    case Kind::infoPlist: return root + u"/Planted.app/Contents/Info.plist"_s;
    case Kind::autostartEntry: return root + u"/config/autostart/kavo.desktop"_s;
    case Kind::userDirs: return root + u"/config/user-dirs.dirs"_s;
    case Kind::preferences: return root + u"/settings/Kavo/Kavo.conf"_s;
    }
    return {};
}

QByteArray readAs(Kind kind, const QString &root)
{
    switch (kind) {
    case Kind::runningAppsEntry: {
        fakeProcess(root + u"/proc"_s, u"planted"_s);
        const auto apps = scanRunningApps({root + u"/proc"_s, {root + u"/applications"_s}});
        return apps.size() == 1 && apps[0].name == u"planted"_s ? "absent" : "misread";
    }
    case Kind::desktopEntry: return readDesktopEntry(plantedPath(kind, root)) ? "misread" : "absent";
    case Kind::flatpakInfo: {
        fakeProcess(root + u"/proc"_s, u"planted"_s);
        const auto apps = scanRunningApps({root + u"/proc"_s, {}});
        return apps.size() == 1 && apps[0].bundleId.isEmpty() ? "absent" : "misread";
    }
    case Kind::infoPlist: return readBundleInfo(root + u"/Planted.app"_s) ? "misread" : "absent";
    case Kind::autostartEntry: {
        const EnvironmentScope config("XDG_CONFIG_HOME", root + u"/config"_s);
        LinuxPlatform().loginItemEnabled();
        return "absent"; // what matters is that it answered
    }
    case Kind::userDirs: {
        QDir().mkpath(root + u"/home/Downloads"_s);
        const EnvironmentScope home("HOME", root + u"/home"_s);
        const EnvironmentScope config("XDG_CONFIG_HOME", root + u"/config"_s);
        return LinuxPlatform().downloadsDir() == root + u"/home/Downloads"_s ? "absent" : "misread";
    }
    case Kind::preferences: {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root + u"/settings"_s);
        Prefs::set(Prefs::language, u"id"_s); // not kept, and above all not hung
        return Prefs::text(Prefs::language, u"fallback"_s) == u"fallback"_s ? "absent" : "misread";
    }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Planted)

class TestOutsideFiles : public QObject {
    Q_OBJECT

private slots:
    void plantedFileReadsAsAbsent_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Planted>("planted");
        const QList<std::pair<const char *, Kind>> kinds = {
            {"desktop entry of a running application", Kind::runningAppsEntry},
            {"desktop entry of an installed application", Kind::desktopEntry},
            {".flatpak-info in a process's root", Kind::flatpakInfo},
            {"Info.plist of a bundle", Kind::infoPlist},
            {"autostart entry", Kind::autostartEntry},
            {"user-dirs.dirs", Kind::userDirs},
            {"Kavo.conf", Kind::preferences}};
        const QList<std::pair<const char *, Planted>> plantings = {
            {"FIFO", Planted::fifo}, {"link to /dev/zero", Planted::endlessDevice}, {"oversized", Planted::oversized}};
        for (const auto &[kindName, kind] : kinds) {
            for (const auto &[plantedName, planted] : plantings)
                QTest::addRow("%s as %s", kindName, plantedName) << kind << planted;
        }
    }

    void plantedFileReadsAsAbsent()
    {
        QFETCH(Kind, kind);
        QFETCH(Planted, planted);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        plant(plantedPath(kind, root.path()), planted);
        const auto answer = test::runInChildProcess([&] {
            ::alarm(hangSeconds);
            return readAs(kind, root.path());
        });
        QVERIFY2(answer, "the reader hung or crashed");
        QCOMPARE(*answer, QByteArray("absent"));
    }

    // /proc reports a size of 0 for files that are not empty; they are read to their end.
    void boundedReadTakesFilesThatReportNoSize()
    {
        const auto status = readBounded(u"/proc/self/status"_s, 1024 * 1024);
        QVERIFY(status && status->contains("Pid:"));
        QVERIFY(!readBounded(u"/proc/self/status"_s, 16)); // and bounded all the same
    }

    void boundedReadKeepsToItsLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        QTest::newRow("limit is the size") << qint64(1000) << true;
        QTest::newRow("one byte under") << qint64(999) << false;
    }

    void boundedReadKeepsToItsLimit()
    {
        QFETCH(qint64, limit);
        QTemporaryDir root;
        test::writeFile(root.filePath(u"file"_s), QByteArray(1000, 'x'));
        QTEST(readBounded(root.filePath(u"file"_s), limit).has_value(), "read");
        QVERIFY(::symlink("file", QFile::encodeName(root.filePath(u"link"_s)).constData()) == 0);
        QVERIFY(readBounded(root.filePath(u"link"_s), 1000, FinalLink::follow));
        QVERIFY(!readBounded(root.filePath(u"link"_s), 1000, FinalLink::refuse));
    }

    // A process of the user that runs in a root of its own (a chroot, a sandbox, a rootless
    // container) decides what its /.flatpak-info is. Here it is a FIFO, in a private mount
    // namespace, and the process has given up root; the scan of running applications, run
    // as the same unprivileged user, must still answer.
    void processWithItsOwnRootCannotHangTheScan()
    {
        if (::getuid() != 0)
            QSKIP("building the planter's own root needs root");
        QTemporaryDir world;
        QVERIFY(world.isValid());
        const QByteArray sandbox = QFile::encodeName(world.filePath(u"sandbox"_s));
        QVERIFY(::mkdir(sandbox.constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(world.path()).constData(), 0755) == 0);
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t planter = ::fork();
        QVERIFY(planter >= 0);
        if (planter == 0)
            plantAndWait(sandbox, ready[1]);
        ::close(ready[1]);
        char byte = 0;
        const bool planted = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
        ::close(ready[0]);

        const QString applications = world.filePath(u"applications"_s);
        const auto answer = planted ? test::runAsNobody([&] {
            ::alarm(hangSeconds);
            const QList<RunningApp> apps = scanRunningApps({u"/proc"_s, {applications}});
            return QByteArray::number(apps.size());
        })
                                    : std::nullopt;
        ::kill(planter, SIGKILL);
        ::waitpid(planter, nullptr, 0);
        QVERIFY2(planted, "the planter could not build its root");
        QVERIFY2(answer, "the scan hung on the planted FIFO");
        QVERIFY(answer->toInt() >= 1); // the planter itself is still seen
    }

    // Opening an item hands the desktop a file or a folder, never what a link, a FIFO or a
    // device planted in its place leads to. (No session bus here: what would go to the
    // desktop's opener is recorded by the test platform.)
    void onlyFilesAndFoldersAreOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::newRow("file") << u"file"_s << true;
        QTest::newRow("folder") << u"folder"_s << true;
        QTest::newRow("link to a folder outside") << u"link"_s << false;
        QTest::newRow("FIFO") << u"fifo"_s << false;
        QTest::newRow("missing") << u"missing"_s << false;
    }
    void onlyFilesAndFoldersAreOpened()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        test::TestHome home;
        const QString item = home.path(u"item"_s);
        const QByteArray native = QFile::encodeName(item);
        if (kind == u"file"_s)
            test::writeFile(item, "x");
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(item));
        else if (kind == u"link"_s)
            QVERIFY(::symlink(QFile::encodeName(home.platform().root()).constData(), native.constData()) == 0);
        else if (kind == u"fifo"_s)
            QVERIFY(::mkfifo(native.constData(), 0644) == 0);
        // The Linux opener itself, not the test platform's stand-in for it.
        home.platform().LinuxPlatform::openFile(item);
        QCOMPARE(home.platform().openedUrls().size(), opened ? 1 : 0);
    }

private:
    [[noreturn]] static void plantAndWait(const QByteArray &sandbox, int readyFd)
    {
        const bool rooted = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", sandbox.constData(), "tmpfs", 0, "size=1m,mode=0755") == 0
            && ::mkfifo((sandbox + "/.flatpak-info").constData(), 0644) == 0 && ::chroot(sandbox.constData()) == 0
            && ::chdir("/") == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0
            && ::prctl(PR_SET_DUMPABLE, 1) == 0; // as any process of the user is
        const char answer = rooted ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(readyFd, &answer, 1);
        for (;;)
            ::pause();
    }
};

QTEST_GUILESS_MAIN(TestOutsideFiles)
#include "tst_outside_files.moc"
