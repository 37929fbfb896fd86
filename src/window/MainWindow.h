// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QToolButton;

namespace kavo {

class MainView;
class Model;

// The main window, titled "Kavo": the main view, the appearance menu and "Scan again", and
// the keys Ctrl+, (Settings), Ctrl+Q (Quit), F5 and Ctrl+R (scan again).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Model &model, QWidget *parent = nullptr);

    // Builds the content again, in the current language and skin.
    void rebuild();

    MainView *view() const { return m_view; }
    QToolButton *appearanceButton() const { return m_appearance; }
    QToolButton *scanAgainButton() const { return m_scanAgain; }

signals:
    // "Settings…" (Ctrl+,) was chosen.
    void settingsRequested();
    // Ctrl+Q was pressed.
    void quitRequested();

private:
    void addShortcuts();
    void scanAgain();
    void buildToolbar();
    void updateScanAgain();
    void updateAppearanceIcon();

    Model &m_model;
    MainView *m_view = nullptr;
    QToolButton *m_appearance = nullptr;
    QToolButton *m_scanAgain = nullptr;
};

} // namespace kavo
