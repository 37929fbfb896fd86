// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against homes built to hurt it: a folder chain deeper than any stack,
// names that hold terminal escapes, and Ctrl+C while a read waits for ever.
#include "cli/CliWorld.h"

#include "cli/Interrupt.h"
#include "engine/Engine.h"
#include "engine/TreeRemover.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace kavo;
using test::Run;
using test::World;

namespace {

constexpr int chainLevels = 100'000;
constexpr int descriptorLimit = 1024;

qint64 allocatedAt(int dirFd, const char *name, qint64 bytes)
{
    const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    const bool made = fd >= 0 && ::posix_fallocate(fd, 0, bytes) == 0 && ::fstat(fd, &st) == 0;
    if (fd >= 0)
        ::close(fd);
    return made ? qint64(st.st_blocks) * 512 : -1;
}

// `levels` folders "d", each in the one before, below `top`: a file every 10,000 levels and
// `bottomBytes` at the bottom. Made by descriptors, since the path outgrows PATH_MAX. The
// allocated bytes of the files, or -1.
qint64 makeChain(const QString &top, int levels, qint64 bottomBytes)
{
    QDir().mkpath(top);
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    qint64 total = 0;
    for (int level = 0; level < levels && fd >= 0; ++level) {
        if (level % 10'000 == 0)
            total += allocatedAt(fd, "f", 4096);
        const int next = ::mkdirat(fd, "d", 0755) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return -1;
    total += allocatedAt(fd, "bottom", bottomBytes);
    ::close(fd);
    return total;
}

// Removing a folder from a disk costs milliseconds here, from memory microseconds: as root,
// the home lives on a tmpfs, in a mount namespace of this test program's own that the kavo
// processes it starts inherit.
bool homeInMemory(const QString &home)
{
    return ::getuid() == 0 && ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("tmpfs", QFile::encodeName(home).constData(), "tmpfs", 0, "size=64m,mode=0755") == 0;
}

QJsonObject itemEndingWith(const QJsonArray &items, const QString &end)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value(u"path"_s).toString().endsWith(end))
            return item.toObject();
    }
    return {};
}

// A thread that waits on a read that never ends, restarting it whenever a signal cuts it
// short, as code that knows nothing of Ctrl+C does.
[[noreturn]] void blockedInARead(int readyFd)
{
    kavo::cli::catchInterrupt();
    int never[2];
    if (::pipe(never) != 0)
        ::_exit(3);
    std::thread reader([fd = never[0]] {
        char byte;
        while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
        }
    });
    const char ready = 'y';
    [[maybe_unused]] const ssize_t written = ::write(readyFd, &ready, 1);
    reader.join(); // the main thread waits on the reader, as a command waits on its worker
    ::_exit(0);
}

} // namespace

class TestCliHostile : public QObject {
    Q_OBJECT

private slots:
    // A chain of 100,000 folders where a sandboxed application may write, with the
    // descriptors of a common `ulimit -n`: measured to the byte, mapped, reported, removed.
    void deepChainThroughWalkMapReportAndRemoval()
    {
        World world;
        const QString top = world.path(u".var/app/org.example.Deep/data"_s);
        const bool inMemory = homeInMemory(world.home());
        const auto cleanUp = qScopeGuard([&] {
            removeTree(top, world.home()); // should the test fail half-way: rm -rf takes minutes over such a chain
            if (inMemory)
                ::umount2(QFile::encodeName(world.home()).constData(), MNT_DETACH);
        });
        const qint64 bytes = makeChain(top, chainLevels, 24 * 1024 * 1024);
        QVERIFY(bytes > 0);

        world.setDescriptorLimit(descriptorLimit);
        const Run map = world.run({u"map"_s, top, u"--json"_s});
        QCOMPARE(map.code, 0);
        QCOMPARE(map.json()[u"size"_s].toInteger(), bytes);

        const Run report = world.run({u"report"_s, u"--json"_s});
        QCOMPARE(report.code, 0);
        const QJsonObject app = itemEndingWith(report.json()[u"map"_s].toArray(), u"/.var/app/org.example.Deep"_s);
        QVERIFY2(!app.isEmpty(), report.out.left(2000).constData());
        QCOMPARE(app[u"bytes"_s].toInteger(), bytes);

        const auto removed = test::runInChildProcess([&] {
            const struct rlimit limit = {descriptorLimit, descriptorLimit};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                return QByteArray("no limit");
            const qint64 measured = Engine::size(top);
            const Status status = removeTree(top, world.home());
            return QByteArray::number(measured) + ' ' + QByteArray::number(status.freedBytes) + ' '
                + (status.ok ? "ok" : status.error.toUtf8());
        });
        QVERIFY(removed);
        QCOMPARE(*removed, QByteArray::number(bytes) + ' ' + QByteArray::number(bytes) + " ok");
        QVERIFY(!QFileInfo::exists(top));
    }

    void namesReachTheTerminalAsText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("map") << QStringList{u"map"_s};
        QTest::newRow("report") << QStringList{u"report"_s};
    }

    // A name may hold a title change, a screen clear, an OSC 52 clipboard write, a line feed
    // or the right-to-left override; printed for a person they are escaped, in JSON exact.
    void namesReachTheTerminalAsText()
    {
        QFETCH(QStringList, arguments);
        const World world;
        const QString name = u"invoice\x1b]52;c;cm0gLXJmIH4=\x07\x1b[2J\u202e" u"fdp.exe\nnext\u009b"_s;
        test::allocateFile(world.path(name + u"/data"_s), 2 * 1024 * 1024);
        const Run text = world.run(arguments);
        QCOMPARE(text.code, 0);
        const QString out = QString::fromUtf8(text.out);
        // The map shortens long names; what it shows of this one is escaped all the same.
        QVERIFY2(out.contains(u"invoice\\x1b]52;c;cm0gLXJmIH4=\\x07\\x1b[2J\\u202efdp.exe"_s), text.out.constData());
        for (const QChar control : {QChar(0x1b), QChar(0x07), QChar(0x202e), QChar(0x9b)})
            QVERIFY(!out.contains(control));
        QVERIFY(!out.contains(u"\nnext"_s));

        const Run json = world.run(arguments + QStringList{u"--json"_s});
        QCOMPARE(json.code, 0);
        const QJsonArray items = json.json()[arguments.first() == u"map"_s ? u"entries"_s : u"map"_s].toArray();
        QVERIFY2(!itemEndingWith(items, u'/' + name).isEmpty(), json.out.constData());
    }

    // The first Ctrl+C ends the process within its grace, even while a worker is stuck in a
    // read that ignores the signal and the main thread waits for that worker.
    void ctrlCEndsABlockedRead()
    {
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0)
            blockedInARead(ready[1]);
        ::close(ready[1]);
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        ::kill(child, SIGINT);
        int status = 0;
        const QDeadlineTimer patience(60'000);
        while (::waitpid(child, &status, WNOHANG) == 0 && !patience.hasExpired())
            QTest::qWait(20);
        if (patience.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            QFAIL("Ctrl+C did not end the process");
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 130);
    }
};

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_cli_hostile.moc"
