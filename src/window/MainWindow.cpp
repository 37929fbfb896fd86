// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include "core/Prefs.h"
#include "core/Text.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/ThemeNotifier.h"
#include "model/Model.h"
#include "window/MainView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Sets up the window's keys, toolbar and central view, and rebuilds the last two whenever asked;
// the constructor takes the same route through rebuild(). The chosen appearance is not held in the
// window: the menu writes it to Prefs, and the icon and check marks are read back from there.
// Scanning again goes through one gate, the enabled state of the toolbar button, which follows the
// Model's phase and busy state.
struct AppearanceChoice {
    const char *stored;
    const char *symbol;
};

// The menu lists the choices in this order. The first string of each pair is what Prefs stores, so
// changing one would leave saved settings without a match.
constexpr AppearanceChoice appearanceChoices[] = {
    {"sistem", "circle.lefthalf.filled"}, {"terang", "sun.max"}, {"gelap", "moon"}};

// Anything but the two known values, "sistem" included, gets the label for following the system.
QString choiceLabel(const QString &stored)
{
    if (stored == u"terang"_s)
        return kavo::tr(u"Terang"_s, u"Light"_s);
    if (stored == u"gelap"_s)
        return kavo::tr(u"Gelap"_s, u"Dark"_s);
    return kavo::tr(u"Ikuti sistem"_s, u"Match system"_s);
}

QString storedAppearance()
{
    return Prefs::text(Prefs::appearance, u"sistem"_s);
}

} // namespace

MainWindow::MainWindow(Model &model, QWidget *parent) : QMainWindow(parent), m_model(model)
{
    setWindowTitle(u"Kavo"_s);
    setObjectName(u"main"_s);
    setMinimumSize(860, 600);
    resize(1040, 700);
    setUnifiedTitleAndToolBarOnMac(true);
    addShortcuts();
    connect(&m_model, &Model::phaseChanged, this, &MainWindow::updateScanAgain);
    connect(&m_model, &Model::busyChanged, this, &MainWindow::updateScanAgain);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &MainWindow::updateAppearanceIcon);
    rebuild();
}

// The window's keys, whatever has the focus inside it.
void MainWindow::addShortcuts()
{
    const auto add = [this](const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        // Being a child of the window is not enough: a shortcut works only once its action is
        // added to a widget.
        addAction(action);
    };
    add({QKeySequence(u"Ctrl+,"_s)}, &MainWindow::settingsRequested);
    add({QKeySequence(u"Ctrl+Q"_s)}, &MainWindow::quitRequested);
    add({QKeySequence(Qt::Key_F5), QKeySequence(u"Ctrl+R"_s)}, &MainWindow::scanAgain);
}

void MainWindow::scanAgain()
{
    // The keys arrive here without touching the button, so its enabled state is tested to hold
    // them back during a scan or other work.
    if (m_scanAgain && m_scanAgain->isEnabled())
        m_model.startScan();
}

void MainWindow::rebuild()
{
    buildToolbar();
    // The old view goes with its texts and skin, but only once the event that asked for the
    // rebuild is over: that event may come from one of its own controls (the language picker).
    if (QWidget *old = takeCentralWidget()) {
        // Deletion waits for the event loop, so the old view is hidden now. On the first call
        // there is no central widget and this is skipped.
        old->hide();
        old->deleteLater();
    }
    // This replaces the pointer view() returns, so callers should ask for it again after a
    // rebuild.
    m_view = new MainView(m_model, this);
    setCentralWidget(m_view);
}

void MainWindow::buildToolbar()
{
    // The old buttons are children of the bar and go with it. Both button members are set again
    // below before the update calls read them.
    for (QToolBar *old : findChildren<QToolBar *>())
        delete old;
    auto *bar = addToolBar(u"Kavo"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    // QMainWindow offers to hide every toolbar from its context menu; this one holds the
    // only way to switch the appearance and scan again, so it always stays.
    bar->toggleViewAction()->setVisible(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // The spacer takes all the free width and so pushes the buttons to the far end.
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    m_appearance = new QToolButton(bar);
    m_appearance->setToolTip(kavo::tr(u"Mode terang atau gelap"_s, u"Light or dark mode"_s));
    m_appearance->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_appearance);
    menu->addSection(u"Mode"_s);
    // An action group is exclusive by default, so checking one choice unchecks the others.
    auto *group = new QActionGroup(menu);
    for (const AppearanceChoice &choice : appearanceChoices) {
        const QString stored = QString::fromLatin1(choice.stored);
        QAction *action = menu->addAction(choiceLabel(stored));
        // The symbol's name travels with the action, so that updateAppearanceIcon() can draw it
        // again in another ink.
        action->setProperty("symbol", QString::fromLatin1(choice.symbol));
        action->setCheckable(true);
        action->setChecked(stored == storedAppearance());
        action->setData(stored);
        group->addAction(action);
        // The choice is stored before it is applied, because updateAppearanceIcon() reads it from
        // Prefs. Listening to triggered rather than toggled keeps the setChecked() calls there
        // from coming back here.
        connect(action, &QAction::triggered, this, [stored] {
            Prefs::set(Prefs::appearance, stored);
            applyAppearance(stored);
        });
    }
    m_appearance->setMenu(menu);
    bar->addWidget(m_appearance);

    m_scanAgain = new QToolButton(bar);
    const QString scanAgain = kavo::tr(u"Scan ulang"_s, u"Scan again"_s);
    m_scanAgain->setText(scanAgain);
    m_scanAgain->setToolTip(scanAgain);
    m_scanAgain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_scanAgain, &QToolButton::clicked, this, &MainWindow::scanAgain);
    bar->addWidget(m_scanAgain);

    // These come last: the icon update needs both buttons and the filled menu. They also give the
    // new buttons their first icons and enabled state.
    updateAppearanceIcon();
    updateScanAgain();
}

void MainWindow::updateScanAgain()
{
    if (m_scanAgain)
        m_scanAgain->setEnabled(m_model.phase() != Phase::scanning && !m_model.busy());
}

void MainWindow::updateAppearanceIcon()
{
    if (!m_appearance)
        return;
    const QString stored = storedAppearance();
    // This symbol stands when the stored text matches no choice; "gelap", for example, replaces it
    // with "moon".
    QString symbol = u"circle.lefthalf.filled"_s;
    for (const AppearanceChoice &choice : appearanceChoices) {
        if (stored == QLatin1StringView(choice.stored))
            symbol = QString::fromLatin1(choice.symbol);
    }
    m_appearance->setIcon(symbolIcon(symbol, primaryText(), 18));
    // The menu's symbols are drawn again in the new ink, as the button's is.
    for (QAction *action : m_appearance->menu()->actions()) {
        action->setChecked(action->data().toString() == stored);
        // The section heading is also among the menu's actions but carries no symbol, so it is
        // passed over.
        if (const QString menuSymbol = action->property("symbol").toString(); !menuSymbol.isEmpty())
            action->setIcon(symbolIcon(menuSymbol, primaryText()));
    }
    m_scanAgain->setIcon(symbolIcon(u"arrow.clockwise"_s, primaryText(), 16));
}

} // namespace kavo
