// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RollingLabel.h"

#include <QPainter>

namespace kavo {

RollingLabel::RollingLabel(QWidget *parent) : QLabel(parent), m_text(this)
{
    setTextFormat(Qt::PlainText);
}

// QLabel announces no text change, so the roll starts when a new text is first painted.
void RollingLabel::paintEvent(QPaintEvent *)
{
    m_text.notice(text());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    m_text.paint(painter, contentsRect(), alignment(), colour);
}

} // namespace kavo
