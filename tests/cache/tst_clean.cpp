// SPDX-License-Identifier: GPL-3.0-or-later
// The quick clean and the Home clean, end to end through the Model.
#include "core/Format.h"
#include "engine/Engine.h"
#include "support/ModelFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <atomic>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Holds the next refresh in its first stage, after it has measured the caches, until the
// test lets it go.
class HeldRefreshPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;

    // Overrides a call that the refresh makes after its cache measurement, which makes it a fixed
    // point to stop at: the sizes are already read but not yet settled in the model.
    qint64 swapUsedBytes() const override
    {
        // The exchange reads and clears the flag in one step, so one refresh is caught for each
        // time the flag is set. A later refresh passes straight through instead of blocking on a
        // permit nobody releases.
        if (holdNext.exchange(false)) {
            // Signals before blocking: the test waits on this semaphore to know that the refresh
            // has reached this point. In the other order both sides would wait for each other.
            held.release();
            resume.acquire();
        }
        return FakePlatform::swapUsedBytes();
    }

    // Mutable because the override is const, and atomic because the test sets it while the refresh
    // reads it on another thread.
    mutable std::atomic<bool> holdNext{false};
    mutable QSemaphore held;
    mutable QSemaphore resume;
};

} // namespace

// Each test prepares files under a fake home, sets what the fake platform reports, starts a
// settled model, runs a clean and then compares the model's state, the disk and the log.
class CleanTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // files, running apps or log lines set up by another.
    void init()
    {
        m_numbers = std::make_unique<test::EnglishNumbers>();
        m_fixture = std::make_unique<test::ModelFixture>();
    }
    void cleanup()
    {
        // Reverse order of init(), so the number format is still in force while the fixture is
        // torn down.
        m_fixture.reset();
        m_numbers.reset();
    }

    void quickCleanSkipsCachesOfRunningApps()
    {
        test::writeFileOfSize(home(u".cache/google-chrome/Default/Cache/data"_s), 30'000);
        test::writeFileOfSize(home(u".npm/_cacache/index"_s), 40'000);
        test::writeFileOfSize(home(u".cache/Homebrew/bottle.tar.gz"_s), 50'000);
        // Measured before the clean, because both folders are gone afterwards. Chrome's cache is
        // left out of the sum, as it must survive.
        const qint64 freed = Engine::size(home(u".npm/_cacache"_s)) + Engine::size(home(u".cache/Homebrew"_s));
        m_fixture->home.platform().setRunningApplications({{u"Google Chrome"_s, {}, {}}});
        Model &model = m_fixture->startSettled();

        model.cleanQuick();
        // Busy has to be set by the time cleanQuick() returns, with no event loop turn in between,
        // and no result may show until the work is over.
        QVERIFY(model.busy());
        QCOMPARE(model.result(), std::nullopt);
        KAVO_WAIT_SETTLED(model);

        // Compares the whole map, so it also proves that the two cleaned caches leave no status
        // behind.
        QCOMPARE(model.statuses(), (QMap<QString, QString>{{u"chrome"_s, u"Skipped, Google Chrome is open"_s}}));
        QCOMPARE(model.result(), std::optional<QString>(fmt(freed) + u" freed."_s));
        QVERIFY(QFileInfo::exists(home(u".cache/google-chrome/Default/Cache/data"_s)));
        QVERIFY(!QFileInfo::exists(home(u".npm/_cacache"_s)));
        QVERIFY(!QFileInfo::exists(home(u".cache/Homebrew"_s)));
        // An exact list: one summary line is logged, and the skipped cache adds none.
        QCOMPARE(test::logMessages(), QStringList(u"cepat: dibebaskan "_s + fmt(freed)));
        QVERIFY2(model.visibleQuick().first().id == u"chrome"_s, "a skipped target stays listed");
        // A quick clean leaves the phase alone, unlike the Home clean, which ends in Phase::done.
        QCOMPARE(model.phase(), Phase::idle);
    }

    // An open application skips its cache only when that cache is on disk; a blocker names
    // every application whose name starts with it as a word.
    void quickCleanResultWhenNothingWasFreed_data()
    {
        // Data functions run before init(), so there is no fixture here yet. The rows hold paths
        // relative to the home, and the test resolves them.
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QMap<QString, QString>>("statuses");
        const QString clean = u"Caches are clean. See Leftovers and Space map for what else uses space."_s;
        const QString skippedOne = u"Nothing cleaned yet. 1 cache skipped because its app is open."_s;
        QTest::newRow("everything clean") << QString() << QString() << clean << QMap<QString, QString>();
        QTest::newRow("open app without a cache") << u"Google Chrome"_s << QString() << clean
                                                  << QMap<QString, QString>();
        QTest::newRow("open app with its cache") << u"Google Chrome"_s << u".cache/google-chrome"_s << skippedOne
                                                 << QMap<QString, QString>{{u"chrome"_s, u"Skipped, Google Chrome is open"_s}};
        // The status names the blocker, Firefox, and not the running application's longer name,
        // Firefox ESR.
        QTest::newRow("a longer name of the blocker") << u"Firefox ESR"_s << u".cache/mozilla/firefox/a.default/cache2"_s
                                                      << skippedOne
                                                      << QMap<QString, QString>{{u"firefox"_s, u"Skipped, Firefox is open"_s}};
        // Firefoxy shares the letters but has no word break after Firefox, so nothing is skipped.
        // The cache folder is empty, so cleaning it frees 0 bytes and the result is the same as
        // for a clean machine.
        QTest::newRow("another app that begins alike") << u"Firefoxy"_s << u".cache/mozilla/firefox/a.default/cache2"_s
                                                       << clean << QMap<QString, QString>();
    }

    void quickCleanResultWhenNothingWasFreed()
    {
        QFETCH(QString, running);
        QFETCH(QString, cache);
        // An empty column means that the row does without that part. Only bare folders are made,
        // so each row frees nothing, yet a folder without files still counts as a cache to skip.
        if (!cache.isEmpty())
            QDir().mkpath(home(cache));
        if (!running.isEmpty())
            m_fixture->home.platform().setRunningApplications({{running, {}, {}}});
        Model &model = m_fixture->startSettled();
        model.cleanQuick();
        KAVO_WAIT_SETTLED(model);
        // A missing result turns into an empty string, which matches no row and so fails the
        // comparison.
        QTEST(model.result().value_or(QString()), "result");
        QTEST(model.statuses(), "statuses");
        // The summary is logged even when nothing was freed.
        QCOMPARE(test::logMessages(), QStringList(u"cepat: dibebaskan 0 MB"_s));
    }

    // Each Flatpak application's cache waits only for that application, in both cleans.
    void flatpakCachesAreSkippedPerRunningApp_data()
    {
        QTest::addColumn<bool>("homeClean");
        QTest::newRow("quick clean") << false;
        QTest::newRow("Home clean") << true;
    }

    void flatpakCachesAreSkippedPerRunningApp()
    {
        // The same setup serves both cleans; the flag only chooses how the clean is started and
        // where the freed amount is read.
        QFETCH(bool, homeClean);
        test::writeFileOfSize(home(u".var/app/org.gnome.Maps/cache/tiles/1.png"_s), 30'000);
        test::writeFileOfSize(home(u".var/app/org.gimp.GIMP/cache/gegl/swap"_s), 40'000);
        test::writeFileOfSize(home(u".var/app/org.gimp.GIMP/config/GIMP/gimprc"_s), 1'000);
        test::writeFileOfSize(home(u".var/app/com.spotify.Client/cache/data"_s), 20'000);
        // Its cache folder is gone already, so it has nothing to skip.
        QDir().mkpath(home(u".var/app/org.kde.kate/data"_s));
        // Only GIMP is not running, so its cache alone should go. Its config folder lies beside
        // the cache and must stay.
        const qint64 freed = Engine::size(home(u".var/app/org.gimp.GIMP/cache"_s));
        // The second field matches the folder name under .var/app, while the status shows the
        // first.
        m_fixture->home.platform().setRunningApplications({{u"Maps"_s, u"org.gnome.Maps"_s, {}},
                                                           {u"Spotify"_s, u"com.spotify.Client"_s, {}},
                                                           {u"Kate"_s, u"org.kde.kate"_s, {}}});
        m_fixture->home.platform().setVolumeCapacity(VolumeCapacity{5'000, 100'000});
        Model &model = m_fixture->startSettled();
        if (homeClean) {
            // Ticks the cache alone, so lastFreed() holds nothing but the Flatpak cache.
            model.setChecked({Pane::cache});
            model.cleanSelected();
            QTRY_COMPARE(model.phase(), Phase::done);
            QCOMPARE(model.lastFreed(), freed);
        } else {
            model.cleanQuick();
            KAVO_WAIT_SETTLED(model);
            QCOMPARE(model.result(), std::optional<QString>(fmt(freed) + u" freed."_s));
        }
        // One status covers both skipped apps, and Kate is absent because it has no cache folder.
        // Spotify comes before Maps although Maps was set up first, so the order is not that of
        // the running list.
        QCOMPARE(model.statuses(), (QMap<QString, QString>{{u"flatpak"_s, u"Skipped, Spotify, Maps is open"_s}}));
        QVERIFY(QFileInfo::exists(home(u".var/app/org.gnome.Maps/cache/tiles/1.png"_s)));
        QVERIFY(QFileInfo::exists(home(u".var/app/com.spotify.Client/cache/data"_s)));
        QVERIFY(!QFileInfo::exists(home(u".var/app/org.gimp.GIMP/cache"_s)));
        QVERIFY(QFileInfo::exists(home(u".var/app/org.gimp.GIMP/config/GIMP/gimprc"_s)));
    }

    void quickCleanReportsAPartlyFailedCache()
    {
        test::writeFileOfSize(home(u".npm/_cacache/index"_s), 40'000);
        // The file is really on disk and only its removal is refused, so the clean has something
        // to delete and frees 0 bytes. The reason goes into the status, while the result only
        // counts the caches that failed.
        m_fixture->home.platform().failRemovalOf(home(u".npm/_cacache"_s), u"Permission denied"_s);
        Model &model = m_fixture->startSettled();
        model.cleanQuick();
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.statuses().value(u"npm"_s), u"Partly failed: Permission denied"_s);
        QCOMPARE(model.result(), std::optional<QString>(u"Nothing was freed. 1 cache could not be deleted."_s));
    }

    void quickCleanDuringARefreshIsMeasuredAfterIt()
    {
        const QString cache = home(u".npm/_cacache"_s);
        // The root is read before install() replaces the fixture's fake, so the new platform works
        // in the same home folder.
        auto owned = std::make_unique<HeldRefreshPlatform>(m_fixture->home.platform().root());
        // Ownership moves away on the next line; this reference is how the test still reaches the
        // flag and the semaphores.
        HeldRefreshPlatform &platform = *owned;
        Platform::install(std::move(owned)); // the fixture's own fake is gone from here on
        test::writeFileOfSize(cache + u"/index"_s, 40'000);
        Model &model = m_fixture->startSettled();

        // Set only after the model has settled, so that a refresh during start-up cannot use up
        // the hold and leave the wait above hanging.
        platform.holdNext = true;
        model.refresh(); // measures the cache that is still there, then waits
        // Once this succeeds the refresh has measured 40'000 bytes of npm cache and is parked, so
        // the clean below is sure to fall in the middle of it.
        QVERIFY(platform.held.tryAcquire(1, 20000));
        model.cleanQuick();
        // Waits for the clean alone: the refresh is still held, and the clean has to finish
        // without it.
        QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 20000);
        QVERIFY(!QFileInfo::exists(cache));
        // Lets the refresh go on with its outdated measurement, taken before the cache was
        // deleted.
        platform.resume.release();
        KAVO_WAIT_SETTLED(model);
        // The size must end at 0. If the held refresh had the last word, the deleted cache would
        // be listed again.
        QCOMPARE(model.sizes().value(u"npm"_s), 0);
    }

    void homeCleanWithNothingTickedAsksNothing()
    {
        Model &model = m_fixture->startSettled();
        model.setChecked({});
        model.cleanSelected();
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        QVERIFY(!model.busy());
    }

    void cancelledHomeCleanRunsNothing()
    {
        test::writeFileOfSize(home(u".npm/_cacache/index"_s), 40'000);
        Model &model = m_fixture->startSettled();
        // The answer is an index into the prompt's buttons, Clean and Cancel, so 1 cancels.
        m_fixture->prompt->answer = 1;
        // No category is ticked by the test itself; the prompt appears because the model starts
        // with some ticked.
        model.cleanSelected();
        QCOMPARE(m_fixture->prompt->asked.size(), 1);
        QVERIFY(!model.busy());
        QVERIFY(QFileInfo::exists(home(u".npm/_cacache/index"_s)));
        QCOMPARE(model.phase(), Phase::idle);
    }

    void homeCleanPromptListsTheTickedCategories()
    {
        test::writeFileOfSize(home(u".npm/_cacache/index"_s), 40'000);
        Model &model = m_fixture->startSettled();
        // Cancels, since only the wording matters here and the leftover below was never created on
        // disk.
        m_fixture->prompt->answer = 1;
        model.setLeftovers({{home(u"Old"_s), 2'000'000'000, u"Old"_s, u"~"_s}});
        // Only the Trash needs ticking; cache and leftovers appear in the message without it.
        model.setCategoryChecked(Pane::trash, true);
        model.cleanSelected();
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, u"Clean %1?"_s.arg(fmt(model.selectedTotal())));
        const QString cache = fmt(model.quickTotal());
        QCOMPARE(asked.message, u"• Cache: %1\n• App leftovers: 2 GB\n• Trash: 0 MB\n\nCaches are deleted because they "
                                 "rebuild. Other files move to the Trash, then the Trash is emptied permanently."_s.arg(cache));
        QCOMPARE(asked.buttons, QStringList({u"Clean"_s, u"Cancel"_s}));
    }

    // Leftovers of 2 GB (by their recorded size) moved, with the Trash ticked or not, and
    // its emptying refused or done; the Trash had been measured at 500 bytes, or as -1.
    void homeCleanAccountsForWhatWasMoved_data()
    {
        QTest::addColumn<bool>("trashTicked");
        QTest::addColumn<bool>("emptyingFails");
        QTest::addColumn<qint64>("trashBefore");
        QTest::addColumn<qint64>("lastMoved");
        QTest::addColumn<qint64>("trashAfter");
        QTest::addColumn<qint64>("lastFreed");
        // The moved bytes are added to the known Trash size: 500 + 2'000'000'000 = 2'000'000'500.
        // Nothing counts as freed while it sits in the Trash.
        QTest::newRow("Trash not ticked") << false << false << 500LL << 2'000'000'000LL << 2'000'000'500LL << 0LL;
        // With the Trash emptied, the moved bytes change from moved to freed. The expected figure
        // is the 2'000'000'000 from this clean, without the 500 set beforehand.
        QTest::newRow("Trash emptied") << true << false << 500LL << 0LL << 0LL << 2'000'000'000LL;
        // A Trash that was never measured stays unknown until it is: a refused emptying says
        // nothing about what it holds.
        QTest::newRow("emptying refused") << true << true << -1LL << 2'000'000'000LL << -1LL << 0LL;
    }

    void homeCleanAccountsForWhatWasMoved()
    {
        QFETCH(bool, trashTicked);
        QFETCH(bool, emptyingFails);
        QFETCH(qint64, trashBefore);
        // One byte each on disk, so the gigabytes in the results can only come from the sizes
        // recorded in the list below.
        test::writeFile(home(u"OldApp/data"_s), "x");
        test::writeFile(home(u".local/share/Gone/db"_s), "x");
        // Untouched for a month: still leftovers when the clean looks at them again.
        for (const QString &leftover : {u"OldApp"_s, u".local/share/Gone"_s})
            test::setModified(home(leftover), QDateTime::currentDateTime().addDays(-30));
        m_fixture->home.platform().setVolumeCapacity(VolumeCapacity{5'000, 100'000});
        if (emptyingFails)
            m_fixture->home.platform().failEmptyTrash(u"Not allowed"_s);
        Model &model = m_fixture->startSettled();
        const QList<SpaceItem> leftovers{{home(u"OldApp"_s), 1'500'000'000, u"OldApp"_s, u"~"_s},
                                         {home(u".local/share/Gone"_s), 500'000'000, u"Gone"_s, u"~/.local/share"_s}};
        model.setLeftovers(leftovers);
        // The same items go into the space list too, because a moved folder has to vanish from
        // both.
        model.setSpace(leftovers);
        model.setTrashBytes(trashBefore >= 0 ? std::optional(trashBefore) : std::nullopt);
        model.setChecked(trashTicked ? QSet<Pane>{Pane::leftovers, Pane::trash} : QSet<Pane>{Pane::leftovers});
        model.setPhase(Phase::results);

        model.cleanSelected();
        KAVO_WAIT_SETTLED(model);
        QTRY_COMPARE(model.phase(), Phase::done);

        QTEST(model.lastMoved(), "lastMoved");
        // Maps an unknown size back to the -1 used in the data rows.
        QTEST(model.trashBytes().value_or(-1), "trashAfter");
        QTEST(model.lastFreed(), "lastFreed");
        QVERIFY(model.leftovers().isEmpty());
        QVERIFY(model.space().isEmpty());
        QVERIFY(!QFileInfo::exists(home(u"OldApp"_s)));
        // The preference stores freed and moved together, which is 2'000'000'000 in each of the
        // three rows.
        QCOMPARE(Prefs::number(Prefs::lastFreed), double(model.lastFreed() + model.lastMoved()));
        QVERIFY(Prefs::date(Prefs::lastCleaned).has_value());
        QCOMPARE(test::logMessages().last(),
                 u"clean: dibebaskan %1, ke Trash %2"_s.arg(fmt(model.lastFreed()), fmt(model.lastMoved())));
        // Leftovers are logged as they are moved, in list order, and the summary comes last.
        QCOMPARE(test::logMessages().first(), u"sisa aplikasi: trash "_s + home(u"OldApp"_s));
    }

    void onlyTheTrashTickedWithEmptyingRefused()
    {
        m_fixture->home.platform().setVolumeCapacity(VolumeCapacity{5'000, 100'000});
        m_fixture->home.platform().failEmptyTrash(u"Not allowed"_s);
        Model &model = m_fixture->startSettled();
        model.setTrashBytes(std::nullopt);
        model.setChecked({Pane::trash});
        model.cleanSelected();
        // A refused emptying still brings the clean to its done phase, with nothing moved, nothing
        // freed and the Trash size still unknown.
        QTRY_COMPARE(model.phase(), Phase::done);
        QCOMPARE(model.lastMoved(), 0);
        QCOMPARE(model.trashBytes(), std::nullopt);
        QCOMPARE(model.lastFreed(), 0);
    }

    void movedDownloadsLeaveTheListAndTheChoice()
    {
        const QString moved = home(u"Downloads/movie.mp4"_s), stuck = home(u"Downloads/locked.iso"_s);
        test::writeFile(moved, "x");
        test::writeFile(stuck, "x");
        // The simulated refusal also applies to moving a file to the Trash, not only to deleting
        // it.
        m_fixture->home.platform().failRemovalOf(stuck, u"Permission denied"_s);
        Model &model = m_fixture->startSettled();
        const QDateTime now = QDateTime::currentDateTime();
        // Recorded sizes again: 700 MB and 300 MB for files of one byte.
        model.setDownloads({FileItem(moved, 700'000'000, now), FileItem(stuck, 300'000'000, now)});
        model.setLargeChosen({moved, stuck});
        model.setChecked({Pane::large});

        model.cleanSelected();
        QTRY_COMPARE(model.phase(), Phase::done);
        QCOMPARE(model.downloads().size(), 1);
        QCOMPARE(model.downloads().first().url, stuck);
        // The file that stayed keeps its tick, while the moved one leaves both the list and the
        // choice.
        QCOMPARE(model.largeChosen(), QSet<QString>{stuck});
        // Only the file that really moved counts, not the 1'000'000'000 bytes that were chosen.
        QCOMPARE(model.lastMoved(), 700'000'000);
        QVERIFY(test::logMessages().contains(u"clean: trash "_s + moved));
        // What stayed is said: in the log and on the done screen, with the system's reason.
        QVERIFY(test::logMessages().contains(u"clean: gagal trash "_s + stuck + u": Permission denied"_s));
        QCOMPARE(model.lastFailures().size(), 1);
        QCOMPARE(model.lastFailures().first().path, stuck);
        QCOMPARE(model.lastFailures().first().reason, u"Permission denied"_s);
    }

private:
    // Needs the fixture, so it works in the tests but not in the data functions.
    QString home(const QString &relative) const { return m_fixture->home.path(relative); }

    std::unique_ptr<test::EnglishNumbers> m_numbers;
    std::unique_ptr<test::ModelFixture> m_fixture;
};

// Runs with a core application and no GUI, which still gives the event loop that the waiting
// macros depend on.
QTEST_GUILESS_MAIN(CleanTest)
#include "tst_clean.moc"
