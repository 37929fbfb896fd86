// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace kavo {

// A small indeterminate activity indicator: a wheel of spokes whose brightest spoke steps
// round once a second. It ticks only while it is on screen.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr);

    // The colour of the spokes; an invalid colour means the palette's text colour.
    void setColor(const QColor &color);
    QSize sizeHint() const override;

    // The wheel moves on by one spoke per step, round once a second.
    static constexpr int steps = 8;
    static constexpr int stepMs = 1000 / steps;

    // Draws the wheel in `rect` at `turn` (0..1 of a revolution).
    static void paint(QPainter &painter, const QRectF &rect, const QColor &color, qreal turn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QTimer m_ticker;
    int m_step = 0;
};

} // namespace kavo
