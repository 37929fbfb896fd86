// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/BouncingSymbol.h"

#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>
#include <cmath>

namespace kavo {

// Paints one symbol and runs a 480 ms animation from 0 to 1 when the widget is shown, unless
// reduced motion is on. Each step only requests a repaint; paintEvent() turns the current value
// into a size.
BouncingSymbol::BouncingSymbol(const QString &symbol, int side, QWidget *parent) : QWidget(parent), m_symbol(symbol)
{
    setFixedSize(side, side);
    m_bounce.setDuration(480);
    m_bounce.setStartValue(0.0);
    m_bounce.setEndValue(1.0);
    connect(&m_bounce, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BouncingSymbol::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!reducedMotion())
        m_bounce.start();
}

void BouncingSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_bounce.state() == QAbstractAnimation::Running ? m_bounce.currentValue().toReal() : 0;
    // The sine goes 0, 1, 0, so the glyph ends at the size it began. Dividing by 1.18 keeps the
    // peak inside the widget: with side 118 it rests at 100 and reaches 118 at t = 0.5.
    const qreal scale = (1 + 0.18 * std::sin(t * M_PI)) / 1.18;
    QRectF glyph(QPointF(), QSizeF(width(), height()) * scale);
    glyph.moveCenter(rect().toRectF().center());
    paintSymbol(painter, glyph, m_symbol, accent());
}

} // namespace kavo
