// SPDX-License-Identifier: GPL-3.0-or-later
// Acting on the space map's items, its picture's files, and the largest files of the home.
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "space/HomeTree.h"
#include "space/views/MapCrumbs.h"
#include "space/views/MapItemMenu.h"
#include "space/views/SpaceList.h"
#include "space/views/SpacePane.h"
#include "space/views/SpaceRow.h"
#include "space/views/Treemap.h"
#include "support/ModelFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 mb = 1'000'000;

const MapEntry *entryNamed(const QList<MapEntry> &entries, const QString &name)
{
    for (const MapEntry &entry : entries) {
        if (Engine::fileName(entry.path) == name)
            return &entry;
    }
    return nullptr;
}

QStringList actionNames(const QMenu &menu)
{
    QStringList names;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            names.append(action->objectName());
    }
    return names;
}

QAction *actionNamed(const QMenu &menu, const QString &name)
{
    for (QAction *action : menu.actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

using Listed = QList<std::pair<qint64, QString>>;

// What find lists below `folder` on its own file system: allocated bytes and path of every
// regular file that takes any, the largest first (then by path), at most `count`.
Listed foundBy(const QString &folder, int count)
{
    QProcess find;
    find.start(u"find"_s, {folder, u"-xdev"_s, u"-type"_s, u"f"_s, u"-printf"_s, u"%b %p\\n"_s});
    if (!find.waitForFinished(30000))
        return {};
    Listed listed;
    for (const QByteArray &line : find.readAllStandardOutput().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        const qint64 bytes = line.left(space).toLongLong() * 512;
        if (space > 0 && bytes > 0)
            listed.append({bytes, pathFromNative(line.mid(space + 1))});
    }
    std::sort(listed.begin(), listed.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    return listed.mid(0, count);
}

Listed listed(const QList<MapEntry> &files)
{
    Listed out;
    for (const MapEntry &file : files)
        out.append({file.size, file.path});
    return out;
}

QByteArray describe(const Listed &files)
{
    QByteArray text;
    for (const auto &[bytes, path] : files)
        text += QByteArray::number(bytes) + ' ' + nativePath(path) + '\n';
    return text;
}

} // namespace

class MapActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<test::ModelFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void protectedPathsAreNotMoved_data()
    {
        QTest::addColumn<QString>("relative"); // below the home; "/…" below the test's root
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("trash");
        QTest::addColumn<int>("cleanedOn"); // -1: no page of its own
        const int folder = int(MapEntryKind::folder), file = int(MapEntryKind::file);
        QTest::newRow("home folder") << QString() << folder << false << -1;
        QTest::newRow("~/.config") << u".config"_s << folder << false << -1;
        QTest::newRow("~/.local/share") << u".local/share"_s << folder << false << -1;
        QTest::newRow("~/.local, which holds an area") << u".local"_s << folder << false << -1;
        QTest::newRow("~/.cache") << u".cache"_s << folder << false << -1;
        QTest::newRow("~/.var/app") << u".var/app"_s << folder << false << -1;
        QTest::newRow("mount point") << u"usb"_s << int(MapEntryKind::mountPoint) << false << -1;
        QTest::newRow("link") << u"shortcut"_s << int(MapEntryKind::link) << false << -1;
        QTest::newRow("outside the home") << u"/elsewhere/big.iso"_s << file << false << -1;
        QTest::newRow("in the Trash") << u".local/share/Trash/files/old.iso"_s << file << false << -1;
        QTest::newRow("a cache target") << u".cache/pip"_s << folder << false << int(Pane::cache);
        QTest::newRow("a leftover") << u"Gone"_s << folder << false << int(Pane::leftovers);
        QTest::newRow("a file in an area") << u".local/share/big.iso"_s << file << true << -1;
        QTest::newRow("a folder of the home") << u"Projects"_s << folder << true << -1;
        QTest::newRow("a file deep down") << u"Projects/a/b/disk.iso"_s << file << true << -1;
    }

    void protectedPathsAreNotMoved()
    {
        QFETCH(QString, relative);
        QFETCH(int, kind);
        QFETCH(bool, trash);
        QFETCH(int, cleanedOn);
        for (const QString &area : {u".config"_s, u".local/share"_s, u".cache/pip"_s, u".var/app"_s, u"Gone"_s})
            QDir().mkpath(path(area));
        Model &model = m_fixture->startSettled();
        model.setLeftovers({SpaceItem{path(u"Gone"_s), 200 * mb, u"Gone"_s, u"~"_s}});
        const QString at = relative.startsWith(u'/') ? QFileInfo(root()).path() + relative
                           : relative.isEmpty()      ? root()
                                                     : path(relative);
        const Model::MapItemActions actions = model.mapItemActions({at, 30 * mb, MapEntryKind(kind)});
        QCOMPARE(actions.trash, trash);
        QCOMPARE(actions.cleanedOn ? int(*actions.cleanedOn) : -1, cleanedOn);
        QVERIFY2(!actions.trash || !actions.cleanedOn, "one way to remove at most");

        // Asked to move it anyway, the Model neither asks nor moves.
        if (!trash) {
            model.trashMapItem({at, 30 * mb, MapEntryKind(kind)});
            QVERIFY(m_fixture->prompt->asked.isEmpty());
        }
    }

    // Until the first space scan has found what the map must keep, nothing is offered for
    // the Trash; once it has, an ordinary folder of the home is. (The scan's result reaches
    // the Model through the event loop, which has not run yet right after start.)
    void nothingMovesBeforeTheFirstScan()
    {
        allocate(u"Projects/disk.iso"_s, 30 * mb);
        m_fixture->start();
        Model &model = *m_fixture->model;
        const MapEntry projects{path(u"Projects"_s), 30 * mb, MapEntryKind::folder};
        QVERIFY(model.mapGround().home.isEmpty());
        QVERIFY(!model.mapItemActions(projects).trash);
        model.trashMapItem(projects);
        QVERIFY(m_fixture->prompt->asked.isEmpty());

        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.mapGround().home, QDir::cleanPath(root()));
        QVERIFY(model.mapItemActions(projects).trash);
    }

    // Moved from the open level after a question that names it; the level is read again,
    // the largest files forget it, and the Trash can give it back.
    void moveToTrashReadsTheLevelAgainAndCanBeRestored()
    {
        allocate(u"Projects/disk.iso"_s, 30 * mb);
        allocate(u"Projects/notes.txt"_s, 4096);
        Model &model = m_fixture->startSettled();
        const QString iso = path(u"Projects/disk.iso"_s);
        QVERIFY(entryNamed(model.largestFiles(), u"disk.iso"_s));
        open(model, path(u"Projects"_s));
        const MapEntry entry = *entryNamed(model.mapLevel().entries, u"disk.iso"_s);

        m_fixture->prompt->answer = 1; // cancel first: nothing moves
        model.trashMapItem(entry);
        QCOMPARE(m_fixture->prompt->asked.size(), 1);
        QVERIFY(m_fixture->prompt->asked.first().message.contains(u"~/Projects/disk.iso"_s));
        QVERIFY(m_fixture->prompt->asked.first().message.contains(u"30 MB"_s));
        KAVO_WAIT_SETTLED(model);
        QVERIFY(QFileInfo::exists(iso));

        m_fixture->prompt->answer = 0;
        model.trashMapItem(entry);
        KAVO_WAIT_SETTLED(model);
        QVERIFY(!QFileInfo::exists(iso));
        QTRY_VERIFY(!entryNamed(model.mapLevel().entries, u"disk.iso"_s));
        QCOMPARE(model.mapLevel().folder, path(u"Projects"_s));
        QVERIFY(entryNamed(model.mapLevel().entries, u"notes.txt"_s));
        QVERIFY(!entryNamed(model.largestFiles(), u"disk.iso"_s));

        // Restorable: the Trash holds the file and an info file that names where it was.
        const QString trash = m_fixture->home.platform().trashFilesDir();
        QVERIFY(QFileInfo::exists(trash + u"/disk.iso"_s));
        QFile info(QFileInfo(trash).path() + u"/info/disk.iso.trashinfo"_s);
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(info.readAll().contains("Path=" + QUrl::toPercentEncoding(iso, "/")));
    }

    // The largest files the scan keeps are what find lists, on a home with deep big files,
    // a link to a big file outside, a sparse file and another file system mounted inside.
    void largestFilesAreWhatFindLists()
    {
        allocate(u"a/b/c/d/e/f/g/deep.bin"_s, 3 * mb);
        allocate(u"a/b/mid.bin"_s, 2 * mb);
        allocate(u".hidden/h.bin"_s, 1 * mb);
        allocate(u".local/share/app/data.db"_s, 5 * mb);
        test::writeFileOfSize(path(u"small.txt"_s), 100);
        const QString outside = QFileInfo(root()).path() + u"/outside/huge.bin"_s;
        allocate(outside, 40 * mb);
        QVERIFY(QFile::link(outside, path(u"shortcut.bin"_s)));
        QFile sparse(path(u"sparse.img"_s));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(500 * mb)); // a hole: takes no blocks
        QVERIFY(sparse.seek(100 * mb));
        sparse.write(QByteArray(64 * 1024, 'x')); // and a little that does
        sparse.close();

        const QString home = root();
        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            if (!test::mountTmpfs(home + u"/usb"_s))
                return "no mount";
            test::writeFileOfSize(home + u"/usb/photo.raw"_s, 6 * mb);
            const Engine::SpaceScanResult scan = Engine::spaceScan();
            const Listed found = foundBy(home, Engine::largestFilesKept);
            const Listed kept = listed(scan.largestFiles);
            return kept == found && !found.isEmpty() ? QByteArray("same") : "kept:\n" + describe(kept) + "find:\n" + describe(found);
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        QCOMPARE(*answer, QByteArray("same"));
    }

    // Only the largest stay when there are more files than the scan keeps.
    void largestFilesKeepOnlyTheLargest()
    {
        for (int i = 1; i <= 30; ++i)
            allocate(u"many/f%1.bin"_s.arg(i), i * 64 * 1024);
        const QString many = path(u"many"_s);
        const Engine::Measured measured = Engine::measure(many, {.largestFiles = 5});
        QVERIFY(measured.folder);
        QCOMPARE(listed(Engine::fileEntries(measured.folder->largestBelow, many)), foundBy(many, 5));
    }

    // The walks the home tree makes itself (~/.local/bin beside an area) start from the
    // smallest file kept so far, and what is kept is still the largest of the whole home.
    void homeTreeKeepsTheLargestAcrossItsWalks()
    {
        for (const auto &[file, size] : {std::pair{u"Projects/p9.bin"_s, 9}, {u"Projects/p7.bin"_s, 7},
                                         {u"Projects/p3.bin"_s, 3}, {u".local/share/app/a8.bin"_s, 8},
                                         {u".local/share/app/a2.bin"_s, 2}, {u".local/bin/b10.bin"_s, 10},
                                         {u".local/bin/b6.bin"_s, 6}, {u".local/bin/b1.bin"_s, 1}})
            allocate(file, size * mb);
        const SizeTreeLimits limits{.largestFiles = 4};
        Engine::HomeTree tree(root(), {path(u".local/share"_s)}, limits);
        for (const QString &walked : {path(u"Projects"_s), path(u".local/share/app"_s)})
            tree.add(walked, Engine::measure(walked, limits));
        QVERIFY(tree.largestFloor() > 0); // full before the tree's own walks
        tree.build();
        const Listed kept = listed(tree.takeLargestFiles());
        QCOMPARE(kept, foundBy(root(), 4));
        QCOMPARE(kept.first().second, path(u".local/bin/b10.bin"_s));
    }

    // A folder's big file is drawn inside the folder's block, beside its folders.
    void filesAreDrawnInThePicture()
    {
        allocate(u"Downloads/debian.iso"_s, 40 * mb);
        allocate(u"Downloads/old/a.zip"_s, 25 * mb);
        allocate(u"Downloads/tiny.txt"_s, 4096);
        Model &model = m_fixture->startSettled();
        const QList<MapEntry> inside = model.keptEntriesIn(path(u"Downloads"_s), 40);
        QCOMPARE(inside.size(), 2);
        QCOMPARE(inside.at(0).path, path(u"Downloads/debian.iso"_s));
        QCOMPARE(inside.at(0).kind, MapEntryKind::file);
        QCOMPARE(inside.at(1).kind, MapEntryKind::folder);

        SpacePane pane(model, false);
        pane.resize(800, 900);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const TreemapBlock *downloads = nullptr;
        for (const TreemapBlock &block : pane.treemap()->blocks()) {
            if (block.key == path(u"Downloads"_s))
                downloads = &block;
        }
        QVERIFY(downloads);
        QCOMPARE(downloads->children.size(), 2);
        QCOMPARE(downloads->children.first().label, u"debian.iso"_s);
        QVERIFY(!downloads->children.first().drillable);
        QTRY_VERIFY(!pane.treemap()->blockRect(path(u"Downloads/debian.iso"_s)).isEmpty());
    }

    // Every row has the actions: a right click, Shift+F10 and the row's button open them;
    // Open and Copy path do what they say; the home's data areas offer no Move to Trash.
    void rowsOfferTheActions()
    {
        allocate(u"Projects/disk.iso"_s, 30 * mb);
        allocate(u".config/app/state.db"_s, 25 * mb);
        Model &model = m_fixture->startSettled();
        SpacePane pane(model, false);
        pane.resize(800, 900);
        pane.show();
        pane.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pane));
        SpaceList &list = *pane.list();
        const QString projects = path(u"Projects"_s);
        SpaceRow *row = rowOf(list, projects);
        QVERIFY(row);
        QVERIFY(!row->shareText().isEmpty());
        // Shares of the level's total, which the crumbs line shows, and the scan's age.
        // (The home's total as the scan found it: the cleanup log has grown a line since.)
        QVERIFY(qAbs(model.mapLevelTotal() - Engine::size(root())) <= 64 * 1024);
        QCOMPARE(row->shareText(), SpaceRow::shareOf(double(row->item().size) / double(model.mapLevelTotal())));
        QVERIFY(pane.crumbs()->summaryText().startsWith(u"Total "_s));
        QVERIFY2(pane.measuredText().startsWith(u"Measured "_s), qPrintable(pane.measuredText()));

        row->setFocus();
        QTRY_VERIFY(row->actionsButton()->isVisible());
        QTest::keyClick(row, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(list.openMenu());
        QCOMPARE(actionNames(*list.openMenu()), QStringList({u"open"_s, u"reveal"_s, u"copy"_s, u"trash"_s}));
        actionNamed(*list.openMenu(), u"copy"_s)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), projects);
        list.openMenu()->close();

        row->actionsButton()->click();
        QTRY_VERIFY(list.openMenu());
        actionNamed(*list.openMenu(), u"open"_s)->trigger();
        QCOMPARE(m_fixture->home.platform().openedUrls().last(), QUrl::fromLocalFile(projects));
        list.openMenu()->close();

        // The largest files: the same rows and actions.
        pane.largestButton()->click();
        QCOMPARE(model.mapView(), MapView::largestFiles);
        QTRY_VERIFY(!pane.treemap()->isVisible());
        SpaceRow *iso = rowOf(list, path(u"Projects/disk.iso"_s));
        QVERIFY(iso);
        QCOMPARE(iso->item().place, u"~/Projects"_s);
        QVERIFY(model.mapItemActions(list.entryOf(iso->item().url)).trash);
        pane.foldersButton()->click();
        QTRY_VERIFY(rowOf(list, projects));

        const Model::MapItemActions config = model.mapItemActions(list.entryOf(path(u".config/app"_s)));
        QVERIFY(config.trash);
        QVERIFY(!model.mapItemActions({path(u".config"_s), 0, MapEntryKind::folder}).trash);
    }

private:
    QString root() const { return m_fixture->home.home(); }
    QString path(const QString &relative) const { return m_fixture->home.path(relative); }
    void allocate(const QString &at, qint64 bytes)
    {
        test::allocateFile(at.startsWith(u'/') ? at : path(at), bytes);
    }

    static SpaceRow *rowOf(const SpaceList &list, const QString &path)
    {
        for (SpaceRow *row : list.rows()) {
            if (row->item().url == path)
                return row;
        }
        return nullptr;
    }

    static void open(Model &model, const QString &folder)
    {
        model.openMapFolder(folder);
        QTRY_COMPARE(model.mapLevel().folder, folder);
    }

    std::unique_ptr<test::ModelFixture> m_fixture;
};

QTEST_MAIN(MapActionsTest)
#include "tst_map_actions.moc"
