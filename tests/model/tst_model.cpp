// SPDX-License-Identifier: GPL-3.0-or-later
// The Model's state, its staged refresh, the Home scan and demonstration mode.
#include "cache/CacheCatalogue.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "engine/Engine.h"
#include "engine/Stop.h"
#include "engine/platform/PlaceTable.h"
#include "items/Items.h"
#include "update/Updater.h"
#include "support/ModelFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSemaphore>
#include <QSignalSpy>
#include <atomic>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Gives a copy taken at the moment of the call, so the tests call it again after each change to
// the Model.
Category categoryOf(const Model &model, Pane id)
{
    for (const Category &category : model.categories()) {
        if (category.id == id)
            return category;
    }
    // An id that isn't listed gives a default Category instead of failing the test here.
    return {};
}

// Every entry below `root` with its size and modification time: two equal snapshots mean
// nothing there was created, changed or removed.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    // Hidden and System bring in dot files and links that lead nowhere, which a plain listing
    // leaves out. Links to folders are listed but not entered, since FollowSymlinks isn't given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // File contents aren't read. A rewrite that keeps the length shows through the
        // modification time, which is taken in milliseconds.
        entries.append(u"%1 %2 %3"_s.arg(entry.filePath(), QString::number(entry.size()),
                                         QString::number(entry.lastModified().toMSecsSinceEpoch())));
    }
    // The iterator promises no order, so without sorting two snapshots of the same tree could
    // differ.
    entries.sort();
    return entries;
}

} // namespace

// Tests of the Model against a fake home and platform. Most follow one path: preferences, files
// and platform answers are put in place, start() creates the running Model, the test waits for
// both scan stages to settle, and then it acts and compares. What must be seen by the first
// refresh has to be set before start(). Demonstration tests mostly skip the wait, as nothing is
// measured there.
class ModelTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once, before the first init(), so both addresses hold for every fixture. The
    // restart asked for in demoNeverTouchesTheDisk() is the case they guard.
    void initTestCase()
    {
        // A restart request must never reach a real session or logind.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kavo-test-session-bus");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kavo-test-system-bus");
    }

    // Runs before each test and each data row, so no row sees the home, the platform or the Model
    // of another.
    void init() { m_fixture = std::make_unique<test::ModelFixture>(); }
    void cleanup()
    {
        // QTest calls cleanup() after a failed check too, so the locale set by a demonstration
        // test can't leak into the next one.
        m_fixture.reset();
        QLocale::setDefault(QLocale::system());
    }

    // Quitting mid-scan: the Model asks its workers to stop, and the walks they run see it
    // (a walk that sees it ends at once, as the size tests show).
    void stoppingReachesTheWorkersMeasuring()
    {
        // A handshake between two threads: `entered` tells the test that a worker is inside the
        // probe, and `released` holds that worker there until the stop has been requested.
        QSemaphore entered, released;
        std::atomic<bool> once{false}, sawStop{false};
        m_fixture->home.platform().setCapacityProbe([&] {
            // exchange() returns the old value, so the first call gets false and goes on, while
            // later calls return at once. They would otherwise block on `released`, which is
            // released only once.
            if (once.exchange(true))
                return;
            entered.release();
            released.acquire();
            sawStop = stopRequested();
        });
        m_fixture->start();
        // The time limit of 20 seconds turns a probe that is never reached into a failure instead
        // of a hang.
        QVERIFY(entered.tryAcquire(1, 20'000));
        // The stop must be requested before the worker is let go. The other way round, the worker
        // could read stopRequested() too early and the result would depend on timing.
        m_fixture->model->stopWork();
        released.release();
        QTRY_VERIFY(sawStop.load());
        // The probe holds references to this function's locals, so the Model is destroyed while
        // they are still alive.
        m_fixture->model.reset(); // and the Model goes without waiting for a whole scan
    }

    // The rows separate two limits. Low depends on an absolute 10 GB: 9'999'999'999 of 100 GB is
    // low, yet at about 10 % not critical. Critical depends on the share: 49 GB of 1 TB is 4.9 %,
    // so critical, yet not low. Exactly 10 GB and exactly 5 % raise neither flag, and neither does
    // a total of zero, where no share can be computed.
    void diskThresholds_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<double>("used");
        QTest::newRow("capacity unknown") << 0LL << 0LL << false << false << 0.0;
        QTest::newRow("just under 10 GB free") << 9'999'999'999LL << 100'000'000'000LL << true << false << 0.9;
        QTest::newRow("10 GB free") << 10'000'000'000LL << 100'000'000'000LL << false << false << 0.9;
        QTest::newRow("4.9 % free") << 49'000'000'000LL << 1'000'000'000'000LL << false << true << 0.951;
        QTest::newRow("5 % free") << 50'000'000'000LL << 1'000'000'000'000LL << false << false << 0.95;
    }

    void diskThresholds()
    {
        QFETCH(qint64, free);
        QFETCH(qint64, total);
        // Set before start(), because the first refresh reads the capacity.
        m_fixture->home.platform().setVolumeCapacity(VolumeCapacity{free, total});
        m_fixture->start();
        Model &model = *m_fixture->model;
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.free(), free);
        QTEST(model.isLow(), "low");
        QTEST(model.isCritical(), "critical");
        QFETCH(double, used);
        // The used share is 1 - free / total, for example 1 - 49/1000 = 0.951. The tolerance is
        // needed because the first low row gives slightly more than 0.9.
        QVERIFY2(qAbs(model.usedFraction() - used) < 0.0005, qPrintable(QString::number(model.usedFraction())));
    }

    void refreshPublishesBothStages()
    {
        // One file for each kind of result: the npm cache ends up in sizes(), the Playwright
        // browser in adv(), and the old file in trashBytes().
        test::writeFileOfSize(m_fixture->home.path(u".npm/_cacache/index"_s), 40'000);
        test::writeFileOfSize(m_fixture->home.path(u".cache/ms-playwright/chromium/chrome"_s), 30'000);
        test::writeFileOfSize(m_fixture->home.path(u".local/share/Trash/files/old.txt"_s), 20'000);
        m_fixture->home.platform().setVolumeCapacity(VolumeCapacity{100, 1000});
        m_fixture->start();
        Model &model = *m_fixture->model;
        // No event loop has run since start(), so the flags can only have been set within that
        // call. A window shown right away would already see a scan in progress.
        QVERIFY2(model.scanning() && model.scanningAdv(), "both flags are set before the first return");
        KAVO_WAIT_SETTLED(model);

        // Every quick target gets an entry, also those with nothing on disk. visibleQuick() does
        // the filtering, which leaves npm alone below.
        QCOMPARE(model.sizes().size(), quickTargets().size());
        // The expected value comes from Engine::size() and not from the 40'000 bytes written, so
        // the test doesn't depend on how the engine counts a file.
        QCOMPARE(model.sizes().value(u"npm"_s), Engine::size(m_fixture->home.path(u".npm"_s)));
        QCOMPARE(model.adv().value(u"playwright"_s), Engine::size(m_fixture->home.path(u".cache/ms-playwright"_s)));
        QVERIFY(model.trashBytes().value_or(0) > 0);
        QCOMPARE(model.adv().value(u"whatsapp"_s), 0);
        QCOMPARE(model.visibleQuick().size(), 1);
        QCOMPARE(model.visibleQuick().first().id, u"npm"_s);
        QCOMPARE(model.phase(), Phase::idle);
    }

    void secondRefreshWhileOneRunsIsIgnored()
    {
        m_fixture->start();
        Model &model = *m_fixture->model;
        KAVO_WAIT_SETTLED(model);
        // A refresh reads the volume once, so the growth of this counter is the number of
        // refreshes that really ran.
        const int readsBefore = m_fixture->home.platform().volumeReads();
        model.refresh();
        // Comes before the event loop has run again, so the refresh above is still in progress and
        // this call must add no second read.
        model.refresh();
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(m_fixture->home.platform().volumeReads() - readsBefore, 1);
    }

    // The age limit of the space map lies between the two rows: at 5 minutes it is kept, at 11 it
    // is measured again.
    void startScanRemeasuresOnlyCachesWhenTheMapIsFresh_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<bool>("fullRefresh");
        QTest::newRow("5 minutes after a space scan") << 5 << false;
        QTest::newRow("11 minutes after a space scan") << 11 << true;
    }

    void startScanRemeasuresOnlyCachesWhenTheMapIsFresh()
    {
        QFETCH(int, minutesAgo);
        QFETCH(bool, fullRefresh);
        m_fixture->start();
        Model &model = *m_fixture->model;
        KAVO_WAIT_SETTLED(model);
        // Leaves Home, so that the later check on Pane::home shows that startScan() itself moves
        // the pane back.
        model.setPane(Pane::map);
        QVERIFY(model.spaceScannedAt().has_value());
        const QDateTime scannedAt = *model.spaceScannedAt();
        // Moves the program's clock instead of sleeping. It must come after the first scan has
        // settled, so that the recorded scan time becomes old.
        Clock::advance(std::chrono::minutes(minutesAgo));
        // Created after the first refresh has settled, so that its signals aren't counted as a
        // second stage of the new scan.
        QSignalSpy secondStage(&model, &Model::scanningAdvChanged);
        const int readsBefore = m_fixture->home.platform().volumeReads();

        model.startScan();
        QCOMPARE(model.phase(), Phase::scanning);
        QCOMPARE(model.pane(), Pane::home);
        QTRY_COMPARE(model.phase(), Phase::results);
        KAVO_WAIT_SETTLED(model);
        // Both rows read the volume once, so this count can't tell them apart. The second-stage
        // signal and the newer scan time below do that.
        QCOMPARE(m_fixture->home.platform().volumeReads() - readsBefore, 1);
        QCOMPARE(!secondStage.isEmpty(), fullRefresh);
        QVERIFY(model.spaceScannedAt().has_value());
        QCOMPARE(*model.spaceScannedAt() > scannedAt, fullRefresh); // a new space scan ran
    }

    void categoriesFollowTheSelections()
    {
        m_fixture->start();
        Model &model = *m_fixture->model;
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.categories().size(), 5);

        // Checking these two isn't enough: isChecked() stays false as long as nothing is chosen
        // inside them.
        model.setCategoryChecked(Pane::large, true);
        model.setCategoryChecked(Pane::appdata, true);
        QVERIFY2(!model.isChecked(categoryOf(model, Pane::large)), "nothing chosen from Downloads yet");
        QVERIFY(!model.isChecked(categoryOf(model, Pane::appdata)));

        const QDateTime now = QDateTime::currentDateTime();
        model.setDownloads({FileItem(u"/d/a.iso"_s, 700, now), FileItem(u"/d/b.iso"_s, 300, now)});
        // Only b.iso is chosen, so the size is 300 and the detail says 1 picked, while the count
        // remains 2 for all the downloads listed.
        model.setLargeChosen({u"/d/b.iso"_s});
        const Category large = categoryOf(model, Pane::large);
        QVERIFY(model.isChecked(large));
        QCOMPARE(large.size, 300);
        QCOMPARE(large.count, 2);
        QCOMPARE(large.detail, u"1 picked from Downloads"_s);

        // A Trash that couldn't be measured has no value, and its category then shows 0.
        model.setTrashBytes(std::nullopt);
        QCOMPARE(categoryOf(model, Pane::trash).size, 0);

        model.setLeftovers({{u"/h/Old"_s, 2'000, u"Old"_s, u"~"_s}, {u"/h/Kept"_s, 500, u"Kept"_s, u"~"_s}});
        // The skipped folder is left out of the category's size: 2'000 remains of 2'500.
        model.setLeftoverSkip({u"/h/Kept"_s});
        QCOMPARE(categoryOf(model, Pane::leftovers).size, 2'000);
        QCOMPARE(model.selectedTotal(), 2'000 + 300);
        // The found total adds the skipped leftover back, 2'000 + 300 + 500 = 2'800, but not the
        // 700 of the download that wasn't chosen.
        QCOMPARE(model.foundTotal(), 2'000 + 300 + 500);
    }

    void visibleQuickListsMeasuredOrReportedTargets()
    {
        m_fixture->start();
        Model &model = *m_fixture->model;
        KAVO_WAIT_SETTLED(model);
        // An empty npm cache is hidden and only brew is listed. The status set next brings npm
        // back at size 0, so that the user can read why it was skipped.
        model.setSizes({{u"npm"_s, 0}, {u"brew"_s, 5}});
        QCOMPARE(model.visibleQuick().size(), 1);
        model.setStatuses({{u"npm"_s, u"Skipped, npm is open"_s}});
        QCOMPARE(model.visibleQuick().size(), 2);
        QCOMPARE(model.visibleQuick().first().id, u"brew"_s);
        QCOMPARE(model.quickTotal(), 5);
    }

    void changeSignalsFireOnlyOnRealChanges()
    {
        m_fixture->start();
        Model &model = *m_fixture->model;
        KAVO_WAIT_SETTLED(model);
        QSignalSpy pane(&model, &Model::paneChanged);
        model.setPane(Pane::trash);
        // The same pane again must stay silent, so the spy holds one signal for two calls.
        model.setPane(Pane::trash);
        QCOMPARE(pane.size(), 1);
        QSignalSpy sizes(&model, &Model::sizesChanged);
        // Setting an equal map counts as no change, even though the setter is called.
        model.setSizes(model.sizes());
        QCOMPARE(sizes.size(), 0);
        model.showSettingsPage();
        QCOMPARE(model.pane(), Pane::settings);
    }

    // The answer is an index into the prompt's buttons: 0 is Delete and 1 is Cancel.
    void askRunsTheActionOnlyWhenConfirmed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ran");
        QTest::newRow("delete") << 0 << true;
        QTest::newRow("cancel") << 1 << false;
    }

    void askRunsTheActionOnlyWhenConfirmed()
    {
        QFETCH(int, answer);
        m_fixture->start();
        m_fixture->prompt->answer = answer;
        bool ran = false;
        // `ran` is checked directly after this call, so the fixture's prompt has to answer before
        // ask() returns.
        m_fixture->model->ask(u"Title"_s, u"Message"_s, [&ran] { ran = true; });
        QTEST(ran, "ran");
        QCOMPARE(m_fixture->prompt->asked.size(), 1);
        QCOMPARE(m_fixture->prompt->asked[0].buttons, QStringList({u"Delete"_s, u"Cancel"_s}));
        // Lets the scan begun by start() finish before cleanup() takes the fixture away.
        KAVO_WAIT_SETTLED(*m_fixture->model);
    }

    void blockedGivesTheFirstRunningName()
    {
        m_fixture->home.platform().setRunningApplications({{u"Arc"_s, {}, {}}, {u"Claude"_s, {}, {}}});
        m_fixture->start();
        const Model &model = *m_fixture->model;
        // The order of the names passed in decides, not that of the running applications: Arc is
        // first among those running, yet Claude is returned. Names are matched with case, so "arc"
        // finds nothing, and an empty list blocks nothing.
        QCOMPARE(model.blocked({u"Claude"_s, u"Arc"_s}), std::optional<QString>(u"Claude"_s));
        QCOMPARE(model.blocked({u"arc"_s}), std::nullopt);
        QCOMPARE(model.blocked({}), std::nullopt);
        KAVO_WAIT_SETTLED(*m_fixture->model);
    }

    void autoScanOnceStartsAScanAndIsForgotten()
    {
        Prefs::set(Prefs::autoScanOnce, true);
        m_fixture->start();
        // The preference is already gone when start() returns, so the next start won't scan by
        // itself again.
        QVERIFY(!Prefs::contains(Prefs::autoScanOnce));
        // Every phase is recorded: under load a poll could miss a short scan.
        const Model &model = *m_fixture->model;
        QList<Phase> phases;
        // Connected after start() has returned, yet the list must begin with Phase::scanning, so
        // the scan has to begin later, from the event loop.
        const auto recording =
            connect(&model, &Model::phaseChanged, this, [&phases, &model] { phases.append(model.phase()); });
        const QList<Phase> scanned{Phase::scanning, Phase::results};
        QTRY_VERIFY(phases == scanned);
        KAVO_WAIT_SETTLED(*m_fixture->model);
        // The lambda refers to the local `phases`, and its context object, the test, outlives that
        // list. The connection must therefore be cut before the function returns.
        disconnect(recording);
    }

    void startAsksForTheDailyUpdateCheck()
    {
        Prefs::set(Prefs::updateFeed, u"http://127.0.0.1:1/version.json"_s); // refused at once
        // The Updater is shared by the whole process, so state from earlier tests has to be
        // cleared before the check is observed.
        Updater::shared().resetForTests();
        m_fixture->start(true);
        QVERIFY(Updater::shared().checking());
        // The refused connection must also end the check, or checking() would stay true for good.
        QTRY_VERIFY(!Updater::shared().checking());
        KAVO_WAIT_SETTLED(*m_fixture->model);
    }

    void demoShowsTheSampleFigures()
    {
        Prefs::set(Prefs::demo, true);
        // This value doesn't change the opening page: the pane is still Home below, whereas "apps"
        // opens its page in demoPaneOpensItsPage().
        Prefs::set(Prefs::demoPane, u"map"_s);
        // fmt() results are compared as text, so the decimal point must not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fixture->start();
        Model &model = *m_fixture->model;
        QVERIFY2(!model.scanning() && !model.scanningAdv(), "nothing is measured in demonstration mode");
        QCOMPARE(fmt(model.free()), u"548.27 GB"_s); // three digits: the dial's widest figure
        QCOMPARE(fmt(model.total()), u"1 TB"_s);
        QCOMPARE(categoryOf(model, Pane::cache).size, 10'063'000'000);
        QCOMPARE(fmt(categoryOf(model, Pane::cache).size), u"10.06 GB"_s);
        QCOMPARE(model.visibleQuick().size(), 8);
        QCOMPARE(model.trashBytes(), std::optional<qint64>(1'840'000'000));
        QCOMPARE(model.pane(), Pane::home);
        QCOMPARE(model.downloads().size(), 6);
        QCOMPARE(model.downloads().first().size, 381'000'000);
        QVERIFY(QFileInfo::exists(m_fixture->home.platform().tempDir() + u"/kavo-demo/Meeting recording.mp4"_s));
        // Whole-number division drops the minutes, so the check holds for a boot between 43 and 44
        // hours ago.
        QCOMPARE(model.bootDate().secsTo(QDateTime::currentDateTime()) / 3600, 43);
    }

    // A Linux home: AppImages and Flatpaks as their real listing gives them (a title each,
    // largest first), the Linux data stores and caches, nothing of macOS.
    void demoShowsALinuxHome()
    {
        Prefs::set(Prefs::demo, true);
        m_fixture->start();
        Model &model = *m_fixture->model;
        QStringList titles;
        for (const FileItem &app : model.apps()) {
            titles.append(app.title);
            QVERIFY2(app.removable, qPrintable(app.title));
            // Never inside a Flatpak installation: Uninstall must not reach the flatpak command.
            QVERIFY2(!Engine::flatpakOf(app.url), qPrintable(app.url));
            QVERIFY2(app.url.startsWith(m_fixture->home.platform().tempDir() + u"/kavo-demo/"_s), qPrintable(app.url));
        }
        QCOMPARE(titles, (QStringList{u"Steam"_s, u"Spotify"_s, u"Blender"_s, u"LM Studio"_s, u"GIMP"_s,
                                      u"Kdenlive"_s, u"Cursor"_s, u"Obsidian"_s}));
        QCOMPARE(model.apps().first().size, 9'460'000'000);
        // The comparison is strict, so neighbours of equal size would still count as sorted.
        QVERIFY(std::is_sorted(model.apps().begin(), model.apps().end(),
                               [](const FileItem &a, const FileItem &b) { return a.size > b.size; }));
        for (const FileItem &app : model.apps()) {
            const QFileInfo file(app.url);
            // The samples exist on disk in the form their kind requires: an AppImage is a file, a
            // Flatpak a folder.
            QVERIFY2(Engine::isAppImage(app.url) ? file.isFile() : file.isDir(), qPrintable(app.url));
        }

        const PlaceTable linux = linuxPlaceTable({});
        QVERIFY(!model.mauInstalled());
        QStringList stores;
        for (const AdvItem &item : model.appDataItems()) {
            stores.append(item.id);
            QVERIFY2(linux.stores.contains(item.id), qPrintable(item.id)); // a store Linux has
        }
        QCOMPARE(stores, (QStringList{u"playwright"_s, u"gradle"_s, u"gomod"_s, u"huggingface"_s, u"pnpm"_s}));
        for (const CacheTarget &target : model.visibleQuick()) {
            // A cache belongs to Linux in one of two ways: its target has places in the table, or
            // it appears among the platform's own caches. value() gives an entry without places
            // for an unknown id, so the second test then decides.
            const bool linuxCache = !linux.targets.value(target.id).places.isEmpty()
                || std::any_of(linux.caches.begin(), linux.caches.end(),
                               [&target](const PlatformCache &cache) { return cache.id == target.id; });
            QVERIFY2(linuxCache, qPrintable(target.id));
        }
    }

    // The sample files and folders are made in the demonstration's own folder, and a link
    // planted in the place of one is never followed.
    void demoNeverWritesThroughAPlantedLink_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("toFolder"); // the link leads to a folder that exists, else nowhere yet
        QTest::newRow("an AppImage") << u"Obsidian-1.7.7.AppImage"_s << false;
        QTest::newRow("a download") << u"Budget 2026.xlsx"_s << false;
        QTest::newRow("the Flatpaks' folder") << u"flatpak"_s << true;
    }

    void demoNeverWritesThroughAPlantedLink()
    {
        QFETCH(QString, planted);
        QFETCH(bool, toFolder);
        const QString outside = m_fixture->home.path(u"outside"_s);
        // For the two files only `outside` is made, so the link dangles and a write through it
        // would create a new file there. For the folder the target exists, so anything made inside
        // it would appear in the snapshot.
        QVERIFY(QDir().mkpath(toFolder ? outside + u'/' + planted : outside));
        const QStringList before = treeOf(outside);
        const QString folder = m_fixture->home.platform().tempDir() + u"/kavo-demo"_s;
        QVERIFY(QDir().mkpath(folder));
        // Planted before start(), so the demonstration finds the name already taken when it makes
        // its samples.
        QVERIFY(QFile::link(outside + u'/' + planted, folder + u'/' + planted));
        Prefs::set(Prefs::demo, true);
        m_fixture->start();
        QCOMPARE(m_fixture->model->apps().size(), 8); // listed all the same
        // The link itself must also survive, not be replaced by a sample.
        QVERIFY(QFileInfo(folder + u'/' + planted).isSymLink());
        QCOMPARE(treeOf(outside), before);
    }

    // Uninstalling a sample application names no folder of the user's own, even where one
    // shares the sample's name.
    void demoUninstallShowsNoneOfTheUsersData()
    {
        test::writeFile(home(u".config/obsidian/obsidian.json"_s), "{\"vaults\":{}}");
        Prefs::set(Prefs::demo, true);
        m_fixture->start();
        Model &model = *m_fixture->model;
        m_fixture->prompt->answer = 1; // cancel
        const auto obsidian = std::find_if(model.apps().begin(), model.apps().end(),
                                           [](const FileItem &app) { return app.url.contains(u"Obsidian"_s); });
        QVERIFY(obsidian != model.apps().end());
        model.trashApp(*obsidian);
        // The question comes after the application's data has been read on a worker, so it has to
        // be waited for.
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        // The search is case-sensitive: the title Obsidian may appear, but the lower-case name of
        // the user's folder may not.
        QVERIFY2(!m_fixture->prompt->asked.first().message.contains(u"obsidian"_s),
                 qPrintable(m_fixture->prompt->asked.first().message));
        QVERIFY(QFileInfo::exists(home(u".config/obsidian/obsidian.json"_s)));
    }

    void demoPaneOpensItsPage()
    {
        Prefs::set(Prefs::demo, true);
        Prefs::set(Prefs::demoPane, u"apps"_s);
        m_fixture->start();
        QCOMPARE(m_fixture->model->pane(), Pane::apps);
    }

    void demoRunsItsScript()
    {
        Prefs::set(Prefs::demo, true);
        // The clean gets the larger delay, so the question is expected first and the busy state
        // after it.
        Prefs::set(Prefs::demoAutoClean, 0.2);
        Prefs::set(Prefs::demoAsk, 0.1);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fixture->start();
        Model &model = *m_fixture->model;
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        QCOMPARE(m_fixture->prompt->asked[0].title, u"Delete the Hugging Face models?"_s);
        QVERIFY(m_fixture->prompt->asked[0].message.contains(u"This deletion is permanent."_s));
        QTRY_VERIFY(model.busy());
        // Firefox is skipped, so 10'063'000'000 - 436'000'000 = 9'627'000'000 bytes are freed,
        // shown as 9.63 GB. The same amount is added to the free space, and the 436'000'000 stay
        // in the quick total.
        QTRY_COMPARE_WITH_TIMEOUT(model.result(), std::optional<QString>(u"9.63 GB freed."_s), 5000);
        QVERIFY(!model.busy());
        QCOMPARE(model.free(), 548'270'000'000 + 9'627'000'000);
        QCOMPARE(model.sizes().value(u"firefox"_s), 436'000'000);
        QCOMPARE(model.quickTotal(), 436'000'000);
        QCOMPARE(model.statuses(), (QMap<QString, QString>{{u"firefox"_s, u"Skipped, Firefox is open"_s}}));
        QVERIFY2(!QFileInfo::exists(Engine::logPath()), "the simulated clean logs nothing");
    }

    // The scripted question speaks the chosen language.
    void demoAsksInIndonesian()
    {
        Prefs::set(Prefs::demo, true);
        Prefs::set(Prefs::demoAsk, 0.05);
        Prefs::set(Prefs::language, u"id"_s);
        m_fixture->start();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        QCOMPARE(m_fixture->prompt->asked[0].title, u"Hapus model Hugging Face?"_s);
        QVERIFY(m_fixture->prompt->asked[0].message.contains(u"Penghapusan ini permanen."_s));
    }

    void demoNeverTouchesTheDisk()
    {
        FakePlatform &platform = m_fixture->home.platform();
        // Real things each action of the window could reach.
        test::writeFile(home(u".npm/_cacache/index"_s), "cache");
        test::writeFile(home(u"Downloads/mine.iso"_s), "mine");
        test::writeFile(platform.trashFilesDir() + u"/old.txt"_s, "trashed");
        test::writeFile(platform.trashFilesDir() + u"/../info/old.txt.trashinfo"_s, "[Trash Info]\nPath=/old.txt\n");
        test::writeFile(home(u".config/obsidian/obsidian.json"_s), "{}"); // the sample AppImage's data
        test::writeFile(home(u".local/share/flatpak/app/org.gimp.GIMP/current/active/files/bin/gimp"_s), "gimp");
        test::writeFile(home(u".var/app/org.gimp.GIMP/config/GIMP/gimprc"_s), "rc");
        test::writeFile(home(u".cache/huggingface/hub/models--demo/blobs/weights"_s), "hf");
        test::writeFile(home(u".cache/ms-playwright/chromium-1140/chrome-linux/chrome"_s), "pw");
        const QString leftover = home(u".local/share/GoneTool"_s);
        test::writeFile(leftover + u"/data"_s, "x");
        Prefs::set(Prefs::demo, true);
        m_fixture->start();
        Model &model = *m_fixture->model;
        // Taken after start(), because starting makes the sample files. From here on nothing below
        // the root may change.
        const QStringList before = treeOf(platform.root());

        model.startScan();
        // Checked without waiting: in demonstration mode the results are there when startScan()
        // returns, while a real scan passes through Phase::scanning first.
        QCOMPARE(model.phase(), Phase::results);
        model.setChecked({Pane::cache, Pane::leftovers, Pane::large, Pane::trash});
        model.setLargeChosen({model.downloads().first().url});
        model.cleanSelected();
        QTRY_COMPARE(model.phase(), Phase::done);
        model.trash(model.downloads().last()); // a sample download
        QCOMPARE(model.apps().size(), 8);
        for (const FileItem &app : model.apps()) // AppImages with their data, Flatpaks
            model.trashApp(app);
        // The list empties only if each question is confirmed. This test sets no answer, so it
        // relies on the prompt's default.
        QTRY_VERIFY(model.apps().isEmpty()); // asked once what each holds is read on a worker
        model.emptyTrash();
        for (const AdvItem &item : model.advItems())
            item.action();
        // Names a folder that really exists, so a removal that wasn't simulated would show in the
        // snapshot.
        model.removeLeftovers({{leftover, 200'000'000, u"GoneTool"_s, u"~/.local/share"_s}});
        model.restartMac();
        KAVO_WAIT_SETTLED(model);

        QCOMPARE(treeOf(platform.root()), before);
        // Covers what a file snapshot can't show, such as an uninstall or a restart handed to
        // another program.
        QVERIFY(platform.programRuns().isEmpty());
        QVERIFY(model.apps().isEmpty());
        // Of the six samples, one went with the clean and one through trash(), which leaves four.
        QCOMPARE(model.downloads().size(), 4);
        QCOMPARE(model.quickTotal(), 0);
    }

private:
    // Reads through m_fixture, so it may only be used between init() and cleanup().
    QString home(const QString &relative) const { return m_fixture->home.path(relative); }

    std::unique_ptr<test::ModelFixture> m_fixture;
};

// Runs with an event loop but no display. The waiting checks need that loop to deliver what the
// workers send back.
QTEST_GUILESS_MAIN(ModelTest)
#include "tst_model.moc"
