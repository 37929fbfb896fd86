// SPDX-License-Identifier: GPL-3.0-or-later
// The space map's way down: the tree the scan keeps, reading a level from it or by walking,
// links and other file systems, and the Model's crumbs and Back.
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/SizeTree.h"
#include "engine/SizeWalker.h"
#include "engine/UniqueFd.h"
#include "space/MapLevelReader.h"
#include "support/ModelFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 mb = 1'000'000;

QStringList crumbNames(const Model &model)
{
    QStringList names;
    for (const Model::MapCrumb &crumb : model.mapCrumbs())
        names.append(crumb.name);
    return names;
}

const MapEntry *entryNamed(const MapLevel &level, const QString &name)
{
    for (const MapEntry &entry : level.entries) {
        if (Engine::fileName(entry.path) == name)
            return &entry;
    }
    return nullptr;
}

// A folder of `count` subfolders named n0…, each holding `bytes` in one file: an in-memory
// tree for the limits, without a walk.
std::unique_ptr<MeasuredFolder> folderOf(const std::string &name, qint64 bytes)
{
    auto folder = std::make_unique<MeasuredFolder>();
    folder->name = name;
    folder->bytes = bytes;
    return folder;
}

} // namespace

class MapLevelsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<test::ModelFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Down three levels from the first one and back, every level served from what the scan
    // kept, every size what a walk of that entry gives.
    void downThreeLevelsAndBack()
    {
        allocate(u"Projects/app/src/engine/core.o"_s, 30 * mb);
        allocate(u"Projects/app/src/ui.o"_s, 8 * mb);
        allocate(u"Projects/app/assets/logo.png"_s, 4 * mb);
        allocate(u"Projects/notes.txt"_s, 1 * mb);
        allocate(u"Music/song.flac"_s, 20 * mb);
        Model &model = m_fixture->startSettled();

        const QStringList levels{path(u"Projects"_s), path(u"Projects/app"_s), path(u"Projects/app/src"_s)};
        for (const QString &folder : levels) {
            QVERIFY2(model.keptSizes().keepsLevel(folder), qPrintable(folder));
            open(model, folder);
            QVERIFY(!model.mapLevel().entries.isEmpty());
            for (const MapEntry &entry : model.mapLevel().entries)
                QCOMPARE(entry.size, Engine::size(entry.path));
        }
        QCOMPARE(crumbNames(model), QStringList({u"Home"_s, u"Projects"_s, u"app"_s, u"src"_s}));
        const MapLevel &src = model.mapLevel();
        QCOMPARE(Engine::fileName(src.entries.first().path), u"engine"_s);
        QCOMPARE(src.entries.first().kind, MapEntryKind::folder);
        QCOMPARE(entryNamed(src, u"ui.o"_s)->kind, MapEntryKind::file);

        // A crumb opens its own level; Back climbs one at a time to the first level.
        open(model, model.mapCrumbs().at(1).folder);
        QCOMPARE(crumbNames(model), QStringList({u"Home"_s, u"Projects"_s}));
        open(model, path(u"Projects/app/src"_s));
        for (const QString &expected : {path(u"Projects/app"_s), path(u"Projects"_s), QString()}) {
            model.openMapParent();
            QTRY_COMPARE(model.mapLevel().folder, expected);
        }
        QCOMPARE(crumbNames(model), QStringList({u"Home"_s}));
        QVERIFY(model.mapLevel().entries.isEmpty());
    }

    // The scan measures ~/.local/share entry by entry and the rest of ~/.local entry by
    // entry too; the tree adds up there.
    void levelsAroundDataAreasAddUp()
    {
        allocate(u".local/share/Steam/steamapps/game.pak"_s, 40 * mb);
        allocate(u".local/share/.hidden/blob"_s, 3 * mb);
        allocate(u".local/bin/tool"_s, 5 * mb);
        allocate(u".config/big.log"_s, 25 * mb);
        const Engine::SpaceScanResult scan = Engine::spaceScan();
        KeptSizes kept;
        for (const KeptTree &tree : scan.kept)
            kept.keep(tree, true);

        for (const QString &folder : {path(u".local"_s), path(u".local/share"_s), path(u".config"_s), root()}) {
            QVERIFY2(kept.keepsLevel(folder), qPrintable(folder));
            const auto read = Engine::readMapLevel(folder, kept);
            QVERIFY2(read.measured.empty(), qPrintable(folder));
            for (const MapEntry &entry : read.level.entries)
                QCOMPARE(entry.size, Engine::size(entry.path));
        }
        QVERIFY2(std::any_of(scan.map.begin(), scan.map.end(), [&](const SpaceItem &item) { return item.url == path(u".local/bin"_s); }),
                 "every byte of the home is in one entry of the map");

        Model &model = m_fixture->startSettled();
        open(model, path(u".local/share/Steam"_s));
        QCOMPARE(crumbNames(model), QStringList({u"Home"_s, u".local"_s, u"share"_s, u"Steam"_s}));
    }

    // A folder too small to keep its own folders is walked when it is opened, on a worker,
    // with the measuring card's progress; the level is then kept for the session.
    void aLevelNotKeptIsWalkedOnAWorker()
    {
        allocate(u"Videos/film.mkv"_s, 200 * mb);
        allocate(u"tiny/a/b/c.txt"_s, 8192);
        allocate(u"tiny/a/d.txt"_s, 4096);
        Model &model = m_fixture->startSettled();
        const QString folder = path(u"tiny/a"_s);
        QVERIFY(!model.keptSizes().keepsLevel(folder));

        QSignalSpy measuring(&model, &Model::measuringLevelChanged);
        model.openMapFolder(folder);
        // The call returns before the walk: the level is not there yet and the card shows.
        QVERIFY(model.measuringLevel());
        QVERIFY(model.mapLevel().folder.isEmpty());
        QTRY_COMPARE(model.mapLevel().folder, folder);
        QVERIFY(!model.measuringLevel());
        QCOMPARE(measuring.count(), 2);
        QCOMPARE(entryNamed(model.mapLevel(), u"b"_s)->size, Engine::size(path(u"tiny/a/b"_s)));
        QVERIFY(model.keptSizes().find(path(u"tiny/a/b"_s)));

        model.openMapHome();
        model.openMapFolder(folder);
        QVERIFY2(!model.measuringLevel(), "kept for the session");
        QTRY_COMPARE(model.mapLevel().folder, folder);
    }

    // Scanning again replaces what was kept: the open level stays open while the scan runs
    // and is read again from the new tree; levels walked since the last scan go with it; a
    // level whose folder is gone closes.
    void scanAgainReplacesTheTree()
    {
        allocate(u"Projects/app/main.o"_s, 30 * mb);
        allocate(u"tiny/a/b/c.txt"_s, 4096);
        Model &model = m_fixture->startSettled();
        open(model, path(u"tiny/a"_s));
        QVERIFY(model.keptSizes().keepsLevel(path(u"tiny/a"_s)));
        open(model, path(u"Projects/app"_s));
        allocate(u"Projects/app/new/lib.o"_s, 25 * mb);

        model.scanSpace(true);
        QVERIFY(model.scanningSpace());
        QCOMPARE(model.mapLevel().folder, path(u"Projects/app"_s));
        KAVO_WAIT_SETTLED(model);
        QTRY_VERIFY(entryNamed(model.mapLevel(), u"new"_s));
        QCOMPARE(entryNamed(model.mapLevel(), u"new"_s)->size, Engine::size(path(u"Projects/app/new"_s)));
        QVERIFY(model.keptSizes().keepsLevel(path(u"Projects/app/new"_s)));
        QVERIFY(!model.keptSizes().keepsLevel(path(u"tiny/a"_s)));

        QVERIFY(QDir(path(u"Projects/app"_s)).removeRecursively());
        model.scanSpace(true);
        KAVO_WAIT_SETTLED(model);
        QTRY_VERIFY(model.mapLevel().folder.isEmpty());
    }

    // Folders moved away leave the open level's list; a level inside one closes.
    void removedFoldersLeaveTheOpenLevel()
    {
        const QString gone = path(u"Projects/Gone"_s);
        allocate(u"Projects/Gone/data.bin"_s, 30 * mb);
        allocate(u"Projects/Gone/inner/x.bin"_s, 30 * mb);
        allocate(u"Projects/stays.bin"_s, 4096);
        test::setModified(gone, QDateTime::currentDateTime().addDays(-40));
        Model &model = m_fixture->startSettled();
        open(model, path(u"Projects"_s));
        QVERIFY(entryNamed(model.mapLevel(), u"Gone"_s));
        model.removeLeftovers({SpaceItem{gone, Engine::size(gone), u"Gone"_s, u"~/Projects"_s}});
        KAVO_WAIT_SETTLED(model);
        QVERIFY2(!QFileInfo::exists(gone), "moved to the Trash");
        QTRY_VERIFY(!entryNamed(model.mapLevel(), u"Gone"_s));
        QCOMPARE(model.mapLevel().folder, path(u"Projects"_s));
    }

    // A link is an entry of its own, measured as the link, never as what it points to.
    void linksAreShownAndNotFollowed()
    {
        allocate(u"Elsewhere/huge.bin"_s, 50 * mb);
        allocate(u"Projects/own.txt"_s, 4096);
        QVERIFY(QFile::link(path(u"Elsewhere"_s), path(u"Projects/shortcut"_s)));
        QVERIFY(QFile::link(path(u"missing"_s), path(u"Projects/dangling"_s)));
        const Engine::MapLevelRead read = Engine::readMapLevel(path(u"Projects"_s), {});
        QCOMPARE(read.level.entries.size(), 3);
        const MapEntry *shortcut = entryNamed(read.level, u"shortcut"_s);
        QCOMPARE(shortcut->kind, MapEntryKind::link);
        QCOMPARE(shortcut->linkTarget, path(u"Elsewhere"_s));
        QVERIFY(shortcut->size < mb);
        QVERIFY(!shortcut->opens());
        QCOMPARE(entryNamed(read.level, u"dangling"_s)->kind, MapEntryKind::link);
        QVERIFY2(read.measured.empty(), "nothing behind a link is walked");

        // A folder swapped for a link after it was listed: opened from the home folder down,
        // it lists nothing rather than what the link points to.
        QVERIFY(QFile::link(path(u"Elsewhere"_s), path(u"Projects/swapped"_s)));
        QVERIFY(Engine::readMapLevel(path(u"Projects/swapped"_s), {}, {}, root()).level.entries.isEmpty());
        QCOMPARE(Engine::readMapLevel(path(u"Projects/swapped"_s), {}).level.entries.size(), 1);
    }

    // Another file system below a level is shown where it is mounted and not entered.
    void otherFileSystemsAreNotEntered()
    {
        allocate(u"Projects/own.bin"_s, 2 * mb);
        QDir().mkpath(path(u"Projects/usb"_s));
        const QString projects = path(u"Projects"_s);
        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            if (!test::mountTmpfs(projects + u"/usb"_s))
                return "no mount";
            test::writeFileOfSize(projects + u"/usb/photo.raw"_s, 3 * mb);
            const Engine::MapLevelRead read = Engine::readMapLevel(projects, {});
            const MapEntry *usb = entryNamed(read.level, u"usb"_s);
            QByteArray report = usb && usb->kind == MapEntryKind::mountPoint ? "mount" : "entered";
            report += usb && usb->size == 0 ? " unmeasured" : " measured";
            report += read.measured.empty() ? " not-walked" : " walked";
            return report;
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        QCOMPARE(*answer, QByteArray("mount unmeasured not-walked"));
    }

    // The share rule while walking: a folder keeps its folders when it is 20 MB or 1 % of
    // its parent; the walk's figures do not depend on what it keeps.
    void theWalkKeepsOnlyLevelsWorthKeeping()
    {
        allocate(u"w/big/inner/x.bin"_s, 21 * mb);
        allocate(u"w/share/inner/x.bin"_s, 2 * mb);
        allocate(u"w/crumb/inner/x.bin"_s, 4096);
        allocate(u"w/filler.bin"_s, 100 * mb);
        const UniqueFd dir(::open(nativePath(path(u"w"_s)).constData(), O_RDONLY | O_DIRECTORY));
        const SizeTreeLimits limits;
        const auto measured = walkMeasuredFolder(dir.fd(), limits);
        QCOMPARE(measured->bytes, Engine::size(path(u"w"_s)));
        const SizeTree tree = SizeTree::pack(*measured, limits);
        QVERIFY(tree.foldersKept(*tree.find({"big"})));
        QVERIFY(tree.foldersKept(*tree.find({"share"})));
        QVERIFY(!tree.foldersKept(*tree.find({"crumb"})));
        QVERIFY(tree.find({"big", "inner"}));
        QVERIFY(!tree.find({"crumb", "inner"}));
    }

    // Folders handed between threads finish wherever their last subfolder does; every kept
    // folder still holds exactly what a walk of it alone counts.
    void theTreeAddsUpWhenHelpersShareTheWalk()
    {
        for (int a = 0; a < 6; ++a) {
            for (int b = 0; b < 5; ++b) {
                for (int f = 0; f < 20; ++f)
                    test::writeFileOfSize(path(u"w/a%1/b%2/c/f%3"_s.arg(a).arg(b).arg(f)), 4096 * (1 + (a + f) % 3));
            }
        }
        const UniqueFd dir(::open(nativePath(path(u"w"_s)).constData(), O_RDONLY | O_DIRECTORY));
        SizeTreeLimits limits;
        limits.keepDepth = 4; // keep everything
        SizeWalkOptions options;
        options.maxThreads = 4;
        options.entriesBeforeHelpers = 8;
        const auto measured = walkMeasuredFolder(dir.fd(), limits, options);
        const SizeTree tree = SizeTree::pack(*measured, limits);
        QCOMPARE(tree.bytes(SizeTree::rootIndex), Engine::size(path(u"w"_s)));
        QCOMPARE(tree.nodeCount(), 1 + 6 + 30 + 30);
        for (int a = 0; a < 6; ++a) {
            const std::string name = "a" + std::to_string(a);
            QCOMPARE(tree.bytes(*tree.find({name})), Engine::size(path(u"w/a%1"_s.arg(a))));
            QCOMPARE(tree.bytes(*tree.find({name, "b3", "c"})), Engine::size(path(u"w/a%1/b3/c"_s.arg(a))));
        }
    }

    // The cap gives way at the smallest levels first, whole levels only, never at pinned ones.
    void theNodeCapDropsTheSmallestLevels()
    {
        auto root = folderOf("", 1000 * mb);
        root->pinned = true;
        for (int i = 0; i < 4; ++i) {
            auto child = folderOf("c" + std::to_string(i), (400 - 100 * i) * mb);
            for (int j = 0; j < 5; ++j)
                child->folders.push_back(folderOf("g" + std::to_string(j), 50 * mb));
            root->folders.push_back(std::move(child));
        }
        root->folders.back()->pinned = true; // the smallest, but pinned
        SizeTreeLimits limits;
        limits.maxNodes = 1 + 4 + 5 + 5;
        const SizeTree tree = SizeTree::pack(*root, limits);
        QCOMPARE(tree.nodeCount(), 15);
        QVERIFY(tree.foldersKept(*tree.find({"c3"})));
        QVERIFY(tree.foldersKept(*tree.find({"c0"})));
        QVERIFY(!tree.foldersKept(*tree.find({"c1"})));
        QVERIFY(!tree.foldersKept(*tree.find({"c2"})));
        QCOMPARE(tree.folderCount(*tree.find({"c1"})), 0u);
    }

private:
    QString root() const { return m_fixture->home.home(); }
    QString path(const QString &relative) const { return m_fixture->home.path(relative); }
    void allocate(const QString &relative, qint64 bytes) { test::allocateFile(path(relative), bytes); }

    static void open(Model &model, const QString &folder)
    {
        model.openMapFolder(folder);
        QTRY_COMPARE(model.mapLevel().folder, folder);
    }

    std::unique_ptr<test::ModelFixture> m_fixture;
};

QTEST_MAIN(MapLevelsTest)
#include "tst_map_levels.moc"
