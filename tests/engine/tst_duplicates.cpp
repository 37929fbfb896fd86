// SPDX-License-Identifier: GPL-3.0-or-later
// Finding copies of the same file: what counts as a copy, what is never looked at, stopping
// and progress.
#include "engine/DuplicateFinder.h"
#include "engine/FileGatherer.h"
#include "engine/Stop.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

using Groups = QList<QStringList>; // each group's paths below the root, sorted; groups sorted

// A tree to search, written as lines: "path=seed:size" is a file of `size` bytes made from
// `seed` (equal seeds and sizes give equal content), "path=seed:size^first" or "^last"
// the same with that byte changed, "path->target" a symbolic link, "path=>target" a hard
// link, and "path=" an empty file.
void buildTree(const QString &root, const QStringList &lines)
{
    for (const QString &line : lines) {
        const QString path = root + u'/' + line.section(u'=', 0, 0).section(u"->"_s, 0, 0);
        QDir().mkpath(QFileInfo(path).path());
        if (line.contains(u"->"_s)) {
            QVERIFY(QFile::link(root + u'/' + line.section(u"->"_s, 1), path));
        } else if (line.contains(u"=>"_s)) {
            const QString target = root + u'/' + line.section(u"=>"_s, 1);
            QVERIFY(::link(QFile::encodeName(target).constData(),
                           QFile::encodeName(root + u'/' + line.section(u"=>"_s, 0, 0)).constData())
                    == 0);
        } else {
            const QString spec = line.section(u'=', 1);
            QByteArray bytes;
            if (!spec.isEmpty()) {
                const int seed = spec.section(u':', 0, 0).toInt();
                const qint64 size = spec.section(u':', 1).section(u'^', 0, 0).toLongLong();
                bytes.resize(size);
                quint32 state = 2654435761u * quint32(seed + 1);
                for (qint64 i = 0; i < size; ++i) {
                    state = state * 1664525u + 1013904223u;
                    bytes[i] = char(state >> 24);
                }
                const QString changed = spec.section(u'^', 1);
                if (changed == u"first"_s)
                    bytes[0] = char(bytes[0] ^ 1);
                else if (changed == u"last"_s)
                    bytes[size - 1] = char(bytes[size - 1] ^ 1);
                else if (changed == u"middle"_s)
                    bytes[size / 2] = char(bytes[size / 2] ^ 1);
            }
            test::writeFile(path, bytes);
        }
    }
}

Groups relative(const QList<DuplicateGroup> &groups, const QString &root)
{
    Groups found;
    for (const DuplicateGroup &group : groups) {
        QStringList paths;
        for (const DuplicateCopy &copy : group.copies)
            paths.append(QDir(root).relativeFilePath(copy.path));
        paths.sort();
        found.append(paths);
    }
    std::sort(found.begin(), found.end());
    return found;
}

Engine::DuplicateResult search(const QString &root, qint64 minSize)
{
    return Engine::findDuplicates({{root}, minSize});
}

QByteArray serialised(const QList<DuplicateGroup> &groups, const QString &root)
{
    QStringList lines;
    for (const QStringList &group : relative(groups, root))
        lines.append(group.join(u' '));
    return lines.join(u'\n').toUtf8();
}

} // namespace

class TestDuplicates : public QObject {
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void findsExactlyTheCopies_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<qint64>("minSize");
        QTest::addColumn<Groups>("expected");

        QTest::newRow("same size, other content")
            << QStringList{u"a=1:50000"_s, u"b=2:50000"_s, u"c=3:50000"_s} << qint64(1) << Groups{};
        QTest::newRow("only the first byte differs")
            << QStringList{u"a=1:50000"_s, u"b=1:50000^first"_s} << qint64(1) << Groups{};
        QTest::newRow("only the last byte differs")
            << QStringList{u"a=1:50000"_s, u"b=1:50000^last"_s} << qint64(1) << Groups{};
        QTest::newRow("only a byte in the middle differs")
            << QStringList{u"a=1:50000"_s, u"b=1:50000^middle"_s} << qint64(1) << Groups{};
        QTest::newRow("small files only the last byte differs")
            << QStringList{u"a=1:3000"_s, u"b=1:3000^last"_s, u"c=1:3000"_s} << qint64(1) << Groups{{u"a"_s, u"c"_s}};
        QTest::newRow("true copies in three folders")
            << QStringList{u"Pictures/trip.jpg=4:300000"_s, u"Backup/2023/trip.jpg=4:300000"_s,
                           u"Desktop/trip copy.jpg=4:300000"_s, u"Desktop/other.jpg=5:300000"_s}
            << qint64(1) << Groups{{u"Backup/2023/trip.jpg"_s, u"Desktop/trip copy.jpg"_s, u"Pictures/trip.jpg"_s}};
        QTest::newRow("hard links are one file")
            << QStringList{u"a=1:40000"_s, u"b=>a"_s} << qint64(1) << Groups{};
        QTest::newRow("hard links beside a copy count once")
            << QStringList{u"a=1:40000"_s, u"b=>a"_s, u"c=1:40000"_s} << qint64(1) << Groups{{u"a"_s, u"c"_s}};
        QTest::newRow("links to copies are not copies")
            << QStringList{u"a=1:40000"_s, u"c=1:40000"_s, u"link->a"_s, u"linked->c"_s, u"dir/folder->dir2"_s,
                           u"dir2/d=1:40000"_s}
            << qint64(1) << Groups{{u"a"_s, u"c"_s, u"dir2/d"_s}};
        QTest::newRow("empty files are never copies")
            << QStringList{u"a="_s, u"b="_s, u"c/d="_s} << qint64(0) << Groups{};
        QTest::newRow("below the minimum size")
            << QStringList{u"a=1:1000"_s, u"b=1:1000"_s, u"c=2:5000"_s, u"d=2:5000"_s} << qint64(4096)
            << Groups{{u"c"_s, u"d"_s}};
        QTest::newRow("groups of each content")
            << QStringList{u"x/a=1:9000"_s, u"y/a=1:9000"_s, u"x/b=2:9000"_s, u"y/b=2:9000"_s, u"z/b=2:9000"_s}
            << qint64(1) << Groups{{u"x/a"_s, u"y/a"_s}, {u"x/b"_s, u"y/b"_s, u"z/b"_s}};
    }

    void findsExactlyTheCopies()
    {
        QFETCH(QStringList, tree);
        QFETCH(qint64, minSize);
        QFETCH(Groups, expected);
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, tree);
        const Engine::DuplicateResult found = search(root, minSize);
        QVERIFY(!found.stopped);
        QCOMPARE(relative(found.groups, root), expected);
    }

    // Largest waste first; in each group the oldest copy first, the one kept by default.
    void ordersByWasteThenAge()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"big1=1:100000"_s, u"big2=1:100000"_s, u"many1=2:60000"_s, u"many2=2:60000"_s,
                         u"many3=2:60000"_s});
        const QDateTime now = QDateTime::currentDateTime();
        test::setModified(root + u"/big2"_s, now.addDays(-30));
        test::setModified(root + u"/big1"_s, now.addDays(-2));
        const QList<DuplicateGroup> groups = search(root, 1).groups;
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].size, 60000); // 120,000 wasted against 100,000
        QCOMPARE(groups[0].wasted(), 120000);
        QCOMPARE(groups[1].copies.first().path, root + u"/big2"_s);
        QCOMPARE(wastedBytes(groups), 220000);
    }

    // Folders of other file systems hold nothing of this disk: a USB stick with the same
    // photos is not searched.
    void staysOnItsFileSystem()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"a=1:40000"_s, u"b=1:40000"_s, u"c=2:40000"_s});
        const auto found = test::runWithPrivateMounts([&]() -> QByteArray {
            if (!test::mountTmpfs(root + u"/usb"_s))
                return "no mount";
            buildTree(root + u"/usb"_s, {u"a=1:40000"_s, u"c=2:40000"_s});
            return serialised(search(root, 1).groups, root);
        });
        QVERIFY2(found, "a private mount namespace needs root");
        QCOMPARE(*found, QByteArray("a b"));
    }

    // As an ordinary user: what cannot be read is left out, and the rest is still found.
    void leavesOutWhatCannotBeRead()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"a=1:40000"_s, u"b=1:40000"_s, u"locked=1:40000"_s, u"closed/c=1:40000"_s,
                         u"d=2:40000"_s, u"closed/e=2:40000"_s});
        test::handToNobody(root, m_home->platform().root());
        QVERIFY(::chmod(QFile::encodeName(root + u"/locked"_s).constData(), 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(root + u"/closed"_s).constData(), 0) == 0);
        const auto found = test::runAsNobody([&] { return serialised(search(root, 1).groups, root); });
        QVERIFY2(found, "the unprivileged child failed");
        QCOMPARE(*found, QByteArray("a b"));
    }

    // A file still being written is no copy of anything yet, whatever it held when listed.
    void leavesOutAFileThatGrowsWhileRead()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"a=1:200000"_s, u"b=1:200000"_s, u"growing=1:200000"_s});
        Engine::DuplicateSearch asked{{root}, 1};
        asked.beforeFullRead = [&](const QString &path) {
            if (!path.endsWith(u"/growing"_s))
                return;
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(5000, 'x'));
        };
        QCOMPARE(relative(Engine::findDuplicates(asked).groups, root), (Groups{{u"a"_s, u"b"_s}}));
    }

    // Hidden entries and the data areas stay out of the window's search.
    void skipsHiddenEntriesAndSkippedFolders()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"Documents/a=1:40000"_s, u"Music/a=1:40000"_s, u".hidden/a=1:40000"_s,
                         u"Documents/.a=1:40000"_s, u"data/a=1:40000"_s, u"Music/data/a=1:40000"_s});
        Engine::DuplicateSearch asked{{root}, 1};
        asked.skipHidden = true;
        asked.skippedFolders = {root + u"/data"_s};
        QCOMPARE(relative(Engine::findDuplicates(asked).groups, root),
                 (Groups{{u"Documents/a"_s, u"Music/a"_s, u"Music/data/a"_s}}));
    }

    // Every file is read at most once in full: the ends of each candidate, then whole files
    // only where the ends agree. Progress ends at the full count.
    void readsEachFileAtMostOnceAndReportsProgress()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"a=1:300000"_s, u"b=1:300000"_s, u"c=2:300000"_s, u"small1=3:5000"_s,
                         u"small2=3:5000"_s, u"alone=4:77777"_s});
        QList<Engine::DuplicateProgress> seen;
        Engine::DuplicateSearch asked{{root}, 1};
        asked.progress = [&seen](const Engine::DuplicateProgress &progress) { seen.append(progress); };
        const QList<DuplicateGroup> groups = Engine::findDuplicates(asked).groups;
        QCOMPARE(groups.size(), 2);
        QVERIFY(!seen.isEmpty());
        const Engine::DuplicateProgress last = seen.last();
        QCOMPARE(last.step, Engine::DuplicateProgress::Step::done);
        QCOMPARE(last.filesFound, 6);
        // Ends of a, b, c (2 × 4 KiB each), small ones whole, then a and b whole; c's ends
        // differ, so it is never read whole, and "alone" has no file of its size.
        QCOMPARE(last.bytesRead, 3 * 8192 + 2 * 5000 + 2 * 300000);
        QCOMPARE(last.filesRead, 5 + 2);
        QCOMPARE(last.fraction(), 1.0);
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY(seen[i].fraction() >= seen[i - 1].fraction());
    }

    // Asked to stop, by its own work's flag or by the whole process, it ends with nothing.
    void stopsWhenAsked_data()
    {
        QTest::addColumn<bool>("whileWalking");
        QTest::newRow("while reading") << false;
        QTest::newRow("while walking") << true;
    }

    void stopsWhenAsked()
    {
        QFETCH(bool, whileWalking);
        const QString root = m_home->path(u"tree"_s);
        QStringList tree;
        for (int i = 0; i < 300; ++i)
            tree.append(u"f%1/x=%2:100000"_s.arg(i).arg(i % 3));
        buildTree(root, tree);
        const StopFlag flag = makeStopFlag();
        const StopScope scope(flag);
        int reads = 0;
        Engine::DuplicateSearch asked{{root}, 1};
        if (whileWalking) {
            flag->store(true);
        } else {
            asked.beforeFullRead = [&](const QString &) {
                if (++reads == 3)
                    flag->store(true);
            };
        }
        const Engine::DuplicateResult found = Engine::findDuplicates(asked);
        QVERIFY(found.stopped);
        QVERIFY(found.groups.isEmpty());
        if (!whileWalking)
            QVERIFY2(reads < 10, "reading went on after the stop");
    }

    // A starting folder that cannot be opened (gone, or a file) is named as unread; the
    // others are still searched.
    void namesTheFoldersItCouldNotOpen()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"a/x=1:3000"_s, u"b/x=1:3000"_s, u"file=2:10"_s});
        const QStringList unopenable{m_home->path(u"gone"_s), root + u"/file"_s};
        const Engine::DuplicateResult found = Engine::findDuplicates({{unopenable.first(), root, unopenable.last()}, 1});
        QCOMPARE(relative(found.groups, root), Groups({{u"a/x"_s, u"b/x"_s}}));
        QCOMPARE(found.unreadable, unopenable);
        QVERIFY(search(root, 1).unreadable.isEmpty());
    }

    // Walking several folders into one list, each file is counted once in the progress.
    void countsEachGatheredFileOnce()
    {
        const QString root = m_home->path(u"tree"_s);
        buildTree(root, {u"a/x=1:10"_s, u"a/sub/y=2:10"_s, u"b/z=3:10"_s, u"b/sub/w=4:10"_s});
        qint64 counted = 0;
        GatherOptions options;
        options.gathered = [&counted](qint64 more) { counted += more; }; // one thread: no race
        std::vector<GatheredFile> files;
        QVERIFY(gatherFiles(QFile::encodeName(root + u"/a"_s).toStdString(), options, files));
        QVERIFY(gatherFiles(QFile::encodeName(root + u"/b"_s).toStdString(), options, files));
        QCOMPARE(files.size(), std::size_t(4));
        QCOMPARE(counted, qint64(4));
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
