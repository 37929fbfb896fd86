// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/Skin.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kavo {

// The main window's backdrop: the current skin's soft 3 × 3 mesh, whose centre point
// drifts slowly back and forth ("breathes") while the window is on screen. With reduced
// motion it stays at rest at (0.44, 0.56).
//
// The mesh is rendered into an image once a second at most, and only when its centre
// moved far enough to show; a repaint follows only a new image. The drift is so slow that
// more frames would cost a repaint of every widget on top and show nothing. It stops while
// the window is hidden, minimised or not the active one, so an idle Kavo costs nothing.
class SkinBackground : public QWidget {
    Q_OBJECT
public:
    explicit SkinBackground(QWidget *parent = nullptr);

    // The centre's offset m: the centre point is (0.5 + m, 0.5 − m).
    double centreShift() const { return m_centreShift; }
    bool isBreathing() const;

    static constexpr double restShift = -0.06;
    static constexpr double breathShift = 0.08;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadColours();
    // Stops the drift at rest when the desktop asks for less motion while it runs.
    void restIfMotionReduced();
    void setCentreShift(double shift);
    void renderMesh();
    void step();
    // Breathes while the window can be seen and is in use; rests otherwise.
    void updateDrift();
    bool shouldBreathe() const;

    std::array<QColor, 9> m_colours{};
    double m_centreShift = restShift;
    QPixmap m_mesh; // at the widget's full size
    QTimer m_frames;
    QElapsedTimer m_clock;  // runs while breathing
    qint64 m_breathedMs = 0; // time breathed before the clock last started
    QPointer<QWidget> m_watchedWindow;
};

} // namespace kavo
