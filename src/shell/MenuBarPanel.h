// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QAbstractButton;
class QLabel;

namespace kavo {

class Model;
class PrimaryButton;
class RestartCard;
class Ring;

// The panel the tray icon opens: free space at a glance, the quick clean, a full scan, the
// restart suggestion when one is due, and the ways into the main window, Settings and Quit.
// A frameless popup 320 wide that keeps no state of its own: it follows the Model live.
//
// It cannot raise the main window itself, so it asks with openWindowRequested(); an action
// that lands on a particular pane sets Model::pane first, so the window opens on it.
class MenuBarPanel : public QFrame {
    Q_OBJECT
public:
    explicit MenuBarPanel(Model &model, QWidget *parent = nullptr);

    static constexpr int panelWidth = 320;

    PrimaryButton *cleanButton() const { return m_clean; }
    QAbstractButton *fullScanButton() const { return m_fullScan; }
    QAbstractButton *openButton() const { return m_open; }
    QAbstractButton *settingsButton() const { return m_settings; }
    QAbstractButton *quitButton() const { return m_quit; }
    RestartCard *restartCard() const { return m_restart; }
    QString freeText() const;
    // Empty while the Model has no result line.
    QString resultText() const;

signals:
    void openWindowRequested();
    void quitRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Shown as a window of its own rather than a popup (Wayland, with no window to hang
    // off), the panel still goes away as a popup does: on Escape and on a click elsewhere.
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLayout *diskRow();
    QLayout *footerRow();
    QAbstractButton *iconButton(const QString &symbol, const QString &tip);
    void fullScan();
    void openSettings();
    void updateDisk();
    void updateClean();
    void updateResult();
    void updateRestart();
    void recolour();
    void fitHeight();

    Model &m_model;
    Ring *m_ring = nullptr;
    QLabel *m_free = nullptr;
    QLabel *m_freeOf = nullptr;
    RestartCard *m_restart = nullptr;
    PrimaryButton *m_clean = nullptr;
    QLabel *m_result = nullptr;
    QAbstractButton *m_fullScan = nullptr;
    QWidget *m_divider = nullptr;
    QAbstractButton *m_open = nullptr;
    QAbstractButton *m_settings = nullptr;
    QAbstractButton *m_quit = nullptr;
};

} // namespace kavo
