// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes and capacity: the walk every figure of Kavo comes from.
#include "engine/Engine.h"
#include "engine/Stop.h"
#include "engine/SizeWalker.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// What `find` says the regular files below `dir` occupy: the reference Kavo must agree with.
qint64 findAllocatedBytes(const QString &dir)
{
    // find follows no links here, and -type f leaves out folders, links and pipes. A file with two
    // hard links is printed under both names, so the walk has to count it twice as well.
    QProcess find;
    // No shell is involved: find itself turns the backslash and n into a line break.
    find.start(u"find"_s, {dir, u"-type"_s, u"f"_s, u"-printf"_s, u"%b\\n"_s});
    // A find that is missing or too slow gives -1, which the caller rejects by asking for a figure
    // above zero.
    if (!find.waitForFinished(60'000))
        return -1;
    qint64 blocks = 0;
    // The output ends in a line break, so the last piece is empty and adds 0.
    for (const QByteArray &line : find.readAllStandardOutput().split('\n'))
        blocks += line.toLongLong();
    // %b counts units of 512 bytes, whatever block size the file system uses.
    return blocks * 512;
}

// Uses lstat, so a link is measured itself and not its target. A failure gives -1, which can never
// pass for an empty item's 0.
qint64 allocatedBytesOf(const QString &file)
{
    struct stat st;
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// Resizing sets the length without writing data; the single byte in the middle then makes the file
// system allocate a little space, with holes on both sides.
void makeSparseFile(const QString &path, qint64 logicalLength)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(logicalLength));
    QVERIFY(file.seek(logicalLength / 2));
    file.write("x");
}

// A folder that holds everything a home folder throws at the walk.
void buildAwkwardTree(const QString &root, const QString &bigOutside)
{
    test::writeFileOfSize(root + u"/visible.bin"_s, 40'000);
    test::writeFileOfSize(root + u"/.hidden/.secret"_s, 12'000);
    test::writeFileOfSize(root + u"/Old.app/Contents/MacOS/Old"_s, 70'000);
    test::writeFile(root + u"/Old.app/Contents/Info.plist"_s, "<plist/>");
    test::writeFile(root + u"/empty-file"_s, {});
    QDir().mkpath(root + u"/empty-folder"_s);
    // The hard link below needs its folder to exist.
    QVERIFY(QDir().mkpath(root + u"/deep/a/b/c"_s));
    // QFile::link makes symbolic links, so a hard link takes the system call.
    QVERIFY(::link(QFile::encodeName(root + u"/visible.bin"_s).constData(),
                   QFile::encodeName(root + u"/deep/a/b/c/hard.bin"_s).constData())
            == 0);
    makeSparseFile(root + u"/sparse.img"_s, 64LL * 1024 * 1024);
    QVERIFY(QFile::link(bigOutside, root + u"/link-to-big"_s));
    // Points back to the top: a walk that followed links would go round in circles.
    QVERIFY(QFile::link(root, root + u"/deep/a/loop"_s));
    // Opening a pipe for reading waits for a writer, so a walk that opened each item could hang
    // here.
    QVERIFY(::mkfifo(QFile::encodeName(root + u"/pipe"_s).constData(), 0600) == 0);
}

} // namespace

class SizeTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row, so no test sees files of another. The _data functions run earlier,
    // when there is no home yet; their rows therefore use marks such as {home} or plain keywords.
    void init() { m_home = std::make_unique<test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void urlExpandsALeadingTilde_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tilde alone") << u"~"_s << u"{home}"_s;
        QTest::newRow("tilde slash") << u"~/"_s << u"{home}/"_s;
        QTest::newRow("below home") << u"~/Library/Caches"_s << u"{home}/Library/Caches"_s;
        QTest::newRow("absolute") << u"/Applications"_s << u"/Applications"_s;
        QTest::newRow("tilde inside") << u"/tmp/~/x"_s << u"/tmp/~/x"_s;
        // A tilde followed by a name means another user's home, and the path is left as it is.
        QTest::newRow("another user's form") << u"~bob/x"_s << u"~bob/x"_s;
        QTest::newRow("relative") << u"Downloads"_s << u"Downloads"_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }

    void urlExpandsALeadingTilde()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(Engine::url(path), QString(expected).replace(u"{home}"_s, m_home->home()));
    }

    void sizeAgreesWithFind_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("entriesBeforeHelpers");
        QTest::newRow("one thread") << 1 << 0;
        QTest::newRow("two threads from the start") << 2 << 0;
        QTest::newRow("eight threads from the start") << 8 << 0;
        // The tree has more than 300 files, so the threshold of 50 is passed while the walk is
        // under way.
        QTest::newRow("helpers join late") << 4 << 50;
    }

    void sizeAgreesWithFind()
    {
        QFETCH(int, threads);
        QFETCH(int, entriesBeforeHelpers);
        const QString big = m_home->path(u"big"_s);
        // Lies outside the tree and is reached only through link-to-big.
        test::writeFileOfSize(big + u"/payload"_s, 20'000'000);
        const QString root = m_home->path(u"tree"_s);
        buildAwkwardTree(root, big);
        // Spreads 300 files over 17 folders, each file in its own sub-folder. Sizes grow from 0 to
        // 299 * 37 = 11063 bytes, so empty, tiny and multi-block files all occur.
        for (int i = 0; i < 300; ++i)
            test::writeFile(root + u"/many/%1/%2/f"_s.arg(QString::number(i % 17), QString::number(i)), QByteArray(i * 37, 'k'));

        const qint64 expected = findAllocatedBytes(root);
        QVERIFY(expected > 0);
        const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        const qint64 walked = walkAllocatedBytes(fd, {threads, entriesBeforeHelpers});
        ::close(fd);
        // Compared after the descriptor is closed, because a failing QCOMPARE leaves the function
        // at once.
        QCOMPARE(walked, expected);
        QCOMPARE(Engine::size(root), expected);
        // The tree's own files take far less than this limit, while the 20,000,000 bytes behind
        // the link would exceed it.
        QVERIFY2(expected < 10'000'000, "the link to the big folder must not be followed");
    }

    void sparseFileCountsItsBlocksNotItsLength()
    {
        const QString file = m_home->path(u"sparse.img"_s);
        makeSparseFile(file, 256LL * 1024 * 1024);
        QCOMPARE(Engine::size(file), allocatedBytesOf(file));
        // The length is 256 MiB, so counting it instead of the blocks would miss this limit by
        // far.
        QVERIFY(Engine::size(file) < 1024 * 1024);
    }

    void singleItems_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing path") << u"missing"_s;
        QTest::newRow("empty folder") << u"empty"_s;
        QTest::newRow("dangling link") << u"dangling"_s;
        QTest::newRow("file") << u"file"_s;
        QTest::newRow("link to a folder is the link") << u"folder-link"_s;
        QTest::newRow("tilde path") << u"tilde"_s;
    }

    void singleItems()
    {
        QFETCH(QString, what);
        const QString file = m_home->path(u"data/file.bin"_s);
        test::writeFileOfSize(file, 20'000);
        QDir().mkpath(m_home->path(u"empty"_s));
        QVERIFY(QFile::link(m_home->path(u"nowhere"_s), m_home->path(u"dangling"_s)));
        QVERIFY(QFile::link(m_home->path(u"data"_s), m_home->path(u"folder-link"_s)));

        // Folders count nothing for themselves: an empty one is 0, and ~/data equals the one file
        // in it. For folder-link the expected figure is the link's own, without file.bin.
        const QHash<QString, std::pair<QString, qint64>> cases{
            {u"missing"_s, {m_home->path(u"missing"_s), 0}},
            {u"empty"_s, {m_home->path(u"empty"_s), 0}},
            {u"dangling"_s, {m_home->path(u"dangling"_s), 0}},
            {u"file"_s, {file, allocatedBytesOf(file)}},
            {u"folder-link"_s, {m_home->path(u"folder-link"_s), allocatedBytesOf(m_home->path(u"folder-link"_s))}},
            {u"tilde"_s, {u"~/data"_s, allocatedBytesOf(file)}},
        };
        const auto [path, expected] = cases.value(what);
        // If the file occupied no blocks, the rows that expect its size would prove nothing.
        QVERIFY(allocatedBytesOf(file) > 0);
        QCOMPARE(Engine::size(path), expected);
    }

    void unreadableSubfolderIsSkipped()
    {
        const QString root = m_home->path(u"shared"_s);
        test::writeFileOfSize(root + u"/open/a.bin"_s, 30'000);
        test::writeFileOfSize(root + u"/b.bin"_s, 10'000);
        test::writeFileOfSize(root + u"/locked/inside/c.bin"_s, 50'000);
        // Leaves out c.bin, which lies below the folder about to be locked.
        const qint64 readable = allocatedBytesOf(root + u"/open/a.bin"_s) + allocatedBytesOf(root + u"/b.bin"_s);
        test::handToNobody(root, m_home->platform().root());
        QVERIFY(::chmod(QFile::encodeName(root + u"/locked"_s).constData(), 0) == 0);

        // Root reads folders whatever their mode, so the measuring happens in an unprivileged
        // child.
        const auto measured = test::runAsNobody([&] { return QByteArray::number(Engine::size(root)); });
        QVERIFY2(measured, "the unprivileged child failed");
        QCOMPARE(measured->toLongLong(), readable);
    }

    // Like du -x: what is mounted below holds none of the bytes of the disk measured here.
    void walkStaysOnItsFileSystem()
    {
        const QString root = m_home->path(u"projects"_s);
        test::writeFileOfSize(root + u"/src/main.c"_s, 20'000);
        test::writeFileOfSize(m_home->path(u"Videos/big.bin"_s), 200'000);
        // Taken before anything is mounted, as the figure that must not change.
        const qint64 own = Engine::size(root);

        const auto measured = test::runWithPrivateMounts([&]() -> QByteArray {
            // The tmpfs is a different file system, but the bind mount shows a folder of the same
            // home, whose device number is the same. Comparing device numbers alone would count
            // its 200,000 bytes.
            if (!test::mountTmpfs(root + u"/usb"_s) || !test::bindMount(m_home->path(u"Videos"_s), root + u"/videos"_s))
                return "no mount";
            // Written after mounting, so that the file lands on the tmpfs and not in the folder
            // beneath it.
            test::writeFileOfSize(root + u"/usb/photo.raw"_s, 100'000);
            return QByteArray::number(Engine::size(root));
        });
        QVERIFY2(measured, "a private mount namespace needs root");
        QCOMPARE(*measured, QByteArray::number(own));
    }

    // A walk asked to stop ends at once: by its own work's flag or by the whole process.
    void walkStopsWhenAsked()
    {
        const QString root = m_home->path(u"many"_s);
        for (int i = 0; i < 50; ++i)
            test::writeFileOfSize(root + u"/d%1/f.bin"_s.arg(i), 8192);
        // Shows that the tree has a size at all, so that the 0 below comes from the stop.
        QVERIFY(Engine::size(root) > 0);
        {
            const StopFlag flag = makeStopFlag();
            // Raised before the walk starts, so not even a partial sum is expected.
            flag->store(true);
            const StopScope scope(flag);
            QCOMPARE(Engine::size(root), 0);
        }
        // Leaving the block ends the scope, and the raised flag no longer affects new walks.
        QVERIFY(Engine::size(root) > 0);
        // Stopping everything holds for the whole process, so it is done in a child; here it would
        // zero the sizes of later tests.
        const auto stopped = test::runInChildProcess([&] {
            stopEverything();
            return QByteArray::number(Engine::size(root));
        });
        QVERIFY(stopped);
        QCOMPARE(*stopped, QByteArray("0"));
    }

    void diskReadsTheHomeVolume()
    {
        const Engine::DiskSpace real = Engine::disk();
        QVERIFY(real.total > 0);
        QVERIFY(real.free >= 0 && real.free <= real.total);

        m_home->platform().setVolumeCapacity(VolumeCapacity{123, 456});
        QCOMPARE(Engine::disk().free, 123);
        QCOMPARE(Engine::disk().total, 456);

        // With no capacity to be had, both figures are 0 and not those set before.
        m_home->platform().setVolumeCapacity(std::nullopt);
        QCOMPARE(Engine::disk().free, 0);
        QCOMPARE(Engine::disk().total, 0);
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

QTEST_GUILESS_MAIN(SizeTest)
#include "tst_size.moc"
