// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RoundedBox.h"

#include "look/Theme.h"

#include <QPainter>

namespace kavo {

// Paints a rounded background box and the one-pixel divider for its rows, both with colours worked
// out on each paint; the box calls its fill function then, so whatever that captures must outlive
// the box.
RoundedBox::RoundedBox(qreal radius, QWidget *parent, std::function<QColor()> fill)
    : QWidget(parent), m_radius(radius), m_fill(std::move(fill))
{
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool material = !m_fill;
    painter.setPen(material ? QPen(withOpacity(primaryText(), 0.07), 1) : Qt::NoPen);
    // The fill is called only when there is one, as calling an empty std::function throws.
    painter.setBrush(material ? (isDark() ? QColor(44, 44, 48, 165) : QColor(255, 255, 255, 170)) : m_fill());
    painter.drawRoundedRect(rect().toRectF().adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

RowDivider::RowDivider(QWidget *parent, int indent) : QWidget(parent), m_indent(indent)
{
    setFixedHeight(1);
}

void RowDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(QRect(m_indent, 0, width() - m_indent, 1), withOpacity(primaryText(), 0.1));
}

} // namespace kavo
