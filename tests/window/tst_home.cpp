// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Prefs.h"
#include "look/ShownTicker.h"
#include "look/Theme.h"
#include "support/ModelFixture.h"
#include "window/CategoryRow.h"
#include "window/HomeView.h"
#include "core/RelativeTime.h"
#include "window/SpaceDial.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace kavo;

namespace {

// The named widget on the screen now on show (old screens linger until deleted).
template <typename T>
T *onScreen(const HomeView &view, const QString &name)
{
    // Searching below the current screen keeps a fading predecessor's widgets out of the result. A
    // null answer means there is no screen yet, or the screen has no widget of that name and type.
    // Tests therefore check it before use, and idleShowsWhenItWasLastCleaned relies on it to prove
    // that a line is absent.
    return view.screen() ? view.screen()->findChild<T *>(name) : nullptr;
}

// Finds the row by the Pane id its category carries, not by its text or position. The view must
// already have a screen. The result is null when the screen has no row for that pane.
CategoryRow *rowFor(const HomeView &view, Pane id)
{
    const auto rows = view.screen()->findChildren<CategoryRow *>();
    for (CategoryRow *row : rows)
        if (row->category().id == id)
            return row;
    return nullptr;
}

} // namespace

// Apart from relativeWhen, the tests start a settled Model from a ModelFixture, put a HomeView or
// a bare SpaceDial on top, change the Model through its setters or a click, and read widgets back
// by object name. The declaration order of fixture, Model reference and view matters: locals are
// destroyed in reverse, so the view goes before the Model it refers to.
class HomeTest : public QObject {
    Q_OBJECT
private slots:
    void relativeWhen_data();
    void relativeWhen();
    void walksThroughThePhasesWithItsButtons();
    void returnPressesTheScreensMainButton();
    void cleanButtonWithNothingSelected_data();
    void cleanButtonWithNothingSelected();
    void emptyCategoryHasADisabledTickBox();
    void dialFollowsScanProgress_data();
    void dialFollowsScanProgress();
    void doneSentence_data();
    void doneSentence();
    void doneScreenNamesWhatStayed();
    void emptyTrashPanelNeedsATrash_data();
    void emptyTrashPanelNeedsATrash();
    void resultChipClosesTheResult();
    void idleWarnsWhenTheDiskIsCritical();
    void dialFigureStaysInsideTheRing_data();
    void dialFigureStaysInsideTheRing();
    void idleShowsWhenItWasLastCleaned();
    void restartLineFollowsTheClock();
    void rendersEveryPhase();
};

void HomeTest::relativeWhen_data()
{
    // The rows pin down where one unit gives way to the next and that the remainder is dropped,
    // not rounded up. For example, 95 days is three months and some days and reads as 3 months,
    // and 400 days is just a year ago.
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("now") << u"en"_s << qint64(0) << u"now"_s;
    QTest::newRow("seconds") << u"en"_s << qint64(30) << u"30 seconds ago"_s;
    QTest::newRow("one minute") << u"en"_s << qint64(61) << u"1 minute ago"_s;
    QTest::newRow("hours") << u"en"_s << qint64(3 * 3600 + 50) << u"3 hours ago"_s;
    // 30 hours is more than one day and less than two, so the wording turns from a count of hours
    // to a word. The Indonesian row at 26 hours checks the same step.
    QTest::newRow("yesterday") << u"en"_s << qint64(30 * 3600) << u"yesterday"_s;
    QTest::newRow("days") << u"en"_s << qint64(3 * 86400) << u"3 days ago"_s;
    QTest::newRow("last week") << u"en"_s << qint64(8 * 86400) << u"last week"_s;
    QTest::newRow("months") << u"en"_s << qint64(95 * 86400) << u"3 months ago"_s;
    // A negative age lies in the future: addSecs(7200) puts the moment two hours ahead, and the
    // phrase has to change direction.
    QTest::newRow("ahead") << u"en"_s << qint64(-2 * 3600) << u"in 2 hours"_s;
    QTest::newRow("kemarin") << u"id"_s << qint64(26 * 3600) << u"kemarin"_s;
    QTest::newRow("jam") << u"id"_s << qint64(3 * 3600) << u"3 jam yang lalu"_s;
    QTest::newRow("tahun") << u"id"_s << qint64(400 * 86400) << u"tahun lalu"_s;
}

void HomeTest::relativeWhen()
{
    QFETCH(QString, language);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    test::TestHome home;
    // The function under test takes just two times, so the language has to reach it through the
    // preferences and must be set before the call.
    Prefs::set(Prefs::language, language);
    const QDateTime now = QDateTime::currentDateTime();
    // The same instant serves as reference and starting point. Reading the clock twice could add a
    // second and tip a value over a boundary.
    QCOMPARE(kavo::relativeWhen(now.addSecs(-secondsAgo), now), expected);
}

void HomeTest::walksThroughThePhasesWithItsButtons()
{
    test::EnglishNumbers numbers;
    test::ModelFixture fixture;
    // The cache file gives the scan something to find. With a total of zero the Clean button would
    // stay disabled and the walk would end at the results.
    test::writeFileOfSize(fixture.home.path(u".cache/Homebrew/bottle.tar.gz"_s), 50'000);
    Model &model = fixture.startSettled();
    HomeView view(model);
    view.show();
    QList<QString> screens;
    // Notes which screen is up at the moment of each phase change. The checks below expect the new
    // screen's name, so the view must have swapped its screen by the time this later connection
    // runs.
    connect(&model, &Model::phaseChanged, &view, [&] { screens.append(view.screen()->objectName()); });

    QCOMPARE(view.screen()->objectName(), u"idleScreen"_s);
    auto *scan = onScreen<QPushButton>(view, u"scanButton"_s);
    QVERIFY(scan);
    QCOMPARE(scan->text(), u"Scan computer"_s);
    scan->click();
    // The scan takes its time, so the test waits up to 20 seconds instead of the usual five. It
    // waits for the phase the view shows, since the buttons are then looked up on that screen.
    QTRY_COMPARE_WITH_TIMEOUT(view.shownPhase(), Phase::results, 20000);
    QCOMPARE(screens.first(), u"scanningScreen"_s);
    QCOMPARE(screens.last(), u"resultsScreen"_s);
    // The results can be on show while the Model is still working. The Clean button is examined
    // after that work has ended.
    KAVO_WAIT_SETTLED(model);

    auto *clean = onScreen<QPushButton>(view, u"cleanButton"_s);
    QVERIFY(clean);
    QTRY_VERIFY(clean->isEnabled());
    // The expected figure comes from the Model, not from the 50,000 bytes written, so the check
    // does not depend on how the size of a file is measured.
    QTRY_COMPARE(clean->text(), u"Clean "_s + fmt(model.selectedTotal()));
    clean->click();
    QTRY_COMPARE_WITH_TIMEOUT(view.shownPhase(), Phase::done, 20000);
    // One click asks one question, and the fixture's preset answer lets the clean go ahead.
    // returnPressesTheScreensMainButton sets the answer to 1 to get the opposite.
    QCOMPARE(fixture.prompt->asked.size(), 1);

    auto *done = onScreen<QPushButton>(view, u"doneButton"_s);
    QVERIFY(done);
    done->click();
    // Read without waiting: Done must return to idle and drop the result within the click itself.
    QCOMPARE(model.phase(), Phase::idle);
    QCOMPARE(view.screen()->objectName(), u"idleScreen"_s);
    QVERIFY(!model.result());
}

void HomeTest::returnPressesTheScreensMainButton()
{
    test::ModelFixture fixture;
    test::writeFileOfSize(fixture.home.path(u".cache/Homebrew/bottle.tar.gz"_s), 50'000);
    Model &model = fixture.startSettled();
    HomeView view(model);
    view.show();
    view.activateWindow();
    // Keyboard shortcuts act in the active window, so sending the key before the window manager
    // has activated the view could do nothing at all.
    QVERIFY(QTest::qWaitForWindowActive(&view));

    QTest::keyClick(&view, Qt::Key_Return);
    // Checked at once, with no waiting, so a quick scan cannot have moved on to the results before
    // the phase is read.
    QCOMPARE(model.phase(), Phase::scanning);
    QTRY_COMPARE_WITH_TIMEOUT(view.shownPhase(), Phase::results, 20000);
    KAVO_WAIT_SETTLED(model);

    // Answer 1 cancels the question. The test can then see that the key reached the Clean button
    // while the phase stays at results.
    fixture.prompt->answer = 1;
    auto *clean = onScreen<QPushButton>(view, u"cleanButton"_s);
    QVERIFY(clean);
    QTRY_VERIFY(clean->isEnabled());
    // Key_Enter is the key on the numeric pad and Key_Return the one on the main block. Qt treats
    // them as two keys, so the test uses one on each screen.
    QTest::keyClick(&view, Qt::Key_Enter);
    QTRY_COMPARE(fixture.prompt->asked.size(), 1);
    QCOMPARE(model.phase(), Phase::results);
}

void HomeTest::cleanButtonWithNothingSelected_data()
{
    QTest::addColumn<QList<Pane>>("ticked");
    QTest::newRow("nothing ticked") << QList<Pane>{};
    // Ticks alone must not enable the button. These two categories are ticked but hold nothing in
    // a fresh home, so the selected total is still zero.
    QTest::newRow("only empty categories") << QList<Pane>{Pane::trash, Pane::leftovers};
}

void HomeTest::cleanButtonWithNothingSelected()
{
    QFETCH(QList<Pane>, ticked);
    test::EnglishNumbers numbers;
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    model.setChecked(QSet<Pane>(ticked.begin(), ticked.end()));
    // Setting the phase directly skips the scan. The view is built afterwards and so starts out on
    // the results screen, with no change of screen to wait for.
    model.setPhase(Phase::results);
    HomeView view(model);
    view.show();

    auto *clean = onScreen<QPushButton>(view, u"cleanButton"_s);
    QVERIFY(clean);
    QCOMPARE(model.selectedTotal(), qint64(0));
    QCOMPARE(clean->text(), u"Clean 0 MB"_s);
    QVERIFY(!clean->isEnabled());
}

void HomeTest::emptyCategoryHasADisabledTickBox()
{
    test::ModelFixture fixture;
    test::writeFileOfSize(fixture.home.path(u".cache/Homebrew/bottle.tar.gz"_s), 50'000);
    Model &model = fixture.startSettled();
    model.setPhase(Phase::results);
    HomeView view(model);
    view.show();

    CategoryRow *cache = rowFor(view, Pane::cache);
    CategoryRow *leftovers = rowFor(view, Pane::leftovers);
    QVERIFY(cache && leftovers);
    // The cache row has a file behind it and the leftovers row has none, so the two show both
    // states of the tick box side by side.
    QVERIFY(cache->tickBox()->isEnabled());
    QCOMPARE(leftovers->category().size, 0);
    QVERIFY(!leftovers->tickBox()->isEnabled());
    // The Model's tick shows through, even though it cannot be changed here.
    QVERIFY(leftovers->tickBox()->isChecked());
    // The app data row offers no tick at all. isVisibleTo asks whether the box would show if the
    // view did, so the answer does not depend on the window really being on screen.
    QVERIFY(!rowFor(view, Pane::appdata)->tickBox()->isVisibleTo(&view));

    // Unticking the cache takes away the one category with something in it. Leftovers may keep its
    // tick, but it adds nothing, so the Clean button has to go grey.
    cache->tickBox()->click();
    QVERIFY(!model.checked().contains(Pane::cache));
    auto *clean = onScreen<QPushButton>(view, u"cleanButton"_s);
    QVERIFY(!clean->isEnabled());
}

void HomeTest::dialFollowsScanProgress_data()
{
    QTest::addColumn<bool>("scanning");
    QTest::addColumn<bool>("scanningAdv");
    QTest::addColumn<double>("spaceProgress");
    QTest::addColumn<QString>("expected");
    // While scanningAdv is set the dial stands at 8%, whatever the space scan reports. After that
    // the figure runs from 10% to 100% as 10 + 90 × progress, so a progress of 0.5 gives 10 + 45 =
    // 55%.
    QTest::newRow("caches") << true << true << 0.0 << u"8%"_s;
    QTest::newRow("large data") << false << true << 0.5 << u"8%"_s;
    QTest::newRow("space scan starts") << false << false << 0.0 << u"10%"_s;
    QTest::newRow("space scan half") << false << false << 0.5 << u"55%"_s;
    QTest::newRow("space scan ends") << false << false << 1.0 << u"100%"_s;
}

void HomeTest::dialFollowsScanProgress()
{
    QFETCH(bool, scanning);
    QFETCH(bool, scanningAdv);
    QFETCH(double, spaceProgress);
    QFETCH(QString, expected);
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    model.setPhase(Phase::scanning);
    HomeView view(model);
    view.show();
    // These values change after the view is on show, so the dial has to follow the Model's
    // signals. Reading the Model once while being built would not be enough.
    model.setScanning(scanning);
    model.setScanningAdv(scanningAdv);
    model.setSpaceProgress(spaceProgress);

    auto *dial = onScreen<SpaceDial>(view, u"scanningDial"_s);
    QVERIFY(dial);
    QCOMPARE(dial->bigText(), expected);
    QCOMPARE(dial->smallText(), u"scanning"_s);
    QVERIFY(dial->isSpinning());
    // Leave the Model as it was, so that it can wind down.
    model.setScanning(false);
    model.setScanningAdv(false);
}

void HomeTest::doneSentence_data()
{
    QTest::addColumn<qint64>("moved");
    QTest::addColumn<bool>("brief");
    QTest::newRow("nothing moved") << qint64(0) << true;
    // A negative amount counts as nothing moved for the sentence, although the title still adds it
    // to the amount freed.
    QTest::newRow("under a byte moved") << qint64(-1) << true;
    QTest::newRow("some moved") << qint64(500'000'000) << false;
}

void HomeTest::doneSentence()
{
    QFETCH(qint64, moved);
    QFETCH(bool, brief);
    test::EnglishNumbers numbers;
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    model.setLastFreed(1'500'000'000);
    model.setLastMoved(moved);
    model.setPhase(Phase::done);
    HomeView view(model);
    view.show();

    auto *sentence = onScreen<QLabel>(view, u"doneSentence"_s);
    QVERIFY(sentence);
    // The free space is taken from the Model, as this test does not set it itself. Only the
    // amounts freed and moved are fixed.
    const QString free = fmt(model.free());
    QCOMPARE(sentence->text(), brief ? free + u" free now"_s
                                     : u"1.5 GB back right away, 500 MB moved to the Trash. %1 free now."_s.arg(free));
    // The title adds both parts: 1,500,000,000 freed and 500,000,000 moved make 2,000,000,000
    // bytes. The sentence below it keeps them apart.
    QCOMPARE(onScreen<QLabel>(view, u"doneTitle"_s)->text(), fmt(1'500'000'000 + moved) + u" cleaned up"_s);
}

// What a clean could not remove is named on the done screen with the system's reason, the
// name shown as typed.
void HomeTest::doneScreenNamesWhatStayed()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    model.setPhase(Phase::done);
    HomeView view(model);
    view.show();
    auto *failures = onScreen<QLabel>(view, u"doneFailures"_s);
    QVERIFY(failures);
    // The label is there from the start and merely hidden, so the same pointer can be checked
    // again once failures arrive.
    QVERIFY(!failures->isVisibleTo(&view));

    model.setLastFailures({{u"/home/u/Downloads/<b>locked</b>.iso"_s, Engine::Outcome::failed, u"Permission denied"_s, 0, 0}});
    QVERIFY(failures->isVisibleTo(&view));
    QCOMPARE(failures->text(), u"Could not be removed:\n• /home/u/Downloads/<b>locked</b>.iso: Permission denied"_s);
    // Plain text is what keeps the <b> in the name visible. Qt's automatic detection could take it
    // for markup and swallow the tags.
    QCOMPARE(failures->textFormat(), Qt::PlainText);
}

void HomeTest::emptyTrashPanelNeedsATrash_data()
{
    QTest::addColumn<qint64>("trash");
    QTest::addColumn<bool>("shown");
    // Minus one stands for a Trash of unknown size and must look like an empty one. The panel
    // appears from one byte upwards.
    QTest::newRow("unknown") << qint64(-1) << false;
    QTest::newRow("empty") << qint64(0) << false;
    QTest::newRow("one byte") << qint64(1) << true;
    QTest::newRow("full") << qint64(2'000'000'000) << true;
}

void HomeTest::emptyTrashPanelNeedsATrash()
{
    QFETCH(qint64, trash);
    QFETCH(bool, shown);
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    model.setPhase(Phase::done);
    HomeView view(model);
    view.show();
    model.setTrashBytes(trash);

    // The panel exists even when there is nothing to empty, so the test asks about its visibility.
    // A missing panel would be a failure, not a hidden state.
    auto *panel = onScreen<QWidget>(view, u"trashPanel"_s);
    QVERIFY(panel);
    QCOMPARE(panel->isVisibleTo(&view), shown);
    QVERIFY(onScreen<QPushButton>(view, u"emptyTrashButton"_s));
}

void HomeTest::resultChipClosesTheResult()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    HomeView view(model);
    view.show();
    auto *slot = onScreen<QWidget>(view, u"resultSlot"_s);
    QVERIFY(slot);
    QVERIFY(!slot->isVisibleTo(&view));

    model.setResult(u"Cleaned 1 GB"_s);
    QVERIFY(slot->isVisibleTo(&view));
    QCOMPARE(onScreen<QLabel>(view, u"resultText"_s)->text(), u"Cleaned 1 GB"_s);
    // The cross clears the result in the Model, and the slot hides because the Model changed. Both
    // ends are checked, since hiding the slot alone would leave the old result in place.
    onScreen<QToolButton>(view, u"resultClose"_s)->click();
    QVERIFY(!model.result());
    QVERIFY(!slot->isVisibleTo(&view));
}

void HomeTest::idleWarnsWhenTheDiskIsCritical()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    HomeView view(model);
    view.show();
    auto *warning = onScreen<QLabel>(view, u"criticalWarning"_s);
    QVERIFY(warning);
    // The total comes first so that the free space is judged against a known disk: 50 of 100 GB
    // free gives no warning, 4 of 100 GB does. The label keeps its place and only its visibility
    // changes.
    model.setTotal(100'000'000'000);
    model.setFree(50'000'000'000);
    QVERIFY(!warning->isVisibleTo(&view));
    model.setFree(4'000'000'000);
    QVERIFY(warning->isVisibleTo(&view));
    QCOMPARE(warning->text(), u"Your disk is almost full. Scan to find space."_s);
}

void HomeTest::dialFigureStaysInsideTheRing_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("free");
    for (const char *language : {"en", "id"}) {
        // The LL suffix makes each value a qint64 like its column. QTest compares the type of a
        // value with that of its column and stops the run when they differ.
        QTest::addRow("%s, 76 GB", language) << QString::fromLatin1(language) << 76'090'000'000LL;
        QTest::addRow("%s, 548 GB", language) << QString::fromLatin1(language) << 548'880'000'000LL;
        QTest::addRow("%s, 1.2 TB", language) << QString::fromLatin1(language) << 1'234'560'000'000LL;
    }
}

// Every corner of the free-space figure lies inside the ring's hole, whatever its length.
void HomeTest::dialFigureStaysInsideTheRing()
{
    QFETCH(QString, language);
    QFETCH(qint64, free);
    test::ModelFixture fixture;
    Prefs::set(Prefs::language, language);
    Model &model = fixture.startSettled();
    // The total has to exceed the largest free figure in the table, 1.23 TB, or the disk would
    // have more space free than it holds.
    model.setTotal(2'000'000'000'000);
    model.setFree(free);
    SpaceDial dial(model, false);
    dial.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dial));
    const auto *figure = dial.findChild<QLabel *>(u"dialFigure"_s);
    QCOMPARE(figure->text(), dial.bigText());
    const QFontMetricsF metrics(figure->font());
    const QPointF middle = figure->mapTo(&dial, figure->rect().center());
    // The label can be wider than its text, so its own rectangle would claim too much. This
    // rebuilds the box of the text alone, centred on the label's middle, from the font's
    // measurements.
    const QRectF text(middle.x() - metrics.horizontalAdvance(figure->text()) / 2, middle.y() - metrics.height() / 2,
                      metrics.horizontalAdvance(figure->text()), metrics.height());
    const QPointF centre(SpaceDial::side / 2.0, SpaceDial::side / 2.0);
    // The hole's radius is half the dial's side less the thickness of the ring. The corners are
    // the points of the text box farthest from the centre: a text 120 wide and 60 high reaches
    // √(60² + 30²) ≈ 67 from its own middle, not 60.
    const qreal hole = SpaceDial::side / 2.0 - SpaceDial::lineWidth;
    for (const QPointF &corner : {text.topLeft(), text.topRight(), text.bottomLeft(), text.bottomRight()}) {
        const QPointF away = corner - centre;
        QVERIFY2(std::hypot(away.x(), away.y()) <= hole, qPrintable(figure->text()));
    }
    // Fitting the hole is not enough: a label narrower than its text would cut the figure off.
    QVERIFY(metrics.horizontalAdvance(figure->text()) <= figure->width());
}

void HomeTest::idleShowsWhenItWasLastCleaned()
{
    test::EnglishNumbers numbers;
    test::ModelFixture fixture;
    // Thirty seconds past three hours keeps the age clear of the boundary, and the remainder is
    // dropped from the wording. Both preferences are in place before the Model and the view are
    // built.
    Prefs::set(Prefs::lastCleaned, QDateTime::currentDateTime().addSecs(-3 * 3600 - 30));
    Prefs::set(Prefs::lastFreed, 1.5e9);
    Model &model = fixture.startSettled();
    HomeView view(model);
    auto *line = onScreen<QLabel>(view, u"lastCleaned"_s);
    QVERIFY(line);
    QCOMPARE(line->text(), u"Last cleaned 3 hours ago · 1.5 GB"_s);

    Prefs::remove(Prefs::lastCleaned);
    // A second view is built after the date has been removed. It must lack the label altogether,
    // not just hide it.
    HomeView fresh(model);
    QVERIFY(!onScreen<QLabel>(fresh, u"lastCleaned"_s));
}

// The uptime passes three days with no signal; Home must notice while it is on screen.
void HomeTest::restartLineFollowsTheClock()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    // With no swap in use, the uptime alone decides whether the line shows.
    model.setSwapBytes(0);
    // 259,200 seconds are three days, so the computer has been up one minute less than that.
    // Advancing the clock by two minutes makes it three days and one minute.
    model.setBootDate(Clock::now().addSecs(-259'200 + 60));
    HomeView view(model);
    view.show();
    auto *line = onScreen<QWidget>(view, u"restartLine"_s);
    QVERIFY(line);
    QVERIFY(!line->isVisibleTo(view.screen()));
    Clock::advance(std::chrono::minutes(2));
    const QList<ShownTicker *> tickers = view.findChildren<ShownTicker *>();
    QVERIFY(!tickers.isEmpty());
    // Advancing the test clock does not make a real timer fire. An interval of zero lets each
    // ticker fire as soon as the event loop runs, which happens inside the QTRY below.
    for (ShownTicker *ticker : tickers)
        ticker->timer().setInterval(0); // the minute has passed
    QTRY_VERIFY(line->isVisibleTo(view.screen()));
}

// Pictures of every screen in both appearances, for looking at: set KAVO_SHOTS_DIR.
void HomeTest::rendersEveryPhase()
{
    // Without the variable the screens are still drawn and checked, but no file is written.
    const QString folder = qEnvironmentVariable("KAVO_SHOTS_DIR");
    test::EnglishNumbers numbers;
    test::ModelFixture fixture;
    Prefs::set(Prefs::demo, true);
    Model &model = fixture.startSettled();
    model.setLastFreed(2'400'000'000);
    model.setLastMoved(800'000'000);
    model.setTrashBytes(1'200'000'000);
    model.setResult(u"Cleaned 3.2 GB. Everything went well."_s);
    HomeView view(model);
    view.resize(760, 980);
    view.show();
    for (const QString &appearance : {u"terang"_s, u"gelap"_s}) {
        applyAppearance(appearance);
        for (Phase phase : {Phase::idle, Phase::scanning, Phase::results, Phase::done}) {
            model.setPhase(phase);
            // During a fade the old and the new screen would both be in the picture, so the test
            // waits for it to end before it grabs the view.
            QTRY_VERIFY(!view.isFading());
            QCOMPARE(view.shownPhase(), phase);
            QTest::qWait(450); // lets the dial's sweep and the bounces come to rest for the picture
            const QImage shot = view.grab().toImage();
            QVERIFY(!shot.isNull());
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                // The file name joins the appearance and the number of the phase in its enum, so
                // reordering the enum renames the pictures.
                QVERIFY(shot.save(u"%1/%2-%3.png"_s.arg(folder, appearance, QString::number(int(phase)))));
            }
        }
    }
    // The appearance is set for the whole program, so it is put back for whatever runs next.
    applyAppearance(u"terang"_s);
}

// Supplies a main that creates the QApplication widgets need. The moc file is included below
// because a Q_OBJECT class declared in a .cpp file has no header from which its meta-object code
// could be built.
QTEST_MAIN(HomeTest)
#include "tst_home.moc"
