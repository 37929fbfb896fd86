// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QSystemTrayIcon;
class QWidget;

namespace kavo {

class MainWindow;
class MenuBarPanel;
class Model;

// The application: the one Model, the main window (at most one), the tray icon and its
// panel, the first-launch login item, the appearance, the one-time offer of Full Disk
// Access, and when to quit.
class KavoApp : public QObject {
    Q_OBJECT
public:
    explicit KavoApp(bool launchedAtLogin, QObject *parent = nullptr);
    ~KavoApp() override;

    Model &model() { return *m_model; }
    MainWindow *mainWindow() const;
    // The tray icon while "showMenuBar" is on, made whether or not a tray host runs yet.
    QSystemTrayIcon *trayIcon() const;

    // Opens the main window, or brings it forward.
    void openMainWindow();
    // What a click on the tray icon does: opens the panel, or closes it when open.
    void toggleTrayPanel();
    QWidget *trayPanel() const;
    // Opens the main window on the Settings pane.
    void showSettings();
    // Ends Kavo: measurements are asked to stop, and quitting() asks the entry point to end
    // the event loop.
    void quit();
    // Called a minute after a quiet start at login: with no tray host by then, nobody could
    // reach Kavo, so it ends once its quiet work (the daily update check) is done, rather
    // than opening a window the user did not ask for.
    void endIfTrayNeverCame();

    // Registers the login item on the very first launch; never again, even if it failed.
    static void setUpLoginItemOnce();

signals:
    // Kavo should end now. The entry point ends the event loop with QCoreApplication::exit(),
    // not quit(), which asks every window first and gives up if one refuses (a question on
    // screen); exit() ends nested loops too.
    void quitting();

private:
    // Shows the Full Disk Access sheet over the main window when it is wanted.
    void offerAccess();
    void setUpTray();
    void updateTrayIcon();
    MenuBarPanel *makeTrayPanel();
    void preferenceChanged(const QString &key);
    void quitUnlessReachable();
    void endWhenQuietWorkIsDone();

    std::unique_ptr<Model> m_model;
    QPointer<MainWindow> m_window;
    QSystemTrayIcon *m_tray = nullptr;
    QPointer<QWidget> m_panel;
};

} // namespace kavo
