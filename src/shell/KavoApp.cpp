// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KavoApp.h"

#include "core/Prefs.h"
#include "core/PrefsNotifier.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "shell/AccessSheet.h"
#include "shell/DialogPrompt.h"
#include "shell/MenuBarPanel.h"
#include "update/Updater.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int trayIconSize = 22;
constexpr int trayGraceMs = 60'000;

// Tray hosts do not say what their panel looks like. The top bars and panels of these
// desktops are dark in either appearance as they come; the others (KDE's among them) follow
// the desktop's light or dark scheme. Kavo's own choice of appearance never matters here.
QColor panelInk()
{
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower();
    bool alwaysDark = false;
    for (const char *darkPanel : {"gnome", "unity", "ubuntu", "cinnamon", "xfce", "budgie", "pantheon", "lxqt"})
        alwaysDark = alwaysDark || desktop.contains(darkPanel);
    const bool dark = alwaysDark || Platform::current().colorScheme() == ColorScheme::dark;
    return dark ? QColor(0xF6, 0xF5, 0xF4) : QColor(0x24, 0x1F, 0x31);
}

} // namespace

KavoApp::KavoApp(bool launchedAtLogin, QObject *parent)
    : QObject(parent), m_model(std::make_unique<Model>(std::make_unique<DialogPrompt>()))
{
    applyAppearance(Prefs::text(Prefs::appearance, u"sistem"_s));
    followDesktopLook(this);
    connect(&PrefsNotifier::instance(), &PrefsNotifier::changed, this, &KavoApp::preferenceChanged);
    setUpTray();
    QApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QApplication::lastWindowClosed, this, &KavoApp::quitUnlessReachable);
    connect(qApp, &QCoreApplication::aboutToQuit, m_model.get(), &Model::stopWork);
    // A launch at login with the tray on starts quietly; any other launch opens the window.
    // The tray host is not asked: at login it often starts after Kavo.
    const bool quietStart = launchedAtLogin && Prefs::flag(Prefs::showMenuBar, true);
    if (quietStart)
        QTimer::singleShot(trayGraceMs, this, &KavoApp::endIfTrayNeverCame);
    else
        openMainWindow();
}

KavoApp::~KavoApp()
{
    delete m_window;
    delete m_panel;
}

MainWindow *KavoApp::mainWindow() const
{
    return m_window;
}

void KavoApp::setUpLoginItemOnce()
{
    if (Prefs::flag(Prefs::didSetupLogin))
        return;
    Platform::current().setLoginItemEnabled(true); // a failure is shown by Settings' toggle
    Prefs::set(Prefs::didSetupLogin, true);
}

void KavoApp::openMainWindow()
{
    if (!m_window) {
        m_window = new MainWindow(*m_model);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_window, &MainWindow::settingsRequested, this, &KavoApp::showSettings);
        connect(m_window, &MainWindow::quitRequested, this, &KavoApp::quit, Qt::QueuedConnection);
        // Once the window is on screen, so the sheet has somewhere to sit.
        QMetaObject::invokeMethod(this, &KavoApp::offerAccess, Qt::QueuedConnection);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KavoApp::offerAccess()
{
    if (!m_window)
        return;
    AccessSheet::askWhetherToOffer(m_model->viewJobs(), m_window, [this](bool offer) {
        if (!offer || !m_window)
            return;
        auto *sheet = new AccessSheet(*m_model, m_window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
    });
}

void KavoApp::showSettings()
{
    openMainWindow();
    m_model->showSettingsPage();
}

QSystemTrayIcon *KavoApp::trayIcon() const
{
    return m_tray;
}

// The icon is made and shown whether or not a tray host is running: Qt hands it over as
// soon as one appears, so a login start that races the panel still ends in the tray.
void KavoApp::setUpTray()
{
    if (!Prefs::flag(Prefs::showMenuBar, true)) {
        delete m_tray;
        m_tray = nullptr;
        return;
    }
    if (m_tray)
        return;
    m_tray = new QSystemTrayIcon(this);
    m_tray->setToolTip(u"Kavo"_s);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            toggleTrayPanel();
    });
    connect(m_model.get(), &Model::busyChanged, this, &KavoApp::updateTrayIcon);
    connect(m_model.get(), &Model::scanningSpaceChanged, this, &KavoApp::updateTrayIcon);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &KavoApp::updateTrayIcon);
    updateTrayIcon();
    m_tray->show();
}

void KavoApp::updateTrayIcon()
{
    if (!m_tray)
        return;
    const QString symbol = m_model->busy()           ? u"sparkles.rectangle.stack"_s
                           : m_model->scanningSpace() ? u"magnifyingglass"_s
                                                      : u"sparkles"_s;
    m_tray->setIcon(symbolIcon(symbol, panelInk(), trayIconSize));
}

QWidget *KavoApp::trayPanel() const
{
    return m_panel;
}

// A popup on Wayland must hang off a window of ours (a parentless one never shows, or never
// closes), so the panel is the main window's popup while that is open. With the window
// closed, Wayland gets a frameless window of its own instead, which closes on Escape or
// when it loses focus; X11 takes a parentless popup.
MenuBarPanel *KavoApp::makeTrayPanel()
{
    QWidget *anchor = m_window && m_window->isVisible() ? m_window.data() : nullptr;
    auto *panel = new MenuBarPanel(*m_model, anchor);
    if (!anchor && QGuiApplication::platformName().startsWith(u"wayland"_s))
        panel->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAttribute(Qt::WA_QuitOnClose, false); // closing the panel never ends Kavo
    connect(panel, &MenuBarPanel::openWindowRequested, this, &KavoApp::openMainWindow);
    connect(panel, &MenuBarPanel::quitRequested, this, &KavoApp::quit, Qt::QueuedConnection);
    return panel;
}

// Tray hosts do not report where their icon is, so the panel opens at the pointer, kept
// inside the screen's free area. It keeps nothing between openings and is made anew each
// time, for the window it may hang off.
void KavoApp::toggleTrayPanel()
{
    if (m_panel && m_panel->isVisible()) {
        m_panel->close();
        return;
    }
    delete m_panel;
    m_panel = makeTrayPanel();
    m_panel->adjustSize();
    const QPoint pointer = QCursor::pos();
    const QScreen *screen = QApplication::screenAt(pointer);
    const QRect area = screen ? screen->availableGeometry() : QRect(pointer, m_panel->size());
    QRect frame(pointer - QPoint(m_panel->width() / 2, 0), m_panel->size());
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height()));
    m_panel->move(frame.topLeft());
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

// The appearance is not handled here: the two controls that change it (the toolbar menu and
// Settings) apply it themselves, once.
void KavoApp::preferenceChanged(const QString &key)
{
    if (key == QLatin1StringView(Prefs::language) || key == QLatin1StringView(Prefs::skin)) {
        applyAppearance(); // the palette's highlight is the skin's accent
        if (m_window)
            m_window->rebuild();
        delete m_panel; // rebuilt in the new language and skin when next opened
    } else if (key == QLatin1StringView(Prefs::showMenuBar)) {
        setUpTray();
    }
}

// Closing the window leaves Kavo in the tray while the tray is on and shown by a host;
// otherwise (the user switched it off, or the desktop has no tray) it quits, so nothing
// runs unreachable.
void KavoApp::quitUnlessReachable()
{
    if (!m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        quit();
}

void KavoApp::quit()
{
    m_model->stopWork();
    emit quitting();
}

// The tray host is asked only now: at login it often starts after Kavo.
void KavoApp::endIfTrayNeverCame()
{
    if (m_window || (m_tray && QSystemTrayIcon::isSystemTrayAvailable()))
        return;
    endWhenQuietWorkIsDone();
}

void KavoApp::endWhenQuietWorkIsDone()
{
    if (m_window)
        return; // opened meanwhile (a second start asked for it): Kavo stays
    if (Updater::shared().checking()) {
        connect(&Updater::shared(), &Updater::checkingChanged, this, &KavoApp::endWhenQuietWorkIsDone,
                Qt::SingleShotConnection);
        return;
    }
    quit();
}

} // namespace kavo
