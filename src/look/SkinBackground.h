// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/Skin.h"

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

namespace kavo {

// The main window's backdrop: the current skin's soft 3 × 3 mesh, whose centre point
// drifts slowly back and forth ("breathes") while the window is on screen. With reduced
// motion it stays at rest at (0.44, 0.56).
//
// The mesh is rendered into an image only when its centre moves or the widget is resized,
// never while painting, so the drift stays cheap.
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
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadColours();
    // Stops the drift at rest when the desktop asks for less motion while it runs.
    void restIfMotionReduced();
    void setCentreShift(double shift);
    void renderMesh();
    void reverseBreath();

    std::array<QColor, 9> m_colours{};
    double m_centreShift = restShift;
    QImage m_mesh;
    QVariantAnimation m_breath;
};

} // namespace kavo
