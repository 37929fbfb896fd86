// SPDX-License-Identifier: GPL-3.0-or-later
// The cache catalogue: its targets, where their folders are, old Codex releases, cleaning.
#include "cache/CacheCatalogue.h"
#include "core/Prefs.h"
#include "engine/Engine.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

QStringList idsOf(const QList<CacheTarget> &targets)
{
    QStringList ids;
    for (const CacheTarget &target : targets)
        ids.append(target.id);
    return ids;
}

CacheTarget targetWith(const QStringList &paths)
{
    return {u"test"_s, u"Test"_s, u"note"_s, u"hammer"_s, paths};
}

} // namespace

class CacheTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void catalogueHasElevenTargetsInOrder()
    {
        const QList<CacheTarget> targets = quickTargets();
        QCOMPARE(idsOf(targets), QStringList({u"codex"_s, u"arc"_s, u"comet"_s, u"chrome"_s, u"zoom"_s, u"zcode"_s,
                                              u"brew"_s, u"npm"_s, u"pip"_s, u"build"_s, u"clang"_s}));
        QVERIFY(targets[0].codexReleases && targets[0].paths.isEmpty());
        QCOMPARE(targets[3].blockers, QStringList(u"Google Chrome"_s));
        QCOMPARE(targets[4].app, std::optional<QString>(u"zoom.us"_s));
        QVERIFY(!targets[6].app.has_value() && targets[6].blockers.isEmpty());
        QVERIFY(userCacheDir().endsWith(u'/'));
        QCOMPARE(targets[10].paths, QStringList(userCacheDir() + u"clang/ModuleCache"_s));
    }

    void catalogueFollowsTheLanguage()
    {
        QCOMPARE(quickTargets()[0].name, u"Old Codex versions"_s);
        Prefs::set(Prefs::language, u"id"_s);
        QCOMPARE(quickTargets()[0].name, u"Versi lama Codex"_s);
        QCOMPARE(quickTargets()[8].note, u"Unduhan paket Python"_s);
        Prefs::set(Prefs::language, u"en-US"_s);
        QCOMPARE(quickTargets()[0].name, u"Old Codex versions"_s);
    }

    void urlsKeepOnlyWhatExistsInOrder()
    {
        QDir().mkpath(m_home->path(u".cache/uv"_s));
        QDir().mkpath(m_home->path(u"Library/Caches/pip"_s));
        const CacheTarget target = targetWith({u"~/Library/Caches/pip"_s, u"~/missing"_s, u"~/.cache/uv"_s});
        QCOMPARE(Engine::urls(target), QStringList({m_home->path(u"Library/Caches/pip"_s), m_home->path(u".cache/uv"_s)}));
    }

    void targetWithNothingOnDiskIsEmpty()
    {
        const CacheTarget target = targetWith({u"~/Library/Caches/Arc"_s});
        QVERIFY(Engine::urls(target).isEmpty());
        QCOMPARE(Engine::size(target), 0);
        const auto cleaned = Engine::clean(target);
        QCOMPARE(cleaned.freed, 0);
        QVERIFY(!cleaned.error.has_value());
    }

    void cleanDeletesAndCountsEachFolder()
    {
        test::writeFileOfSize(m_home->path(u"one/a.bin"_s), 50'000);
        test::writeFileOfSize(m_home->path(u"two/.hidden/b.bin"_s), 20'000);
        const CacheTarget target = targetWith({u"~/one"_s, u"~/two"_s});
        const qint64 measured = Engine::size(target);
        QCOMPARE(measured, Engine::size(m_home->path(u"one"_s)) + Engine::size(m_home->path(u"two"_s)));
        const auto cleaned = Engine::clean(target);
        QCOMPARE(cleaned.freed, measured);
        QVERIFY(!cleaned.error.has_value());
        QVERIFY(!QFileInfo::exists(m_home->path(u"one"_s)) && !QFileInfo::exists(m_home->path(u"two"_s)));
        QVERIFY2(!QFileInfo::exists(Engine::logPath()), "cleaning a cache writes no log line");
    }

    void cleanGoesOnAfterAFailedFolder()
    {
        test::writeFileOfSize(m_home->path(u"stuck/inner/a.bin"_s), 40'000);
        test::writeFileOfSize(m_home->path(u"free/b.bin"_s), 30'000);
        const qint64 freeSize = Engine::size(m_home->path(u"free"_s));
        test::handToNobody(m_home->path(u"stuck"_s), m_home->platform().root());
        test::handToNobody(m_home->path(u"free"_s), m_home->platform().root());
        QVERIFY(::chown(QFile::encodeName(m_home->path(u"stuck/inner"_s)).constData(), 0, 0) == 0);
        // Removing the folders themselves takes write access to the home folder.
        QVERIFY(::chmod(QFile::encodeName(m_home->home()).constData(), 0777) == 0);

        const auto answer = test::runAsNobody([] {
            const auto cleaned = Engine::clean(targetWith({u"~/stuck"_s, u"~/free"_s}));
            return QByteArray::number(cleaned.freed) + '\n' + cleaned.error.value_or(u"(none)"_s).toUtf8();
        });
        QVERIFY(answer);
        const QList<QByteArray> parts = answer->split('\n');
        QCOMPARE(parts[0].toLongLong(), freeSize);
        QCOMPARE(QString::fromUtf8(parts[1]), u"%1 (%2)"_s.arg(QString::fromLocal8Bit(strerror(EACCES)),
                                                               m_home->path(u"stuck/inner/a.bin"_s)));
        QVERIFY(!QFileInfo::exists(m_home->path(u"free"_s)));
    }

    void codexKeepsActiveNewestAndInUseReleases_data()
    {
        QTest::addColumn<QStringList>("releases");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("runningRelease");
        QTest::addColumn<QStringList>("stale");
        const QStringList three{u"0.9.0"_s, u"0.10.0"_s, u"0.11.0"_s, u".DS_Store"_s};
        QTest::newRow("active and two newest kept") << three << u"0.9.0"_s << QString() << QStringList();
        QTest::newRow("no current link") << three << QString() << QString() << QStringList(u"0.9.0"_s);
        QTest::newRow("used by a running process") << three << QString() << u"0.9.0"_s << QStringList();
        QTest::newRow("active is a newest one") << three << u"0.11.0"_s << QString() << QStringList(u"0.9.0"_s);
        QTest::newRow("numeric order, oldest first")
            << QStringList{u"0.2.0"_s, u"0.10.0"_s, u"0.9.1"_s, u"0.12.0"_s, u"0.11.0"_s} << u"0.11.0"_s << QString()
            << QStringList{u"0.2.0"_s, u"0.9.1"_s, u"0.10.0"_s};
        QTest::newRow("one release") << QStringList{u"0.1.0"_s} << QString() << QString() << QStringList();
        QTest::newRow("two releases") << QStringList{u"0.1.0"_s, u"0.2.0"_s} << QString() << QString() << QStringList();
    }

    void codexKeepsActiveNewestAndInUseReleases()
    {
        QFETCH(QStringList, releases);
        QFETCH(QString, current);
        QFETCH(QString, runningRelease);
        QFETCH(QStringList, stale);
        const QString package = m_home->path(u".codex/packages/standalone"_s);
        for (const QString &name : releases)
            test::writeFile(package + u"/releases/"_s + name + (name.startsWith(u'.') ? QString() : u"/codex"_s), "x");
        if (!current.isEmpty())
            QVERIFY(QFile::link(package + u"/releases/"_s + current, package + u"/current"_s));
        QString processes = u"COMMAND\n/usr/bin/zsh\n"_s;
        if (!runningRelease.isEmpty())
            processes += package + u"/releases/"_s + runningRelease + u"/codex --serve\n"_s;
        m_home->platform().setProgramResult(u"/bin/ps"_s, {0, processes});

        QStringList expected;
        for (const QString &name : stale)
            expected.append(package + u"/releases/"_s + name);
        QCOMPARE(Engine::codexOldReleases(), expected);
    }

    void codexSeesARunningReleaseOnANarrowTerminal()
    {
        const QString releases = m_home->path(u".codex/packages/standalone/releases/"_s);
        for (const QString &name : {u"0.9.0"_s, u"0.10.0"_s, u"0.11.0"_s})
            test::writeFile(releases + name + u"/codex"_s, "x");
        // The oldest release runs, under a path far wider than the terminal.
        const QString running = releases + u"0.9.0/codex"_s;
        QVERIFY(QFile::remove(running) && QFile::copy(u"/bin/sleep"_s, running));
        QProcess sleeper;
        sleeper.start(running, {u"60"_s});
        QVERIFY(sleeper.waitForStarted());
        qputenv("COLUMNS", "40");
        m_home->platform().runForReal(u"/bin/ps"_s);

        const QStringList stale = Engine::codexOldReleases();
        qunsetenv("COLUMNS");
        sleeper.kill();
        sleeper.waitForFinished();
        QCOMPARE(stale, QStringList());
    }

    void codexKeepsEveryReleaseWhenPsFails()
    {
        const QString releases = m_home->path(u".codex/packages/standalone/releases/"_s);
        for (const QString &name : {u"0.1"_s, u"0.2"_s, u"0.3"_s, u"0.4"_s})
            test::writeFile(releases + name + u"/codex"_s, "x");
        m_home->platform().setProgramResult(u"/bin/ps"_s, {1, u"ps: cannot read /proc"_s});
        QCOMPARE(Engine::codexOldReleases(), QStringList());
    }

    void codexLooksAtBothPackagesInOrder()
    {
        const QString packages = m_home->path(u".codex/packages/"_s);
        for (const QString &name : {u"1.0"_s, u"1.1"_s, u"1.2"_s, u"1.3"_s})
            test::writeFile(packages + u"app-server-daemon/releases/"_s + name + u"/bin"_s, "x");
        m_home->platform().setProgramResult(u"/bin/ps"_s, {0, u"COMMAND\n"_s});
        // "standalone" is missing; the daemon is still examined.
        QCOMPARE(Engine::codexOldReleases(), QStringList({packages + u"app-server-daemon/releases/1.0"_s,
                                                          packages + u"app-server-daemon/releases/1.1"_s}));

        for (const QString &name : {u"0.1"_s, u"0.2"_s, u"0.3"_s})
            test::writeFile(packages + u"standalone/releases/"_s + name + u"/bin"_s, "x");
        QCOMPARE(Engine::codexOldReleases().first(), packages + u"standalone/releases/0.1"_s);
        QCOMPARE(Engine::urls(quickTargets()[0]).size(), 3);
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

QTEST_GUILESS_MAIN(CacheTest)
#include "tst_cache.moc"
