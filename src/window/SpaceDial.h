// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace kavo {

class Model;
class Ring;

// The disk dial of the Home screen, 200 × 200. At rest it is a Ring of the used space with
// the free space written inside. While scanning it shows the scan's progress instead: a
// faint track, an accent arc that grows from the top, and a short pale arc that circles
// endlessly so the dial looks alive even while the progress stands still.
//
// The endless circling starts when the dial is first shown; each screen has a dial of its
// own, so it starts afresh whenever the scanning screen appears.
class SpaceDial : public QWidget {
    Q_OBJECT
public:
    SpaceDial(Model &model, bool scanning, QWidget *parent = nullptr);

    bool isScanning() const { return m_scanning; }
    // Where the progress arc is heading (0..1) while scanning.
    double progress() const { return m_progress; }
    bool isSpinning() const { return m_spin; }
    QString bigText() const;
    QString smallText() const;

    QSize sizeHint() const override { return {side, side}; }

    static constexpr int side = 200;
    static constexpr qreal lineWidth = 14;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFace();
    void refresh();
    void fitFigure();
    void paintScanning(QPainter &painter);

    Model &m_model;
    bool m_scanning;
    bool m_spin = false;
    double m_progress = 0;
    Ring *m_ring = nullptr;
    QLabel *m_big = nullptr;
    QLabel *m_small = nullptr;
    QVariantAnimation m_shownProgress;
    QVariantAnimation m_rotation;
};

} // namespace kavo
