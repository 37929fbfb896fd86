// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileGlyphButton.h"

#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>

namespace kavo {

// The button shows no text, so the tooltip also serves as its name for screen readers.
FileGlyphButton::FileGlyphButton(const QString &symbol, const QString &toolTip, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    // A mouse click does not take the focus, so the focus ring does not appear after one.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FileGlyphButton::setSide(int side)
{
    m_side = side;
    // The size policy is fixed, so the layout has to ask for the new sizeHint().
    updateGeometry();
    update();
}

QSize FileGlyphButton::sizeHint() const
{
    return {m_side, m_side};
}

void FileGlyphButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outlines. At side 24 the area is 22 wide and the radius 11, a
    // full circle; the checked shape uses 9.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = area.height() / 2;
    // Checked wins over hovered, so a chosen segment keeps its look under the pointer.
    if (isChecked()) {
        painter.setPen(QPen(withOpacity(primaryText(), 0.08), 1));
        painter.setBrush(isDark() ? withOpacity(primaryText(), 0.16) : QColor(Qt::white));
        painter.drawRoundedRect(area, radius - 2, radius - 2);
    } else if (isEnabled() && (m_hovered || isDown())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(primaryText(), isDown() ? 0.14 : 0.08));
        painter.drawRoundedRect(area, radius, radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(focusRing(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, radius, radius);
    }
    QColor ink = isChecked() || m_hovered || hasFocus() ? primaryText() : secondaryText();
    if (!isEnabled())
        ink = withOpacity(ink, 0.4);
    // At side 24 the symbol is 14.4 wide and starts at 12 - 7.2 = 4.8.
    const qreal glyph = m_side * 0.6;
    const QRectF frame(area.center().x() - glyph / 2, area.center().y() - glyph / 2, glyph, glyph);
    paintSymbol(painter, frame, m_symbol, ink);
}

void FileGlyphButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // The backdrop depends on m_hovered, so each change needs a repaint.
    update();
    QAbstractButton::enterEvent(event);
}

void FileGlyphButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kavo
