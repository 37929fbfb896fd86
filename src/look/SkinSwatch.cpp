// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SkinSwatch.h"

#include "look/Theme.h"

#include <QLinearGradient>
#include <QFocusEvent>
#include <QPainter>

namespace kavo {

namespace {
constexpr qreal outlineGap = 3;
constexpr qreal strongOutline = 2.5;
// Room for the thick outline, drawn half outside its circle.
constexpr int side = int(SkinSwatch::diameter + 2 * outlineGap + strongOutline + 1);
} // namespace

SkinSwatch::SkinSwatch(Skin skin, QWidget *parent)
    : QAbstractButton(parent)
    , m_skin(skin)
{
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(name(skin));
    setAccessibleName(name(skin));
}

QSize SkinSwatch::sizeHint() const
{
    return {side, side};
}

// The chosen skin gets the strong outline; keyboard focus borrows the accent so that it is
// never mistaken for the choice itself.
QPen SkinSwatch::outlinePen() const
{
    if (isChecked())
        return QPen(withOpacity(primaryText(), 0.9), strongOutline);
    if (m_focusRing)
        return QPen(withOpacity(accent(), 0.8), 1.5);
    return QPen(withOpacity(primaryText(), 0.12), 1.0);
}

void SkinSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));

    const auto [first, second] = ring(m_skin);
    QLinearGradient fill(circle.topLeft(), circle.bottomRight());
    fill.setColorAt(0, first);
    fill.setColorAt(1, second);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);

    painter.setPen(outlinePen());
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(-outlineGap, -outlineGap, outlineGap, outlineGap));
}

// Only keyboard users need to see where focus is; a click already says it.
void SkinSwatch::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    m_focusRing = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void SkinSwatch::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    m_focusRing = false;
    update();
}

} // namespace kavo
