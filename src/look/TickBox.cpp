// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/TickBox.h"

#include "look/Theme.h"

#include <QEvent>
#include <QPainter>

namespace kavo {

namespace {

// Draws a check box of fixed size by hand. The base button keeps the checked, pressed and focus
// states, and painting reads them along with the theme's current colours, so a new appearance
// needs only a repaint.
constexpr int side = 18;
constexpr qreal radius = 4.5;

} // namespace

TickBox::TickBox(QWidget *parent)
    : QAbstractButton(parent)
{
    // Without this a click would not toggle the button.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
}

QSize TickBox::sizeHint() const
{
    return {side, side};
}

void TickBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}

void TickBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    // The inset leaves a 15 × 15 box in the 18-pixel widget, with room around it for the focus
    // ring.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? accent().darker(115) : accent());
        painter.drawRoundedRect(box, radius, radius);
        painter.setPen(QPen(textOn(accent()), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF o = box.topLeft();
        const qreal s = box.width();
        // The tick's corners are fractions of the box, so it scales along: the first lies at 3.75,
        // 7.8 from the box's corner.
        painter.drawPolyline(QPolygonF{o + QPointF(s * 0.25, s * 0.52), o + QPointF(s * 0.43, s * 0.7),
                                       o + QPointF(s * 0.76, s * 0.32)});
    } else {
        painter.setPen(QPen(withOpacity(primaryText(), isDown() ? 0.45 : 0.28), 1.2));
        painter.setBrush(controlBackground());
        painter.drawRoundedRect(box, radius, radius);
    }
    if (hasFocus()) {
        // Undoes any fading set above, so the ring's strength comes from its own colour alone.
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(accent(), 0.6), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
}

} // namespace kavo
