// SPDX-License-Identifier: GPL-3.0-or-later
// The space scan through the Model, and the removal of leftovers with its questions.
#include "core/Format.h"
#include "engine/Engine.h"
#include "support/ModelFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Runs the Model against a fresh test home and checks its lists, questions, result text, log lines
// and the disk itself. Tests of the scan put files in place before startSettled; the removal tests
// settle first and then hand over their own list with setLeftovers, so the startup scan has
// already published its findings. trashLeftovers asks through the fixture's prompt, where answer 0
// confirms and 1 declines, and a refused move leads to a second question about permanent deletion.
// The removal goes on after the call returns, so a test waits for the Model to settle before it
// looks at the outcome.
constexpr qint64 day = 86'400;

} // namespace

class LeftoversTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_numbers = std::make_unique<test::EnglishNumbers>();
        m_fixture = std::make_unique<test::ModelFixture>();
    }
    void cleanup()
    {
        // Reverse order of init, so the number formatting stays in place until the Model is gone.
        m_fixture.reset();
        m_numbers.reset();
    }

    void scanPublishesTheMapAndTheLeftovers()
    {
        // Seventeen folders of 40,960 to 696,320 bytes, together with Gone, are more than the 15
        // entries the published map holds. Gone, at 120 MB, is by far the largest and must come
        // first.
        for (int i = 0; i < 17; ++i)
            test::allocateFile(home(u"Folder %1/data"_s.arg(i, 2, 10, QChar(u'0'))), (i + 1) * 40'960);
        const QString gone = home(u"Library/Application Support/Gone"_s);
        test::allocateFile(gone + u"/data"_s, 120'000'000);
        // Backdated only after the file is written, since creating an entry in a folder renews its
        // modification time.
        test::setModified(gone, QDateTime::currentDateTime().addSecs(-30 * day));

        Model &model = m_fixture->startSettled();
        QCOMPARE(model.space().size(), 15);
        QCOMPARE(model.space().first().url, gone);
        QCOMPARE(model.leftovers().size(), 1);
        QVERIFY(model.spaceScannedAt().has_value());
        QCOMPARE(model.spaceProgress(), 1.0);
        QVERIFY(!model.spaceCurrent().isEmpty());
        // The size is taken from the Model, so the log check below holds whatever the file system
        // really allocated.
        const qint64 size = model.leftovers().first().size;
        QCOMPARE(test::logMessages(test::SpaceScanLines::keep),
                 QStringList(u"peta ruang: sisa aplikasi ~/Library/Application Support/Gone "_s + fmt(size)));
    }

    // A byte belongs to one category: a cache target's folder is never a leftover, and a
    // leftover that holds a cache keeps only the rest, while the rest is large enough.
    void cachesAreNeverLeftovers_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("cacheInside");
        QTest::addColumn<qint64>("rest");
        QTest::addColumn<bool>("leftover");
        QTest::newRow("a cache target's folder") << u".cache/yarn"_s << 0LL << 120'000'000LL << false;
        QTest::newRow("a browser cache folder") << u".cache/chromium"_s << 0LL << 120'000'000LL << false;
        // Together 130 MB, more than the 120 MB that passes as a leftover in the scan test above,
        // so this row fails unless the cache is taken off before the size is judged.
        QTest::newRow("holding a cache, small rest") << u".config/Code"_s << 120'000'000LL << 10'000'000LL << false;
        // Of 270 MB in all, 150 MB remain once the cache is taken off, which is enough to be
        // listed.
        QTest::newRow("holding a cache, large rest") << u".config/Code"_s << 120'000'000LL << 150'000'000LL << true;
    }

    void cachesAreNeverLeftovers()
    {
        QFETCH(QString, folder);
        QFETCH(qint64, cacheInside);
        QFETCH(qint64, rest);
        QFETCH(bool, leftover);
        const QString path = home(folder);
        test::allocateFile(path + u"/data"_s, rest);
        if (cacheInside > 0)
            test::allocateFile(path + u"/Cache/blob"_s, cacheInside);
        test::setModified(path, QDateTime::currentDateTime().addSecs(-30 * day));

        Model &model = m_fixture->startSettled();
        QCOMPARE(model.leftovers().size(), leftover ? 1 : 0);
        if (leftover) {
            QCOMPARE(model.leftovers().first().url, path);
            // Both parts are measured on disk, because folders and block rounding can make the
            // real size differ from the bytes asked for.
            QCOMPARE(model.leftovers().first().size, Engine::size(path) - Engine::size(path + u"/Cache"_s));
        }
    }

    // An empty home still yields one log line: the prefix with its trailing space and nothing
    // after it.
    void scanWithoutLeftoversStillLogs()
    {
        m_fixture->startSettled();
        QCOMPARE(test::logMessages(test::SpaceScanLines::keep), QStringList(u"peta ruang: sisa aplikasi "_s));
    }

    void scanEndingDuringAHomeScanShowsResults()
    {
        Model &model = m_fixture->startSettled();
        model.startScan();
        // Checked before the event loop runs again: startScan must switch the phase itself, not
        // when the first progress arrives.
        QCOMPARE(model.phase(), Phase::scanning);
        QTRY_COMPARE(model.phase(), Phase::results);
        KAVO_WAIT_SETTLED(model);
        QVERIFY(model.spaceScannedAt().has_value());
    }

    void nothingChosenAsksNothing()
    {
        Model &model = m_fixture->startSettled();
        model.setLeftovers({leftover(u"GoneAlpha"_s, 100)});
        // Skipping goes by full path, not by the shown name. With the only leftover skipped
        // nothing is chosen, and trashLeftovers must return without a question.
        model.setLeftoverSkip({home(u"GoneAlpha"_s)});
        model.trashLeftovers();
        QVERIFY(m_fixture->prompt->asked.isEmpty());
    }

    void promptListsAtMostTwelve_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("closing");
        QTest::newRow("12") << 12 << QString();
        // Twelve lines are listed and the thirteenth is only counted.
        QTest::newRow("13") << 13 << u"\n…and 1 more"_s;
    }

    void promptListsAtMostTwelve()
    {
        QFETCH(int, count);
        QFETCH(QString, closing);
        Model &model = m_fixture->startSettled();
        QList<SpaceItem> items;
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            items.append(leftover(u"App %1"_s.arg(i), 1'000'000'000));
            // The expected text stops at twelve lines while the list goes on growing, so title and
            // total must still cover the hidden item: 13 leftovers, 13 GB.
            if (i < 12)
                lines.append(u"• App %1 (1 GB)"_s.arg(i));
        }
        model.setLeftovers(items);
        m_fixture->prompt->answer = 1;
        model.trashLeftovers();
        QCOMPARE(m_fixture->prompt->asked.size(), 1);
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, u"Move %1 leftovers to the Trash?"_s.arg(count));
        QCOMPARE(asked.message, u"%1 GB from apps you removed:\n\n%2%3\n\nThey can still be restored from the Trash."_s
                                    .arg(QString::number(count), lines.join(u'\n'), closing));
        QCOMPARE(asked.buttons.first(), u"Move to Trash"_s);
        // Declined, so no removal may have started.
        QVERIFY(!model.busy());
    }

    void movedLeftoversLeaveTheListsAndGrowAMeasuredTrash_data()
    {
        QTest::addColumn<bool>("trashMeasured");
        QTest::newRow("Trash measured") << true;
        // An unknown Trash size must stay unknown: adding to it would pass off the moved bytes as
        // the whole Trash.
        QTest::newRow("Trash never measured") << false;
    }

    void movedLeftoversLeaveTheListsAndGrowAMeasuredTrash()
    {
        QFETCH(bool, trashMeasured);
        Model &model = m_fixture->startSettled();
        // The files behind these hold one byte each, so the 2.5 GB reported below can only come
        // from the sizes in the list.
        const QList<SpaceItem> items{leftover(u"GoneAlpha"_s, 2'000'000'000), leftover(u"GoneBeta"_s, 500'000'000)};
        model.setLeftovers(items);
        model.setSpace(items);
        model.setTrashBytes(trashMeasured ? std::optional<qint64>(1'000) : std::nullopt);

        model.trashLeftovers();
        QVERIFY(model.busy());
        KAVO_WAIT_SETTLED(model);
        QVERIFY(model.leftovers().isEmpty() && model.space().isEmpty());
        QCOMPARE(model.result(), std::optional<QString>(u"2.5 GB moved to the Trash. Empty the Trash to get the space back."_s));
        // 1,000 + 2,000,000,000 + 500,000,000 = 2,500,001,000. The value -7 is one no real size
        // can have, so it stands for "not measured".
        QCOMPARE(model.trashBytes().value_or(-7), trashMeasured ? 2'500'001'000 : -7);
        QVERIFY(QFileInfo::exists(m_fixture->home.platform().trashFilesDir() + u"/GoneAlpha"_s));
    }

    void leftoversInUseAgainAreLeftAlone_data()
    {
        QTest::addColumn<bool>("homeClean");
        QTest::addColumn<QString>("change");
        // Both ways to remove leftovers are crossed with both signs of use, four rows in all,
        // since each way has to check again before it moves a folder.
        for (const bool homeClean : {false, true}) {
            const char *how = homeClean ? "Home clean: " : "Leftovers page: ";
            QTest::addRow("%sused again since the scan", how) << homeClean << u"touched"_s;
            QTest::addRow("%sits application runs again", how) << homeClean << u"owned"_s;
        }
    }

    void leftoversInUseAgainAreLeftAlone()
    {
        QFETCH(bool, homeClean);
        QFETCH(QString, change);
        Model &model = m_fixture->startSettled();
        const QList<SpaceItem> items{leftover(u"GoneAlpha"_s, 2'000'000'000), leftover(u"GoneBeta"_s, 500'000'000)};
        model.setLeftovers(items);
        model.setSpace(items);
        // The list was made a while ago; since then Beta came back into use.
        if (change == u"touched"_s)
            test::writeFile(home(u"GoneBeta/new-data"_s), "fresh");
        else
            m_fixture->home.platform().setRunningApplications({{u"GoneBeta"_s, {}, {}}});

        if (homeClean) {
            model.setChecked({Pane::leftovers});
            // The Home clean reaches the leftovers through the checked pane and not through
            // trashLeftovers.
            model.cleanSelected();
        } else {
            model.trashLeftovers();
        }
        KAVO_WAIT_SETTLED(model);
        QVERIFY(!QFileInfo::exists(home(u"GoneAlpha"_s)));
        QVERIFY(QFileInfo::exists(home(u"GoneBeta/data"_s)));
        QVERIFY(!QFileInfo::exists(m_fixture->home.platform().trashFilesDir() + u"/GoneBeta"_s));
        QVERIFY(test::logMessages().contains(u"sisa aplikasi: trash "_s + home(u"GoneAlpha"_s)));
        // Beta may not appear in the log at all, neither as moved nor as refused.
        QVERIFY(test::logMessages().filter(u"GoneBeta"_s).isEmpty());
        // Alpha leaves the list because it was moved, Beta because it no longer qualifies, though
        // its folder is still there.
        QVERIFY2(model.leftovers().isEmpty(), "what is in use again is no leftover any more");
        if (!homeClean)
            QCOMPARE(model.result(), std::optional<QString>(u"2 GB moved to the Trash. Empty the Trash to get the space back. "
                                                             "1 folders left alone because they are in use again."_s));
    }

    void refusedEverywhereThenDeclined()
    {
        Model &model = m_fixture->startSettled();
        model.setLeftovers({leftover(u"GoneAlpha"_s, 100), leftover(u"GoneBeta"_s, 200)});
        // Set up before the move is asked for; the two folders then fail with the same reason,
        // which the second question quotes.
        refuseTrash({u"GoneAlpha"_s, u"GoneBeta"_s});
        m_fixture->prompt->answer = 0;
        model.trashLeftovers();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        // Switched between the two questions: the move was confirmed with 0, and the refusal must
        // find 1 when it comes up.
        m_fixture->prompt->answer = 1; // decline the permanent deletion
        KAVO_WAIT_SETTLED(model);
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 2);
        const PromptRequest &refusal = m_fixture->prompt->asked[1];
        QCOMPARE(refusal.title, u"The Trash refused 2 folders"_s);
        // The 300 bytes are the listed sizes of the two refused folders, 100 + 200.
        QCOMPARE(refusal.message, u"Linux said: No space left on device\n\nThis often happens when the disk is completely "
                                   "full. Delete 300 bytes permanently now? This cannot be undone."_s);
        QCOMPARE(refusal.buttons.first(), u"Delete permanently"_s);
        // Nothing moved and nothing was deleted, so there is no result to show and both folders
        // stay listed.
        QCOMPARE(model.result(), std::nullopt);
        QCOMPARE(model.leftovers().size(), 2);
        QVERIFY(QFileInfo::exists(home(u"GoneAlpha"_s)));
    }

    void refusedThenDeletedPermanently()
    {
        Model &model = m_fixture->startSettled();
        model.setLeftovers({leftover(u"GoneAlpha"_s, 100), leftover(u"GoneBeta"_s, 200)});
        refuseTrash({u"GoneBeta"_s});
        // Measured now, because the folder is gone by the time the result is compared.
        const qint64 beta = Engine::size(home(u"GoneBeta"_s));
        model.setResult(u"Earlier result"_s);
        model.trashLeftovers(); // every question is confirmed
        KAVO_WAIT_SETTLED(model);
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 2);
        // The second confirmation starts the deletion, so the Model has to settle once more.
        KAVO_WAIT_SETTLED(model);
        QVERIFY(model.leftovers().isEmpty());
        QVERIFY(!QFileInfo::exists(home(u"GoneBeta"_s)));
        // What really went counts, not the size the list was made with.
        QCOMPARE(model.result(), std::optional<QString>(fmt(beta) + u" deleted permanently."_s));
        QVERIFY(test::logMessages().contains(u"sisa aplikasi: hapus permanen "_s + home(u"GoneBeta"_s)));
    }

    // Declining the permanent deletion must leave the result text as it was, first with a text in
    // place and then with none. Alpha is moved in the first round, so only Beta is left for the
    // second.
    void refusalKeepsAnEarlierResult()
    {
        Model &model = m_fixture->startSettled();
        model.setLeftovers({leftover(u"GoneAlpha"_s, 100), leftover(u"GoneBeta"_s, 200)});
        refuseTrash({u"GoneBeta"_s});
        model.setResult(u"Earlier result"_s);
        model.trashLeftovers();
        m_fixture->prompt->answer = 1;
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 2);
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.result(), std::optional<QString>(u"Earlier result"_s));
        // Cleared so that the second round shows whether a declined refusal writes a text of its
        // own.
        model.setResult(std::nullopt);
        m_fixture->prompt->answer = 0;
        model.trashLeftovers(); // B again: refused with nothing moved, then declined
        m_fixture->prompt->answer = 1;
        // Two questions per round, the move and the refusal, make four.
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 4);
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.result(), std::nullopt);
    }

    void permanentDeletionThatFailsReportsOnlyTheFailure()
    {
        Model &model = m_fixture->startSettled();
        model.setLeftovers({leftover(u"GoneAlpha"_s, 100)});
        // The failure set here stops the move to the Trash as well, which is why a second question
        // follows; confirming it then fails too.
        m_fixture->home.platform().failRemovalOf(home(u"GoneAlpha"_s), u"Operation not permitted"_s);
        model.trashLeftovers();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 2);
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.result(), std::optional<QString>(u"1 folders could not be deleted: Operation not permitted"_s));
        // A folder that could not be deleted is still there and must stay in the list.
        QCOMPARE(model.leftovers().size(), 1);
    }

private:
    QString home(const QString &relative) const { return m_fixture->home.path(relative); }

    // An untouched folder whose name nothing owns: still a leftover when it is removed.
    SpaceItem leftover(const QString &name, qint64 size)
    {
        // One byte on disk whatever size is passed in; that size only goes into the list entry.
        test::writeFile(home(name + u"/data"_s), "x");
        // Has to follow the write, which would otherwise make the folder look freshly used, and
        // the check before removal would leave it alone.
        test::setModified(home(name), QDateTime::currentDateTime().addSecs(-30 * day));
        return {home(name), size, name, u"~"_s};
    }

    void refuseTrash(const QStringList &names)
    {
        for (const QString &name : names)
            m_fixture->home.platform().failTrashOf(home(name), u"No space left on device"_s);
    }

    // Declared before the fixture, so that it is also destroyed after it if cleanup has not run.
    std::unique_ptr<test::EnglishNumbers> m_numbers;
    std::unique_ptr<test::ModelFixture> m_fixture;
};

// No widgets are needed, but the waits depend on the event loop of the core application this sets
// up.
QTEST_GUILESS_MAIN(LeftoversTest)
#include "tst_leftovers.moc"
