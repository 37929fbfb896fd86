// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Phase.h"

#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kavo {

class Model;

// The Home page: the quick clean from dial to summary. Which of its four screens shows
// (idle, scanning, results, done) follows Model::phase alone; the view only reads the
// Model and calls its operations, and the only step it takes itself is "Done".
//
// Each screen is built afresh when its phase begins and fades in while the old one fades
// out. Every screen wires itself to the Model signals it shows, so its figures stay live.
// The screen's main button ("Scan Mac", Clean) is also the window's default action: Return
// presses it while the page is visible.
class HomeView : public QScrollArea {
    Q_OBJECT
public:
    explicit HomeView(Model &model, QWidget *parent = nullptr);

    // The screen on show, and the phase it was built for.
    QWidget *screen() const { return m_screen; }
    Phase shownPhase() const { return m_shownPhase; }
    // True while a change of screen is still fading.
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

private:
    void showPhase();
    void crossFade(QWidget *previous);
    void endFade();

    QWidget *buildIdle();
    QWidget *buildScanning();
    QWidget *buildResults();
    QWidget *buildDone();

    QWidget *dialOnArt(QWidget *parent);
    QLabel *criticalWarning(QWidget *parent);
    QLabel *lastCleanedLine(QWidget *parent);
    QWidget *restartLine(QWidget *parent);
    QWidget *resultSlot(QWidget *parent);
    QWidget *versionCaption(QWidget *parent);
    QWidget *scanningStatus(QWidget *parent);
    QWidget *liveList(QWidget *parent);
    QWidget *resultsHeader(QWidget *parent);
    QWidget *resultsList(QWidget *parent);
    QWidget *cleanRow(QWidget *parent);
    QWidget *trashPanel(QWidget *parent);
    // What the clean could not remove, and why; hidden when everything went.
    QWidget *failuresLine(QWidget *parent);
    QWidget *appDataPanel(QWidget *parent);

    Model &m_model;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_screen = nullptr;
    Phase m_shownPhase = Phase::idle;
    QPointer<QLabel> m_leaving;
    QVariantAnimation m_fade;
};

} // namespace kavo
