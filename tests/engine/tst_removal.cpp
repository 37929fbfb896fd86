// SPDX-License-Identifier: GPL-3.0-or-later
// The removal pipeline: stopping between entries, emptying exactly what the Trash held,
// figures of what really went, the dry run's promise, and the roots removal walks from.
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Places.h"
#include "engine/Removal.h"
#include "engine/Stop.h"
#include "engine/platform/linux/LinuxFolders.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

using Engine::Outcome;
using Engine::RemovalWay;

Engine::RemovalTarget targetOf(RemovalWay way, const QStringList &paths = {})
{
    Engine::RemovalTarget target{u"test"_s, way, {}, u"uji"_s, true};
    for (const QString &path : paths)
        target.entries.append({path, -1});
    return target;
}

QList<Outcome> outcomesOf(const Engine::RemovalReport &report)
{
    QList<Outcome> outcomes;
    for (const Engine::EntryReport &entry : report.with(Outcome::done) + report.with(Outcome::failed)
             + report.with(Outcome::skipped) + report.with(Outcome::stopped))
        outcomes.append(entry.outcome);
    return outcomes;
}

int stat_mode(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class RemovalTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_trash = m_home->path(u".local/share/Trash"_s);
    }
    void cleanup() { m_home.reset(); }

    // A stop takes effect between entries, whatever the way: the entry in hand finishes,
    // the rest stays on disk and is reported as stopped, and the log says how many.
    void stopLeavesTheRestAndSaysSo_data()
    {
        QTest::addColumn<RemovalWay>("way");
        QTest::newRow("delete for good") << RemovalWay::deleteForever;
        QTest::newRow("move to the Trash") << RemovalWay::moveToTrash;
        QTest::newRow("empty the Trash") << RemovalWay::emptyTrash;
    }

    void stopLeavesTheRestAndSaysSo()
    {
        QFETCH(RemovalWay, way);
        QStringList paths;
        for (int i = 0; i < 5; ++i) {
            paths.append(m_home->path(u"item%1"_s.arg(i)));
            test::writeFile(paths.last() + u"/data"_s, "x");
            if (way == RemovalWay::emptyTrash)
                QVERIFY(m_home->platform().moveToTrash(paths.last()).ok);
        }
        const StopFlag flag = makeStopFlag();
        const StopScope scope(flag);
        int started = 0;
        Engine::RemovalPlan plan{{targetOf(way, way == RemovalWay::emptyTrash ? QStringList() : paths)},
                                 [&](const QString &) {
                                     if (++started == 2)
                                         flag->store(true); // Ctrl+C while the second entry goes
                                 }};
        const Engine::RemovalReport report = Engine::remove(plan);

        QVERIFY(report.stopped);
        QCOMPARE(report.with(Outcome::done).size(), 2);
        QCOMPARE(report.with(Outcome::stopped).size(), 3);
        for (const Engine::EntryReport &left : report.with(Outcome::stopped))
            QVERIFY2(Engine::exists(left.path), qPrintable(left.path));
        QVERIFY(test::logMessages().contains(u"uji: dihentikan, 3 tersisa"_s));
    }

    // The desktop writes the info file first and then moves the item in. An item trashed
    // that way while the Trash is being emptied was not in it when emptying started: it stays,
    // restorable, with its info file.
    void itemTrashedWhileEmptyingStays()
    {
        test::writeFile(m_home->path(u"old.txt"_s), "old");
        QVERIFY(m_home->platform().moveToTrash(m_home->path(u"old.txt"_s)).ok);
        test::writeFile(m_home->path(u"new.txt"_s), "new");
        bool raced = false;
        const Engine::RemovalPlan plan{{targetOf(RemovalWay::emptyTrash)}, [&](const QString &) {
                                           if (std::exchange(raced, true))
                                               return;
                                           test::writeFile(m_trash + u"/info/new.txt.trashinfo"_s,
                                                           "[Trash Info]\nPath=/x/new.txt\n");
                                           QVERIFY(QFile::rename(m_home->path(u"new.txt"_s),
                                                                 m_trash + u"/files/new.txt"_s));
                                       }};
        const Engine::RemovalReport report = Engine::remove(plan);
        QVERIFY(raced);
        QVERIFY(report.with(Outcome::failed).isEmpty());
        QVERIFY(!QFileInfo::exists(m_trash + u"/files/old.txt"_s));
        QVERIFY(QFileInfo::exists(m_trash + u"/files/new.txt"_s));
        QVERIFY(QFileInfo::exists(m_trash + u"/info/new.txt.trashinfo"_s));
    }

    // An info file never names more than one item of "files": names that would make the
    // item "." or ".." are no item, and the Trash's own folders stay.
    void infoFilesCannotNameTheTrashItself_data()
    {
        QTest::addColumn<QString>("infoName");
        QTest::newRow("dot-dot") << u"...trashinfo"_s;
        QTest::newRow("dot") << u"..trashinfo"_s;
        QTest::newRow("empty") << u".trashinfo"_s;
    }

    void infoFilesCannotNameTheTrashItself()
    {
        QFETCH(QString, infoName);
        test::writeFile(m_trash + u"/files/kept-by-someone.txt"_s, "x");
        test::writeFile(m_trash + u"/info/kept-by-someone.txt.trashinfo"_s, "[Trash Info]\n");
        test::writeFile(m_trash + u"/info/"_s + infoName, "[Trash Info]\n");
        Engine::remove({{targetOf(RemovalWay::emptyTrash)}, {}});
        QVERIFY(QFileInfo(m_trash + u"/files"_s).isDir());
        QVERIFY(QFileInfo(m_trash + u"/info"_s).isDir());
        QVERIFY(QFileInfo(m_home->path(u".local/share"_s)).isDir());
        QVERIFY(!QFileInfo::exists(m_trash + u"/files/kept-by-someone.txt"_s));
    }

    // A Trash Kavo will not empty is a refusal with the reason, and nothing in it or behind
    // it goes; emptying is never reported as done.
    void refusedTrashIsAFailureNeverEmptied()
    {
        const QString elsewhere = m_home->path(u"Projects"_s);
        test::writeFile(elsewhere + u"/files/thesis.odt"_s, "years of work");
        test::writeFile(elsewhere + u"/info/thesis.odt.trashinfo"_s, "[Trash Info]\n");
        QVERIFY(QDir().mkpath(m_home->path(u".local/share"_s)));
        QVERIFY(QFile::link(elsewhere, m_trash));

        for (const auto &report : {Engine::dryRun({{targetOf(RemovalWay::emptyTrash)}, {}}),
                                   Engine::remove({{targetOf(RemovalWay::emptyTrash)}, {}})}) {
            const QList<Engine::EntryReport> failed = report.with(Outcome::failed);
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().path, m_trash);
            QVERIFY(!failed.first().reason.isEmpty());
            QCOMPARE(report.freed(), 0);
        }
        QVERIFY(QFileInfo::exists(elsewhere + u"/files/thesis.odt"_s));
        QVERIFY(QFileInfo::exists(elsewhere + u"/info/thesis.odt.trashinfo"_s));
    }

    // "files" that the user cannot read: the info files stay with their items.
    void unreadableFilesFolderKeepsTheInfoFiles()
    {
        test::writeFile(m_trash + u"/files/a.txt"_s, "x");
        test::writeFile(m_trash + u"/info/a.txt.trashinfo"_s, "[Trash Info]\n");
        test::handToNobody(m_trash, m_home->platform().root());
        QVERIFY(::chown(QFile::encodeName(m_trash + u"/files"_s).constData(), 0, 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_trash + u"/files"_s).constData(), 0700) == 0);
        const auto answer = test::runAsNobody([] {
            const auto report = Engine::remove({{targetOf(RemovalWay::emptyTrash)}, {}});
            return QByteArray::number(report.with(Outcome::failed).size())
                + QByteArray::number(report.with(Outcome::done).size());
        });
        QVERIFY(answer);
        QCOMPARE(*answer, QByteArray("10"));
        QVERIFY(QFileInfo::exists(m_trash + u"/info/a.txt.trashinfo"_s));
    }

    // Freed counts what went: a file with another link outside the plan frees nothing; one
    // whose every link is inside frees its blocks once. The dry run promises exactly what
    // the removal then frees.
    void dryRunPromisesWhatRemovalFrees_data()
    {
        QTest::addColumn<RemovalWay>("way");
        QTest::newRow("caches deleted") << RemovalWay::deleteForever;
        QTest::newRow("Trash emptied") << RemovalWay::emptyTrash;
    }

    void dryRunPromisesWhatRemovalFrees()
    {
        QFETCH(RemovalWay, way);
        const QString a = m_home->path(u".cache/a"_s), b = m_home->path(u".cache/b"_s);
        test::writeFileOfSize(a + u"/own.bin"_s, 64 * 1024);
        test::writeFileOfSize(a + u"/twice.bin"_s, 64 * 1024);
        test::writeFileOfSize(a + u"/kept-elsewhere.bin"_s, 64 * 1024);
        QDir().mkpath(b);
        QVERIFY(::link(QFile::encodeName(a + u"/twice.bin"_s).constData(),
                       QFile::encodeName(b + u"/twice-again.bin"_s).constData()) == 0);
        QVERIFY(::link(QFile::encodeName(a + u"/kept-elsewhere.bin"_s).constData(),
                       QFile::encodeName(m_home->path(u"Documents-copy.bin"_s)).constData()) == 0);
        const qint64 one = Engine::size(a + u"/own.bin"_s);
        if (way == RemovalWay::emptyTrash) {
            QVERIFY(m_home->platform().moveToTrash(a).ok);
            QVERIFY(m_home->platform().moveToTrash(b).ok);
        }
        const Engine::RemovalPlan plan{{targetOf(way, way == RemovalWay::emptyTrash ? QStringList() : QStringList{a, b})}, {}};

        const qint64 promised = Engine::dryRun(plan).freed();
        QCOMPARE(promised, 2 * one);
        QVERIFY(QFileInfo::exists(m_home->path(u"Documents-copy.bin"_s)));
        const Engine::RemovalReport removed = Engine::remove(plan);
        QCOMPARE(removed.freed(), promised);
        QVERIFY(removed.with(Outcome::failed).isEmpty());
        QVERIFY(QFileInfo::exists(m_home->path(u"Documents-copy.bin"_s)));
    }

    // Nothing beyond another file system counts in the dry run, as nothing there is removed.
    void dryRunLeavesOutAnotherFileSystem()
    {
        const QString item = m_home->path(u".cache/tool"_s);
        test::writeFileOfSize(item + u"/blob"_s, 64 * 1024);
        const qint64 blob = Engine::size(item + u"/blob"_s);
        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            if (!test::mountTmpfs(item + u"/mounted"_s))
                return "no mount";
            test::writeFileOfSize(item + u"/mounted/big"_s, 256 * 1024);
            const Engine::RemovalPlan plan{{targetOf(RemovalWay::deleteForever, {item})}, {}};
            const qint64 promised = Engine::dryRun(plan).freed();
            return QByteArray::number(promised) + ' ' + QByteArray::number(Engine::remove(plan).freed());
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        QCOMPARE(*answer, QByteArray::number(blob) + ' ' + QByteArray::number(blob));
    }

    // What goes from the Trash of another volume (a USB stick) counts as freed too, exactly
    // its blocks, and the home Trash beside it is emptied in the same run.
    void bytesFreedInAnotherVolumesTrashCount()
    {
        const QString stick = m_home->path(u"media/stick"_s);
        QVERIFY(QDir().mkpath(stick));
        test::writeFileOfSize(m_trash + u"/files/home.bin"_s, 64 * 1024);
        test::writeFile(m_trash + u"/info/home.bin.trashinfo"_s, "[Trash Info]\n");
        const qint64 homeBytes = Engine::size(m_trash + u"/files/home.bin"_s);
        m_home->platform().setVolumeTops({stick});
        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            if (!test::mountTmpfs(stick))
                return "no mount";
            const QString volumeTrash = stick + u"/.Trash-"_s + QString::number(::getuid());
            test::writeFileOfSize(volumeTrash + u"/files/movie.mkv"_s, 256 * 1024);
            test::writeFile(volumeTrash + u"/info/movie.mkv.trashinfo"_s, "[Trash Info]\n");
            const qint64 volumeBytes = Engine::size(volumeTrash + u"/files/movie.mkv"_s);
            const Engine::RemovalReport report = Engine::remove({{targetOf(RemovalWay::emptyTrash)}, {}});
            const bool gone = !QFileInfo::exists(volumeTrash + u"/files/movie.mkv"_s)
                && !QFileInfo::exists(volumeTrash + u"/info/movie.mkv.trashinfo"_s);
            return QByteArray::number(report.freed() - volumeBytes) + (gone ? " gone" : " stayed");
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        QCOMPARE(*answer, QByteArray::number(homeBytes) + " gone");
        QVERIFY(!QFileInfo::exists(m_trash + u"/files/home.bin"_s));
    }

    // Emptying makes read-only folders writable to remove them, but only folders of the
    // Trash's own file system: a mount point inside an item keeps its mode and its contents.
    void onlyItsOwnFileSystemIsMadeWritable()
    {
        const QString item = m_trash + u"/files/item"_s;
        test::writeFile(item + u"/blob"_s, "x");
        test::writeFile(m_trash + u"/info/item.trashinfo"_s, "[Trash Info]\n");
        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            const QString mounted = item + u"/mounted"_s;
            if (!test::mountTmpfs(mounted))
                return "no mount";
            test::writeFile(mounted + u"/on-the-stick.txt"_s, "x");
            ::chmod(QFile::encodeName(mounted).constData(), 0555);
            const auto report = Engine::remove({{targetOf(RemovalWay::emptyTrash)}, {}});
            return QByteArray::number(report.with(Outcome::failed).size()) + ' '
                + QByteArray::number(stat_mode(mounted), 8) + ' '
                + (QFileInfo::exists(mounted + u"/on-the-stick.txt"_s) ? "kept" : "LOST");
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        QCOMPARE(*answer, QByteArray("1 555 kept"));
        QVERIFY(QFileInfo::exists(m_trash + u"/info/item.trashinfo"_s));
    }

    // A link planted on the way down (a sandboxed application owns its own folders) is
    // never followed: the place it points at stays whole.
    void plantedLinkOnTheWayIsNotFollowed()
    {
        const QString projects = m_home->path(u"Projects/webapp/cache2"_s);
        test::writeFile(projects + u"/index.js"_s, "the user's code");
        const QString sandbox = m_home->path(u".var/app/org.mozilla.firefox/cache/mozilla"_s);
        QVERIFY(QDir().mkpath(sandbox));
        QVERIFY(QFile::link(m_home->path(u"Projects"_s), sandbox + u"/firefox"_s));

        const Engine::RemovalReport report
            = Engine::remove({{targetOf(RemovalWay::deleteForever, {sandbox + u"/firefox/webapp/cache2"_s})}, {}});
        QCOMPARE(report.with(Outcome::failed).size(), 1);
        QVERIFY(QFileInfo::exists(projects + u"/index.js"_s));
        // Nor is it listed or measured as the sandbox's cache.
        QVERIFY(Engine::placePaths(u"~/.var/app/org.mozilla.firefox/cache/mozilla/firefox/*/cache2"_s).isEmpty());
    }

    // An XDG root that would put caches in the home folder itself is no root.
    void xdgRootsMustLieBelowTheHome_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("sane");
        QTest::newRow("below the home") << u"HOME/.cache"_s << true;
        QTest::newRow("elsewhere") << u"/var/tmp/cache"_s << true;
        QTest::newRow("the home itself") << u"HOME"_s << false;
        QTest::newRow("the home with a slash") << u"HOME/"_s << false;
        QTest::newRow("above the home") << u"HOME/.."_s << false;
        QTest::newRow("root") << u"/"_s << false;
        QTest::newRow("relative") << u".cache"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void xdgRootsMustLieBelowTheHome()
    {
        QFETCH(QString, configured);
        QFETCH(bool, sane);
        configured.replace(u"HOME"_s, m_home->home());
        QCOMPARE(LinuxFolders::isSaneRoot(configured, m_home->home()), sane);
    }

    // The log is the user's alone: created private, made private again, and never written
    // through a second name.
    void logStaysPrivate()
    {
        const QString log = Engine::logPath();
        QCOMPARE(stat_mode(QFileInfo(log).path()), 0700);
        test::writeFile(log, "");
        QVERIFY(::chmod(QFile::encodeName(log).constData(), 0644) == 0);
        Engine::log(u"first"_s);
        QCOMPARE(stat_mode(log), 0600);
        QCOMPARE(test::logMessages(), QStringList(u"first"_s));

        const QString other = m_home->path(u"notes.txt"_s);
        QVERIFY(::link(QFile::encodeName(log).constData(), QFile::encodeName(other).constData()) == 0);
        Engine::log(u"second"_s);
        QCOMPARE(test::logMessages(), QStringList(u"first"_s));
    }

private:
    std::unique_ptr<test::TestHome> m_home;
    QString m_trash;
};

QTEST_GUILESS_MAIN(RemovalTest)
#include "tst_removal.moc"
