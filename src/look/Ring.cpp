// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Ring.h"

#include "look/Skin.h"
#include "look/Spring.h"
#include "look/Theme.h"

#include <QConicalGradient>
#include <QPainter>
#include <QTimer>

namespace kavo {

namespace {
constexpr int sweepDelayMs = 150;
constexpr int fullCircle = 360 * 16; // QPainter's arcs count sixteenths of a degree
constexpr int top = 90 * 16;
} // namespace

Ring::Ring(QWidget *parent)
    : QWidget(parent)
    , m_value(new Spring(0.6, 0.85, this))
    , m_sweep(new Spring(1.1, 0.8, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_value, &Spring::valueChanged, this, [this] { update(); });
    connect(m_sweep, &Spring::valueChanged, this, [this] { update(); });
}

void Ring::setFraction(double fraction)
{
    m_fraction = qBound(0.0, fraction, 1.0);
    // Before the ring is first on screen its entrance sweep does the animating.
    if (m_sweepStarted)
        m_value->setTarget(m_fraction);
    else
        m_value->jumpTo(m_fraction);
}

void Ring::setLow(bool low)
{
    m_low = low;
    update();
}

void Ring::setLineWidth(qreal width)
{
    m_lineWidth = width;
    updateGeometry();
    update();
}

double Ring::shownFraction() const
{
    // The sweep may overshoot a little on its way in; the arc never runs past a full turn.
    return qBound(0.0, m_value->value() * m_sweep->value(), 1.0);
}

QSize Ring::sizeHint() const
{
    return QSize(120, 120);
}

QSize Ring::minimumSizeHint() const
{
    const int side = qCeil(m_lineWidth * 3);
    return QSize(side, side);
}

void Ring::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_sweepStarted)
        return;
    m_sweepStarted = true;
    if (reducedMotion())
        m_sweep->jumpTo(1);
    else
        QTimer::singleShot(sweepDelayMs, this, &Ring::sweepIn);
}

void Ring::sweepIn()
{
    m_sweep->setTarget(1);
}

// The stroke is centred on the circle, so the circle keeps half a line inside the widget.
QRectF Ring::circleRect() const
{
    const qreal side = qMin(width(), height()) - m_lineWidth;
    const QPointF centre = QRectF(rect()).center();
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void Ring::paintArc(QPainter &painter, const QRectF &circle, double shown)
{
    QPen pen(Qt::NoBrush, m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    if (m_low) {
        pen.setColor(systemRed());
    } else {
        // Starting at the top: the colour there is the first ring colour both where the
        // arc starts and where a full circle ends, so the circle closes without a seam.
        const auto [first, second] = ring(currentSkin());
        QConicalGradient gradient(circle.center(), 90);
        gradient.setColorAt(0, first);
        gradient.setColorAt(0.5, second);
        gradient.setColorAt(1, first);
        pen.setBrush(gradient);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (shown >= 1)
        painter.drawEllipse(circle);
    else
        painter.drawArc(circle, top, -qRound(shown * fullCircle)); // negative: clockwise
}

void Ring::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    painter.setPen(QPen(quaternary(), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    const double shown = shownFraction();
    if (shown > 0)
        paintArc(painter, circle, shown);
}

} // namespace kavo
