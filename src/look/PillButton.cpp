// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/PillButton.h"

#include "look/Theme.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

namespace kavo {

namespace {
// Draws a push button as a capsule with a small dot before its title and sizes it to fit. Enter
// and leave events go through setHovered, which animates the outline's opacity; each step of that
// animation asks for a repaint, and painting reads the value back through outlineOpacity.
// Measuring and drawing share labelFont and these constants, so the title fits the size that
// sizeHint reports.
constexpr int paddingX = 12;
constexpr int paddingY = 5;
constexpr int spacing = 6;
constexpr qreal dot = 6;
constexpr qreal restOutline = 0.12;
constexpr qreal hoverOutline = 0.3;
constexpr int hoverMs = 120;
constexpr qreal pressedScale = 0.97;
} // namespace

PillButton::PillButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hover.setDuration(hoverMs);
    m_hover.setEasingCurve(QEasingCurve::OutCubic);
    m_hover.setStartValue(restOutline);
    m_hover.setEndValue(restOutline);
    connect(&m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PillButton::setProminent(bool prominent)
{
    m_prominent = prominent;
    // The prominent kind uses a heavier font, so the title's width, and with it the size hint, can
    // change.
    updateGeometry();
    update();
}

qreal PillButton::outlineOpacity() const
{
    if (!isEnabled())
        return restOutline;
    // A running fade wins over the hover flag, which already holds the state being faded to.
    if (m_hover.state() == QAbstractAnimation::Running)
        return m_hover.currentValue().toReal();
    return m_hovered ? hoverOutline : restOutline;
}

QFont PillButton::labelFont() const
{
    return textStyle(TextStyle::callout, m_prominent ? QFont::Medium : QFont::Normal);
}

QSize PillButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const qreal width = dot + spacing + metrics.horizontalAdvance(text());
    // Rounded up so that no fraction is cut: a title 40.3 wide makes 52.3 with dot and gap, then
    // 53 + 24 = 77.
    return QSize(qCeil(width) + 2 * paddingX, qCeil(metrics.height()) + 2 * paddingY);
}

QSize PillButton::minimumSizeHint() const
{
    return sizeHint();
}

void PillButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    // Read before the flag changes and the animation stops, since outlineOpacity depends on both.
    // A pointer that leaves when the outline has reached 0.2 thus fades from 0.2 to 0.12 without a
    // jump.
    const qreal from = outlineOpacity();
    m_hovered = hovered;
    m_hover.stop();
    if (reducedMotion()) {
        update();
        return;
    }
    m_hover.setStartValue(from);
    m_hover.setEndValue(hovered ? hoverOutline : restOutline);
    m_hover.start();
}

void PillButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    setHovered(true);
}

void PillButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    setHovered(false);
}

void PillButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void PillButton::paintCapsule(QPainter &painter, const QRectF &area)
{
    const qreal radius = area.height() / 2;
    painter.setBrush(m_prominent ? withOpacity(primaryText(), 0.08) : controlBackground());
    // Keyboard focus takes over the outline: there is no room outside the capsule.
    const QPen outline = m_focusRing ? QPen(withOpacity(accent(), 0.85), 1.5)
                                    : QPen(withOpacity(primaryText(), outlineOpacity()), 1);
    painter.setPen(outline);
    painter.drawRoundedRect(area, radius, radius);
}

void PillButton::paintLabel(QPainter &painter, const QRectF &area)
{
    const QRectF content = area.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const QRectF dotRect(content.left(), content.center().y() - dot / 2, dot, dot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_prominent ? primaryText() : withOpacity(secondaryText(), 0.6));
    painter.drawEllipse(dotRect);

    painter.setFont(labelFont());
    painter.setPen(isEnabled() ? primaryText() : secondaryText());
    const QRectF textRect = content.adjusted(dot + spacing, 0, 0, 0);
    // The painted area is one pixel narrower than the widget, and the extra 1 makes up for it: at
    // a width of 77, a 40.3 title gets 77 - 1 - 24 - 12 = 40 and would otherwise be elided.
    const QString line = QFontMetricsF(labelFont()).elidedText(text(), Qt::ElideRight, textRect.width() + 1);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
}

void PillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    // Half a pixel in on each side keeps the 1-wide outline on whole pixels and inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isDown()) {
        // Scaling works from the origin, so the centre is moved there and back to shrink the
        // button evenly.
        painter.translate(area.center());
        painter.scale(pressedScale, pressedScale);
        painter.translate(-area.center());
    }
    paintCapsule(painter, area);
    paintLabel(painter, area);
}

// Only keyboard users need to see where focus is; a click already says it.
void PillButton::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    m_focusRing = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void PillButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    m_focusRing = false;
    update();
}

} // namespace kavo
