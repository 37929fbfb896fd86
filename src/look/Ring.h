// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kavo {

class Spring;

// A progress ring: a faint full-circle track with an arc over it that starts at the top
// and runs clockwise. The arc is painted with the skin's two ring colours as a closed
// angular gradient, or plain red when `low` says something is running out.
//
// Changes of the fraction glide with a spring; the first time the ring comes on screen
// the arc sweeps in from zero after a short pause.
class Ring : public QWidget {
    Q_OBJECT
public:
    explicit Ring(QWidget *parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    void setLow(bool low);
    bool isLow() const { return m_low; }
    void setLineWidth(qreal width);
    qreal lineWidth() const { return m_lineWidth; }

    // How much of the circle the arc covers right now, mid-animation included.
    double shownFraction() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void sweepIn();
    QRectF circleRect() const;
    void paintArc(QPainter &painter, const QRectF &circle, double shown);

    double m_fraction = 0;
    bool m_low = false;
    qreal m_lineWidth = 12;
    bool m_sweepStarted = false;
    Spring *m_value;
    Spring *m_sweep;
};

} // namespace kavo
