// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Spinner.h"

#include <QPainter>
#include <QtMath>

namespace kavo {

namespace {
// Stepping spoke by spoke, as the system's own wheel does, reads as "busy" more calmly
// than a smooth spin.
constexpr int spokes = Spinner::steps;
} // namespace

Spinner::Spinner(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The wheel only changes when its lead spoke moves on, so it wakes no more than that.
    m_ticker.setInterval(stepMs);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize Spinner::sizeHint() const
{
    return {16, 16};
}

void Spinner::paint(QPainter &painter, const QRectF &rect, const QColor &color, qreal turn)
{
    const qreal side = qMin(rect.width(), rect.height());
    const int lead = int(turn * spokes) % spokes;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center());
    QPen pen(color, qMax(1.5, side * 0.11), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        const int behind = (lead - i + spokes) % spokes;
        QColor shade = color;
        shade.setAlphaF(color.alphaF() * (1.0 - 0.8 * behind / (spokes - 1)));
        pen.setColor(shade);
        painter.setPen(pen);
        const qreal angle = 2 * M_PI * i / spokes - M_PI / 2;
        const QPointF direction(qCos(angle), qSin(angle));
        painter.drawLine(direction * side * 0.24, direction * side * 0.44);
    }
    painter.restore();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    paint(painter, QRectF(rect()), color, qreal(m_step) / spokes);
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.stop();
}

} // namespace kavo
