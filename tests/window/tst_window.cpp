// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: sidebar badges and selection, the toolbar, rebuilding in a new language.
#include "core/Format.h"
#include "look/Theme.h"
#include "support/ModelFixture.h"
#include "window/MainView.h"
#include "window/MainWindow.h"
#include "window/Sidebar.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

using namespace kavo;
using namespace Qt::StringLiterals;

// Drives a real main window over a fixture's model and checks both directions between them: model
// changes must reach the sidebar and toolbar, and clicks or selections must reach the model. Each
// test function gets its own fixture and window, built before it and torn down after it.
// Preferences and the application palette are reached through static calls rather than through the
// window, so the appearance and language tests change state outside it.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::ModelFixture>();
        m_fixture->startSettled();
        // The window is built on a reference to the fixture's model, so the fixture has to exist
        // and be settled first.
        m_window = std::make_unique<MainWindow>(*m_fixture->model);
        m_window->show();
    }
    void cleanup()
    {
        // Reverse order of init(): the window goes while the model it refers to is still alive.
        m_window.reset();
        m_fixture.reset();
    }

    void badgesShowOnlyPositiveSizes()
    {
        Model &model = *m_fixture->model;
        Sidebar *sidebar = m_window->view()->sidebar();
        model.setSizes({});
        model.setAdv({});
        QVERIFY(!sidebar->badge(Pane::cache) && !sidebar->badge(Pane::trash) && !sidebar->badge(Pane::leftovers));
        model.setSizes({{u"npm"_s, 1'500'000'000}});
        // Zero bytes must look the same as no figure at all: an empty optional, not a badge
        // reading zero.
        model.setTrashBytes(0);
        QCOMPARE(sidebar->badge(Pane::cache), std::optional<qint64>(1'500'000'000));
        QVERIFY(!sidebar->badge(Pane::trash));
        model.setTrashBytes(42'000'000);
        QCOMPARE(sidebar->itemFor(Pane::trash)->data(Qt::UserRole + 2).toString(), fmt(42'000'000));
        QVERIFY(!sidebar->badge(Pane::large));
    }

    void sidebarFollowsAndWritesThePane()
    {
        Model &model = *m_fixture->model;
        Sidebar *sidebar = m_window->view()->sidebar();
        model.setPane(Pane::map);
        QCOMPARE(sidebar->currentItem(), sidebar->itemFor(Pane::map));
        sidebar->setCurrentItem(sidebar->itemFor(Pane::history));
        QCOMPARE(model.pane(), Pane::history);
        // This row stands for no pane, so the model keeps history and the selection jumps back to
        // it; clearing the selection below ends the same way.
        sidebar->setCurrentItem(sidebar->item(0)); // the brand mark
        QCOMPARE(model.pane(), Pane::history);
        QCOMPARE(sidebar->currentItem(), sidebar->itemFor(Pane::history));
        sidebar->setCurrentItem(nullptr);
        QCOMPARE(sidebar->currentItem(), sidebar->itemFor(Pane::history));
    }

    void scanAgainWaitsForScansAndRemovals()
    {
        Model &model = *m_fixture->model;
        QToolButton *scanAgain = m_window->scanAgainButton();
        QVERIFY(scanAgain->isEnabled());
        model.setBusy(true);
        QVERIFY(!scanAgain->isEnabled());
        model.setBusy(false);
        // Starting away from home makes the jump to Pane::home after the click visible.
        model.setPane(Pane::cache);
        scanAgain->click();
        QCOMPARE(model.phase(), Phase::scanning);
        QCOMPARE(model.pane(), Pane::home);
        QVERIFY(!scanAgain->isEnabled());
        // Runs the event loop until the scan lets go of the button; the checks above need no such
        // wait because the click changes phase and pane at once.
        QTRY_VERIFY(scanAgain->isEnabled());
        KAVO_WAIT_SETTLED(model);
    }

    void darkChoiceIsStoredAndApplied()
    {
        QMenu *menu = m_window->appearanceButton()->menu();
        QAction *dark = nullptr;
        for (QAction *action : menu->actions()) {
            // Actions are matched by their stored value, so the test does not depend on the menu's
            // language.
            if (action->data().toString() == u"gelap"_s)
                dark = action;
        }
        QVERIFY(dark);
        dark->trigger();
        QCOMPARE(Prefs::text(Prefs::appearance), u"gelap"_s);
        QVERIFY(isDark());
        // Lightness runs from 0 to 255, so below 80 is clearly a dark window colour.
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 80);
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == u"terang"_s)
                action->trigger();
        }
        QVERIFY(!isDark());
    }

    void rebuildSpeaksTheNewLanguage()
    {
        Sidebar *before = m_window->view()->sidebar();
        QCOMPARE(before->itemFor(Pane::home)->text(), u"Home"_s);
        Prefs::set(Prefs::language, u"id"_s);
        m_window->rebuild();
        // The sidebar is fetched again, since the pointer taken before rebuild() may no longer be
        // valid.
        QCOMPARE(m_window->view()->sidebar()->itemFor(Pane::home)->text(), u"Beranda"_s);
        QCOMPARE(m_window->scanAgainButton()->text(), u"Scan ulang"_s);
    }

    // With the keyboard in the sidebar, its current entry shows it.
    void sidebarShowsTheKeyboard()
    {
        Sidebar *sidebar = m_window->view()->sidebar();
        // A widget gains keyboard focus only in an active window, and activating before the first
        // grab keeps that change out of the comparison.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const QImage plain = sidebar->grab().toImage();
        sidebar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(sidebar->hasFocus());
        QVERIFY(sidebar->grab().toImage() != plain);
    }

    void windowLimits()
    {
        QCOMPARE(m_window->windowTitle(), u"Kavo"_s);
        QCOMPARE(m_window->minimumSize(), QSize(860, 600));
        QVERIFY(m_window->view()->sidebar()->width() >= 180 && m_window->view()->sidebar()->width() <= 260);
    }

private:
    std::unique_ptr<test::ModelFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
