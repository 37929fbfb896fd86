// SPDX-License-Identifier: GPL-3.0-or-later
// The space map, the restart card and the menu-bar panel, read against a Model in a
// throw-away home.
#include "care/views/RestartCard.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "look/PillButton.h"
#include "look/PrimaryButton.h"
#include "look/ShownTicker.h"
#include "look/Theme.h"
#include "shell/MenuBarPanel.h"
#include "space/views/MapCrumbs.h"
#include "space/views/MeasuringCard.h"
#include "space/views/SpaceList.h"
#include "space/views/SpacePane.h"
#include "space/views/SpaceRow.h"
#include "space/views/Treemap.h"
#include "support/ModelFixture.h"

#include <QLabel>
#include <QDBusConnection>
#include <QDir>
#include <QLayout>
#include <QSignalSpy>
#include <QToolButton>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// The restart button must never reach a real session: both buses point at sockets that do
// not exist, before QApplication or anything else in this process opens a connection.
const bool busesRedirected = [] {
    // Runs while namespace-scope objects are initialised, before main() and so before QTEST_MAIN
    // builds the application. D-Bus reads these variables when it opens a connection, so setting
    // them later would leave an earlier connection on the real bus. The lambda returns true only
    // so that there is a constant for init() to assert.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kavo-test-session-bus");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kavo-test-system-bus");
    return true;
}();

bool busReachable()
{
    // sessionBus() and systemBus() open their connection on first use, so asking here already goes
    // to the redirected addresses. True means that one of them connected all the same, and the
    // restart test then skips itself.
    return QDBusConnection::sessionBus().isConnected() || QDBusConnection::systemBus().isConnected();
}

// Folders for the space scan to find: one large, one a tenth of it, one in Library.
void plantFolders(const test::TestHome &home)
{
    // Sizes and paths are part of the tests: Movies has to stay the largest for the first row of
    // the map, and Projects/site/node_modules is the branch that the navigation tests walk down
    // and up.
    test::allocateFile(home.path(u"Movies/holiday.mov"_s), 600'000'000);
    test::allocateFile(home.path(u"Projects/site/node_modules/cache.bin"_s), 60'000'000);
    test::allocateFile(home.path(u"Library/Application Support/Claude/vm.img"_s), 240'000'000);
}

// Sends the enter or leave event straight to the widget, so the result does not depend on where
// the real pointer is. sendEvent() delivers before it returns, and callers can check the hovered
// state on the next line.
void hover(QWidget &widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)));
        QCoreApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

// Counts back from the application's Clock rather than the system time, because
// restartIsLookedAtAgainAsTimePasses moves that Clock forward.
QDateTime secondsAgo(qint64 seconds)
{
    return Clock::now().addSecs(-seconds);
}

} // namespace

// Qt Test calls each private slot as a test and runs it once per row of the matching _data slot,
// with init() before and cleanup() after every run. Tests change the Model and compare the widgets
// at once where the update is direct; the QTRY_ checks are for changes that need the event loop,
// such as opening a map level.
class PanelsTest : public QObject {
    Q_OBJECT

private slots:
    // Builds a new home and Model for every data row, so sizes, results or a language set by one
    // row do not reach the next.
    void init()
    {
        Q_ASSERT(busesRedirected);
        m_numbers = std::make_unique<test::EnglishNumbers>();
        m_fixture = std::make_unique<test::ModelFixture>();
        Prefs::set(Prefs::language, u"en"_s);
        // With motion reduced, progress jumps to its new value. measuringCardFollowsTheScan
        // compares shownProgress() right after setting it and would otherwise catch the bar
        // halfway.
        qputenv("KAVO_REDUCED_MOTION", "1");
    }
    // Called after failed and skipped rows too. The widgets of a test are locals built on the
    // Model, so they are gone by the time the fixture is reset; the number format goes last, in
    // the reverse order of init().
    void cleanup()
    {
        m_fixture.reset();
        m_numbers.reset();
    }

    // ---- Space map

    void mapListsTheScannedFolders()
    {
        // The files have to exist before startSettled(), because the rows compared below come from
        // what the Model has measured by the time it returns.
        plantFolders(m_fixture->home);
        Model &model = m_fixture->startSettled();
        QVERIFY(model.space().size() >= 3);
        SpacePane pane(model, false);
        const QList<SpaceRow *> &rows = pane.list()->rows();
        QCOMPARE(rows.size(), model.space().size());
        // Rows keep the Model's order, and each is scaled against the first item. That makes the
        // first item's bar the full one, so the Model's list has to come with the largest first.
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i)->item(), model.space().at(i));
            QCOMPARE(rows.at(i)->sizeText(), fmt(model.space().at(i).size));
            QCOMPARE(rows.at(i)->maxSize(), model.space().first().size);
        }
        QCOMPARE(rows.first()->item().name, u"Movies"_s);
        QVERIFY(pane.list()->emptyText().isEmpty());
        // isVisibleTo() tells whether the card would show if the pane did, so this works although
        // the pane itself is never shown.
        QVERIFY(!pane.measuringCard()->isVisibleTo(&pane));
    }

    void mapFollowsTheModel()
    {
        // The pane is built before either setSpace() call, so the rows must come from following
        // the Model and not from the constructor. Going from two items to one checks that a row
        // without an item is dropped. Sizes are decimal: 20'000'000 bytes read as 20 MB.
        Model &model = m_fixture->startSettled();
        SpacePane pane(model, false);
        const SpaceItem big{m_fixture->home.path(u"Big"_s), 2'000'000'000, u"Big"_s, u"Home"_s};
        const SpaceItem small{m_fixture->home.path(u"Small"_s), 20'000'000, u"Small"_s, u"Home"_s};
        model.setSpace({big, small});
        QCOMPARE(pane.list()->rows().size(), 2);
        QCOMPARE(pane.list()->rows().at(1)->sizeText(), u"20 MB"_s);
        model.setSpace({big});
        QCOMPARE(pane.list()->rows().size(), 1);
    }

    void emptyListSaysWhy_data()
    {
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle, English") << false << u"en"_s << u"Not measured yet."_s;
        QTest::newRow("idle, Indonesian") << false << u"id"_s << u"Belum diukur."_s;
        QTest::newRow("scanning, English")
            << true << u"en"_s << u"Measuring folders. This can take a few minutes on a full disk."_s;
        QTest::newRow("scanning, Indonesian")
            << true << u"id"_s << u"Mengukur folder. Bisa beberapa menit di disk yang penuh."_s;
    }

    void emptyListSaysWhy()
    {
        QFETCH(bool, scanning);
        QFETCH(QString, language);
        QFETCH(QString, text);
        Model &model = m_fixture->startSettled();
        // Starting the Model may have filled the map; the empty text is only given when there are
        // no rows.
        model.setSpace({});
        // Set before the pane is built, so that its texts are made in the row's language from the
        // start.
        Prefs::set(Prefs::language, language);
        SpacePane pane(model, false);
        // Switched on after the pane exists, so both the sentence and the card have to react to
        // the change.
        model.setScanningSpace(scanning);
        QCOMPARE(pane.list()->emptyText(), text);
        QCOMPARE(pane.measuringCard()->isVisibleTo(&pane), scanning);
        model.setScanningSpace(false); // the fixture waits for a settled Model
    }

    void measuringCardFollowsTheScan()
    {
        Model &model = m_fixture->startSettled();
        // Known starting values, whatever the start-up scan left behind. An empty current folder
        // is what makes the card show its general sentence instead of "Now measuring".
        model.setSpaceProgress(0);
        model.setSpaceCurrent({});
        SpacePane pane(model, false);
        model.setScanningSpace(true);
        MeasuringCard *card = pane.measuringCard();
        QVERIFY(card->isVisibleTo(&pane));
        QCOMPARE(card->percentText(), u"0%"_s);
        QCOMPARE(card->detailText(), u"Looking for app leftovers and what uses the most space"_s);
        // The percentage is cut, not rounded: 0.427 is 42.7 % and must read 42%, while the bar
        // itself keeps the exact 0.427.
        model.setSpaceProgress(0.427);
        model.setSpaceCurrent(u"Movies"_s);
        QCOMPARE(card->percentText(), u"42%"_s);
        QCOMPARE(card->detailText(), u"Now measuring Movies"_s);
        QCOMPARE(card->shownProgress(), 0.427); // reduced motion: no glide
        model.setScanningSpace(false);
        QVERIFY(!card->isVisibleTo(&pane));
    }

    // A folder row opens on a click or Return, a file row does not; the crumbs show the way
    // and each leads back to its level, with the folder just left as the current row.
    void mapGoesDownAndBackUp()
    {
        plantFolders(m_fixture->home);
        // Puts a plain file next to node_modules in Projects/site, so that one level holds both a
        // row that opens and a row that does not.
        test::allocateFile(m_fixture->home.path(u"Projects/site/index.html"_s), 4096);
        Model &model = m_fixture->startSettled();
        SpacePane pane(model, false);
        QVERIFY(showActive(pane));

        SpaceRow *projects = rowNamed(pane, u"Projects"_s);
        QVERIFY(projects && projects->opens());
        QTest::mouseClick(projects, Qt::LeftButton);
        // Opening a level may finish only after the event loop has run, hence the wait. The crumbs
        // start with Home, so a folder one level down gives two pieces.
        QTRY_COMPARE(pane.crumbs()->pieces(), QStringList({u"Home"_s, u"Projects"_s}));
        QCOMPARE(model.mapLevel().folder, path(u"Projects"_s));
        QVERIFY(pane.crumbs()->isVisibleTo(&pane));

        SpaceRow *site = rowNamed(pane, u"site"_s);
        QVERIFY(site);
        site->setFocus();
        QTest::keyClick(site, Qt::Key_Return);
        QTRY_COMPARE(pane.crumbs()->pieces(), QStringList({u"Home"_s, u"Projects"_s, u"site"_s}));
        QCOMPARE(model.mapLevel().folder, path(u"Projects/site"_s));

        SpaceRow *file = rowNamed(pane, u"index.html"_s);
        QVERIFY(file && !file->opens());
        QCOMPARE(file->item().place, u"File"_s);
        // Neither way of opening may do anything on a file, so the level is still Projects/site
        // after both.
        QTest::mouseClick(file, Qt::LeftButton);
        QTest::keyClick(file, Qt::Key_Return);
        QCOMPARE(model.mapLevel().folder, path(u"Projects/site"_s));

        // The button index matches pieces(): 0 is Home, 1 is Projects. From Home, Projects, site
        // this goes up one level, and the folder just left becomes the current row in the list and
        // the selected block in the picture.
        pane.crumbs()->pieceButton(1)->click();
        QTRY_COMPARE(pane.list()->current(), path(u"Projects/site"_s));
        QCOMPARE(model.mapLevel().folder, path(u"Projects"_s));
        QCOMPARE(pane.treemap()->selectedKey(), path(u"Projects/site"_s));
        pane.crumbs()->pieceButton(0)->click();
        QTRY_VERIFY(!pane.crumbs()->isVisibleTo(&pane));
        // The top level is stored as an empty folder path. There the crumbs are hidden and the
        // rows are the scanned items of model.space() again.
        QVERIFY(model.mapLevel().folder.isEmpty());
        QCOMPARE(pane.list()->rows().size(), model.space().size());
    }

    void backGoesUpOneLevel_data()
    {
        // The row name doubles as the value that picks the branch in the test; a name that matches
        // none of the comparisons there ends up at the up button.
        QTest::addColumn<QString>("way");
        for (const char *way : {"Backspace", "Alt+Left", "mouse back button", "up button"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void backGoesUpOneLevel()
    {
        QFETCH(QString, way);
        plantFolders(m_fixture->home);
        Model &model = m_fixture->startSettled();
        SpacePane pane(model, false);
        QVERIFY(showActive(pane));
        // Goes straight to the second level without passing through Projects, so going back must
        // work from the folder's path and not from levels opened earlier.
        model.openMapFolder(path(u"Projects/site"_s));
        QTRY_VERIFY(rowNamed(pane, u"node_modules"_s));
        SpaceRow *row = rowNamed(pane, u"node_modules"_s);
        row->setFocus();
        // Shortcuts answer only in the active window, with the focus inside the page.
        QTRY_VERIFY(pane.isActiveWindow() && row->hasFocus());
        if (way == u"Backspace")
            QTest::keyClick(row, Qt::Key_Backspace);
        else if (way == u"Alt+Left")
            QTest::keyClick(row, Qt::Key_Left, Qt::AltModifier);
        else if (way == u"mouse back button")
            QTest::mouseClick(row, Qt::BackButton);
        else
            pane.crumbs()->upButton()->click();
        // The row for site exists only on the Projects level, so its appearance shows that the
        // list has been filled again. The node_modules row found before must not be used from here
        // on.
        QTRY_VERIFY(rowNamed(pane, u"site"_s));
        QCOMPARE(model.mapLevel().folder, path(u"Projects"_s));
        // Holds for the up button as well: click() from code does not move the focus by itself, so
        // the page has to put it on the folder just left.
        QVERIFY2(rowNamed(pane, u"site"_s)->hasFocus(), "the keyboard stays where it was");
    }

    // The picture shows the list's level and follows its current row; a click on a folder
    // opens it, a click on a file makes its row current.
    void treemapAndListSelectTogether()
    {
        plantFolders(m_fixture->home);
        // At 30 MB beside the 60 MB of node_modules, the file gets a block large enough to click
        // in the middle.
        test::allocateFile(m_fixture->home.path(u"Projects/site/big.log"_s), 30'000'000);
        Model &model = m_fixture->startSettled();
        SpacePane pane(model, false);
        QVERIFY(showActive(pane));
        Treemap *map = pane.treemap();
        QVERIFY(map->isVisibleTo(&pane));
        // One block for every row, so nothing in the list is missing from the picture at this
        // level.
        QCOMPARE(map->blocks().size(), pane.list()->rows().size());

        SpaceRow *second = pane.list()->rows().at(1);
        // Only the focus moves here, with no click: making a row current is enough for the picture
        // to select the same item, matched by its url.
        second->setFocus();
        QTRY_COMPARE(map->selectedKey(), second->item().url);

        model.openMapFolder(path(u"Projects/site"_s));
        const QString log = path(u"Projects/site/big.log"_s);
        // The click needs the block's rectangle, which is empty until the picture has laid out the
        // new level, and the check after it needs the row. Both are waited for because they may
        // not arrive together.
        QTRY_VERIFY(!map->blockRect(log).isEmpty() && rowNamed(pane, u"big.log"_s));
        QTest::mouseClick(map, Qt::LeftButton, {}, map->blockRect(log).center().toPoint());
        QCOMPARE(pane.list()->current(), log);
        // A row that has just been listed takes the focus at once.
        QVERIFY(rowNamed(pane, u"big.log"_s)->hasFocus());

        const QString modules = path(u"Projects/site/node_modules"_s);
        QTest::mouseClick(map, Qt::LeftButton, {}, map->blockRect(modules).center().toPoint());
        // Four pieces: Home, Projects, site and node_modules. Clicking a folder's block goes down
        // a level, where the file's block above only changed the current row.
        QTRY_COMPARE(pane.crumbs()->pieces().size(), 4);
        QCOMPARE(model.mapLevel().folder, modules);
    }

    // A folder the scan did not keep is walked on a worker behind the measuring card.
    void measuringCardShowsWhileALevelIsWalked()
    {
        plantFolders(m_fixture->home);
        test::allocateFile(m_fixture->home.path(u"tiny/a/b/c.txt"_s), 4096);
        Model &model = m_fixture->startSettled();
        SpacePane pane(model, false);
        // The condition the test rests on: were this level already kept, it could be listed
        // without a walk and the card would have no reason to appear.
        QVERIFY(!model.keptSizes().keepsLevel(path(u"tiny/a"_s)));
        model.openMapFolder(path(u"tiny/a"_s));
        // Checked before the event loop runs again, so a result from the worker cannot have been
        // taken in yet. The wait below then lets it arrive, and the only entry of tiny/a is the
        // folder b.
        QVERIFY(pane.measuringCard()->isVisibleTo(&pane));
        QTRY_VERIFY(!pane.measuringCard()->isVisibleTo(&pane));
        QCOMPARE(model.mapLevel().folder, path(u"tiny/a"_s));
        QCOMPARE(pane.list()->rows().size(), 1);
    }

    void resultChipShowsWhileThereIsAResult()
    {
        Model &model = m_fixture->startSettled();
        // Clears any result left from starting the Model, so the pane begins without a chip.
        // resultChip() gives null while there is none, and a Model result of nullopt takes the
        // chip away again.
        model.setResult(std::nullopt);
        SpacePane pane(model, false);
        QVERIFY(!pane.resultChip());
        model.setResult(u"Moved 1 GB to the Trash"_s);
        QVERIFY(pane.resultChip());
        model.setResult(std::nullopt);
        QVERIFY(!pane.resultChip());
    }

    void barShowsTheShareOfTheLargest_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<qreal>("width");
        QTest::newRow("the largest fills the bar") << 500LL << 500LL << 300.0;
        QTest::newRow("half") << 250LL << 500LL << 150.0;
        // The plain share would be 5 / 500 * 300 = 3, which is raised to the minimum of 4 so that
        // a small folder still shows.
        QTest::newRow("a hundredth is at least a dot") << 5LL << 500LL << 4.0;
        // With a largest size of zero there is nothing to divide by; the width is 0 and the
        // minimum does not apply.
        QTest::newRow("nothing measured") << 0LL << 0LL << 0.0;
    }

    void barShowsTheShareOfTheLargest()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, largest);
        QFETCH(qreal, width);
        QCOMPARE(SpaceRow::barWidth(size, largest, 300), width);
    }

    void revealButtonShowsOnlyWhileHovered()
    {
        SpaceRow row(SpaceItem{m_fixture->home.path(u"Movies"_s), 1'000, u"Movies"_s, u"Home"_s}, 1'000);
        // Shown for real because isVisible() below is true only for a widget on a visible window,
        // unlike the isVisibleTo() used for the panes.
        row.show();
        QVERIFY(!row.isHovered());
        QVERIFY(!row.revealButton()->isVisible());
        hover(row, true);
        QVERIFY(row.isHovered());
        QVERIFY(row.revealButton()->isVisible());
        QCOMPARE(row.revealButton()->toolTip(), u"Show in file manager"_s);
        hover(row, false);
        QVERIFY(!row.revealButton()->isVisible());
    }

    // ---- Restart card

    void restartCardFormsDiffer_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("symbol");
        QTest::addColumn<bool>("pill");
        QTest::newRow("compact") << true << u"0 MB of memory is swapped out; a restart clears it."_s << 20 << false;
        QTest::newRow("full") << false
                              << u"0 MB of memory is swapped out, to a swap partition, a swap file or compressed memory, "
                                 u"and is slower to read back. A restart clears it and starts memory afresh."_s
                              << 26 << true;
    }

    void restartCardFormsDiffer()
    {
        QFETCH(bool, compact);
        QFETCH(QString, detail);
        QFETCH(int, symbol);
        QFETCH(bool, pill);
        Model &model = m_fixture->startSettled();
        model.setSwapBytes(0);
        // 90'000 seconds are 86'400 + 3'600, which the title gives as 1 d 1 h.
        model.setBootDate(secondsAgo(90'000));
        RestartCard card(model, compact);
        QCOMPARE(card.titleText(), u"Computer on for 1 d 1 h"_s);
        QCOMPARE(card.detailText(), detail);
        QCOMPARE(card.symbolSize(), symbol);
        QCOMPARE(card.layout()->contentsMargins().left(), compact ? 10 : 14);
        QCOMPARE(card.restartButton()->text(), u"Restart"_s);
        // The cast tells the two forms apart: only the full card has a PillButton, and there it
        // must be the prominent kind. The compact card's button is of another type and gives null.
        auto *pillButton = qobject_cast<PillButton *>(card.restartButton());
        QCOMPARE(pillButton != nullptr, pill);
        if (pillButton)
            QVERIFY(pillButton->isProminent());
        // The card is already built, so the sentence has to follow the Model when the swap figure
        // changes.
        model.setSwapBytes(2'500'000'000);
        QVERIFY(card.detailText().contains(u"2.5 GB"_s));
    }

    void restartButtonAsksForARestart()
    {
        // Has to come before the click: with a bus within reach, the button could restart the
        // machine that runs the tests.
        if (busReachable())
            QSKIP("a D-Bus bus is reachable despite the redirection");
        Model &model = m_fixture->startSettled();
        model.setSwapBytes(3'000'000'000);
        RestartCard card(model, true);
        card.restartButton()->click();
        // Compares the whole list, so the click must log this one line, with the swap size in it,
        // and nothing else may have been logged in this run.
        QCOMPARE(test::logMessages(), QStringList{u"saran restart: swap 3 GB"_s});
    }

    void panelShowsRestartWhenDue_data()
    {
        QTest::addColumn<qint64>("swap");
        QTest::addColumn<qint64>("uptime");
        QTest::addColumn<bool>("shown");
        // Either reason is enough by itself, and both limits count as reached: 2'000'000'000 bytes
        // of swap, or 259'200 seconds, which is 3 * 86'400. This row is one byte short of the
        // first.
        QTest::newRow("little swap, fresh boot") << 1'999'999'999LL << 3'600LL << false;
        QTest::newRow("2 GB of swap") << 2'000'000'000LL << 3'600LL << true;
        // A hundred seconds short and not one, since the uptime goes on growing while the test
        // runs.
        QTest::newRow("just under 3 days") << 0LL << 259'100LL << false;
        QTest::newRow("3 days") << 0LL << 259'200LL << true;
    }

    void panelShowsRestartWhenDue()
    {
        QFETCH(qint64, swap);
        QFETCH(qint64, uptime);
        QFETCH(bool, shown);
        Model &model = m_fixture->startSettled();
        MenuBarPanel panel(model);
        // Swap and boot time are set after the panel is built, so the card has to appear or
        // disappear on the Model's changes.
        model.setSwapBytes(swap);
        model.setBootDate(secondsAgo(uptime));
        QCOMPARE(panel.restartCard()->isVisibleTo(&panel), shown);
        QVERIFY(panel.restartCard()->isCompact());
    }

    // The compact card's title and sentence are whole in the panel, in both languages, with
    // the longest uptime text: they wrap, and the panel grows to hold them.
    void panelRestartCardTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << u"en"_s;
        QTest::newRow("Indonesian") << u"id"_s;
    }

    void panelRestartCardTextFits()
    {
        QFETCH(QString, language);
        Prefs::set(Prefs::language, language);
        Model &model = m_fixture->startSettled();
        model.setSwapBytes(2'500'000'000);
        // Gives 19 days and 23 hours, with two digits in both parts of the uptime text.
        model.setBootDate(secondsAgo(19 * 86'400 + 23 * 3'600));
        MenuBarPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.restartCard()->isVisible());
        const QList<QLabel *> labels = panel.restartCard()->findChildren<QLabel *>();
        // Without this the loop would pass on a card that had no labels at all; the title and the
        // sentence make two.
        QVERIFY(labels.size() >= 2);
        for (const QLabel *label : labels) {
            const QRect room = label->contentsRect();
            // A wrapping label fits when the height it needs at its present width is there; any
            // other label fits when its text is no wider than the room.
            const bool fits = label->wordWrap() ? label->heightForWidth(room.width()) <= room.height()
                                                : QFontMetrics(label->font()).horizontalAdvance(label->text()) <= room.width();
            QVERIFY2(fits, qPrintable(label->text()));
            // A label can have enough room and still lie below the edge of the panel, so its
            // bottom is also measured in the panel's coordinates.
            QVERIFY(label->mapTo(&panel, room.bottomRight()).y() <= panel.height());
        }
    }

    // A Kavo started at login sits in the tray for days: the uptime crosses three days with
    // no signal, and the panel must notice while it is open and whenever it opens again.
    void restartIsLookedAtAgainAsTimePasses_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("while open") << false;
        QTest::newRow("at the next opening") << true;
    }

    void restartIsLookedAtAgainAsTimePasses()
    {
        QFETCH(bool, reopen);
        Model &model = m_fixture->startSettled();
        model.setSwapBytes(0);
        // One minute short of three days. Moving the Clock on by two minutes below takes the
        // uptime to one minute past the limit.
        model.setBootDate(secondsAgo(259'200 - 60));
        MenuBarPanel panel(model);
        panel.show();
        QVERIFY(!panel.restartCard()->isVisibleTo(&panel));
        Clock::advance(std::chrono::minutes(2));
        // The Model works out the answer when asked, so it already says yes; what is tested is
        // whether the panel asks again.
        QVERIFY(model.suggestRestart());
        if (reopen) {
            panel.hide();
            panel.show();
            QVERIFY(panel.restartCard()->isVisibleTo(&panel));
            return;
        }
        QVERIFY(!panel.restartCard()->isVisibleTo(&panel)); // nothing announced the change
        const QList<ShownTicker *> tickers = panel.findChildren<ShownTicker *>();
        QVERIFY(!tickers.isEmpty());
        for (ShownTicker *ticker : tickers) {
            // The interval bounds how late an open panel can be: at most a minute. Setting it to 0
            // makes the running timer fire on the next turn of the event loop, so the test need
            // not wait that minute.
            QVERIFY(ticker->timer().interval() <= 60'000);
            ticker->timer().setInterval(0); // the minute has passed
        }
        QTRY_VERIFY(panel.restartCard()->isVisibleTo(&panel));
    }

    // ---- Menu-bar panel

    void cleanButtonOnlyWhenThereIsSomethingToClean_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<qint64>("caches");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("label");
        QTest::newRow("ready") << false << false << 1'500'000'000LL << true << u"Clean 1.5 GB"_s;
        QTest::newRow("nothing to clean") << false << false << 0LL << false << u"Clean 0 MB"_s;
        QTest::newRow("cleaning") << true << false << 1'500'000'000LL << false << u"Cleaning"_s;
        // A scan disables the button but leaves its label alone, while cleaning changes both.
        QTest::newRow("scanning") << false << true << 1'500'000'000LL << false << u"Clean 1.5 GB"_s;
    }

    void cleanButtonOnlyWhenThereIsSomethingToClean()
    {
        QFETCH(bool, busy);
        QFETCH(bool, scanning);
        QFETCH(qint64, caches);
        QFETCH(bool, enabled);
        QFETCH(QString, label);
        Model &model = m_fixture->startSettled();
        MenuBarPanel panel(model);
        // No caches is an empty map here, not an entry of size zero.
        model.setSizes(caches > 0 ? QMap<QString, qint64>{{u"npm"_s, caches}} : QMap<QString, qint64>{});
        model.setBusy(busy);
        model.setScanning(scanning);
        QCOMPARE(panel.cleanButton()->isEnabled(), enabled);
        QCOMPARE(panel.cleanButton()->isBusy(), busy);
        QCOMPARE(panel.cleanButton()->text(), label);
        model.setBusy(false); // the fixture waits for a settled Model
        model.setScanning(false);
        // Once neither cleaning nor scanning is going on, only the cache size decides: the button
        // comes back for 1.5 GB and stays off for 0.
        QVERIFY(panel.cleanButton()->isEnabled() == (caches > 0));
    }

    void panelShowsDiskAndResult()
    {
        Model &model = m_fixture->startSettled();
        MenuBarPanel panel(model);
        QCOMPARE(panel.width(), 320);
        model.setTotal(245'000'000'000);
        model.setFree(6'600'000'000);
        QCOMPARE(panel.freeText(), u"6.6 GB"_s);
        model.setResult(std::nullopt);
        QVERIFY(panel.resultText().isEmpty());
        model.setResult(u"Freed 1.2 GB"_s);
        QCOMPARE(panel.resultText(), u"Freed 1.2 GB"_s);
    }

    void openActionsAskForTheWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<bool>("scans");
        QTest::newRow("open keeps the pane") << u"open"_s << Pane::map << false;
        QTest::newRow("settings") << u"settings"_s << Pane::settings << false;
        QTest::newRow("full scan") << u"scan"_s << Pane::home << true;
    }

    void openActionsAskForTheWindow()
    {
        QFETCH(QString, action);
        QFETCH(Pane, pane);
        QFETCH(bool, scans);
        Model &model = m_fixture->startSettled();
        // Starts on a pane that neither the settings nor the scan button leads to, so a button
        // that failed to change it would be noticed, and so would an open button that did.
        model.setPane(Pane::map);
        MenuBarPanel panel(model);
        QSignalSpy opened(&panel, &MenuBarPanel::openWindowRequested);
        const QHash<QString, QAbstractButton *> buttons{
            {u"open"_s, panel.openButton()}, {u"settings"_s, panel.settingsButton()}, {u"scan"_s, panel.fullScanButton()}};
        buttons.value(action)->click();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(model.pane(), pane);
        // Read straight after the click, while a scan that was started is still going on; waiting
        // first would find it finished.
        QCOMPARE(model.phase() == Phase::scanning, scans);
        // Lets the scan come to an end while the panel and the Model it works on still exist.
        KAVO_WAIT_SETTLED(model);
    }

    void panelTexts()
    {
        Model &model = m_fixture->startSettled();
        MenuBarPanel panel(model);
        QCOMPARE(panel.openButton()->text(), u"Open Kavo"_s);
        QCOMPARE(panel.fullScanButton()->text(), u"Full scan in Kavo"_s);
        QCOMPARE(panel.settingsButton()->toolTip(), u"Settings"_s);
        QCOMPARE(panel.quitButton()->toolTip(), u"Quit"_s);
    }

    // ---- Pictures for a person to look at: only with KAVO_SHOTS_DIR set.

    void shots_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << u"terang"_s;
        QTest::newRow("dark") << u"gelap"_s;
    }

    void shots()
    {
        QFETCH(QString, appearance);
        const QString folder = qEnvironmentVariable("KAVO_SHOTS_DIR");
        if (folder.isEmpty())
            QSKIP("set KAVO_SHOTS_DIR to write pictures of the panels");
        QVERIFY(QDir().mkpath(folder));
        // Applied before any widget is created, so each picture is built in the chosen appearance.
        applyAppearance(appearance);
        plantFolders(m_fixture->home);
        Model &model = m_fixture->startSettled();
        const QString prefix = folder + u"/panels-"_s + appearance + u'-';

        SpacePane map(model, false);
        map.resize(640, 520);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // Brings out the reveal button of the first row, which a picture of an untouched list
        // would not show.
        hover(*map.list()->rows().first(), true);
        QVERIFY(map.grab().save(prefix + u"map.png"_s));

        // Empties the map so that the second picture shows the measuring card without rows from
        // the scan.
        model.setSpace({});
        model.setSpaceProgress(0.42);
        model.setSpaceCurrent(u"Application Support"_s);
        model.setScanningSpace(true);
        QVERIFY(map.grab().save(prefix + u"map-measuring.png"_s));
        model.setScanningSpace(false);

        model.setSwapBytes(4'830'000'000);
        // 154'800 seconds make 1 day and 19 hours.
        model.setBootDate(secondsAgo(154'800));
        model.setSizes({{u"npm"_s, 1'300'000'000}, {u"chrome"_s, 748'000'000}});
        model.setResult(u"Freed 812 MB from 3 caches"_s);
        for (bool compact : {false, true}) {
            RestartCard card(model, compact);
            // The height is taken from the chosen width, because the card's text wraps and needs
            // more lines when it is narrow.
            card.resize(compact ? 288 : 560, card.heightForWidth(compact ? 288 : 560));
            card.show();
            QVERIFY(QTest::qWaitForWindowExposed(&card));
            QVERIFY(card.grab().save(prefix + (compact ? u"restart-compact.png"_s : u"restart-full.png"_s)));
        }
        MenuBarPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.grab().save(prefix + u"menubar.png"_s));
        // Free space and the busy state are changed together, so that one picture covers the low
        // disk and the cleaning button.
        model.setFree(3'000'000'000);
        model.setBusy(true);
        QVERIFY(panel.grab().save(prefix + u"menubar-busy-low.png"_s));
        model.setBusy(false);
    }

private:
    // Full path inside the throw-away home, in the form in which the Model names its level and the
    // list names its current item, so the two can be compared directly.
    QString path(const QString &relative) const { return m_fixture->home.path(relative); }

    // Returns the first row with that name on the level now listed, or null. The rows change with
    // the level, so callers look again after each move and do not keep the pointer.
    static SpaceRow *rowNamed(const SpacePane &pane, const QString &name)
    {
        for (SpaceRow *row : pane.list()->rows()) {
            if (row->item().name == name)
                return row;
        }
        return nullptr;
    }

    // Focus and shortcuts need an active window, which the window system grants some time after
    // the request. False means it did not happen in time, and the caller has to stop there.
    [[nodiscard]] static bool showActive(SpacePane &pane)
    {
        pane.resize(900, 800);
        pane.show();
        pane.activateWindow();
        return QTest::qWaitForWindowActive(&pane);
    }

    std::unique_ptr<test::EnglishNumbers> m_numbers;
    // Declared after m_numbers, so it is also destroyed first if cleanup() has not already reset
    // both.
    std::unique_ptr<test::ModelFixture> m_fixture;
};

// Supplies main(), which creates the application and runs the slots. Because the class with
// Q_OBJECT is in a source file and not a header, the generated moc code has to be included after
// it.
QTEST_MAIN(PanelsTest)
#include "tst_panels.moc"
