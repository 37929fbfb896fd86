// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileNameLabel.h"

#include "look/Theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace kavo {

FileNameLabel::FileNameLabel(const QString &text, Tone tone, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tone(tone)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QString FileNameLabel::shownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideMiddle, width());
}

void FileNameLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize FileNameLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 1, fontMetrics().height()};
}

// Narrow enough to give way to the size column; the middle is what gets lost.
QSize FileNameLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(u"M…M"_s), fontMetrics().height()};
}

// Cut in the middle, the whole text is a tooltip away; escaped, so a name that looks like
// markup still shows as typed.
void FileNameLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool cut = shownText() != m_text;
    setToolTip(cut ? u"<p style='white-space:pre-wrap'>"_s + m_text.toHtmlEscaped() + u"</p>"_s : QString());
}

void FileNameLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor ink = m_tone == Tone::primary ? primaryText() : secondaryText();
    if (!isEnabled())
        ink = withOpacity(ink, 0.5);
    painter.setPen(ink);
    painter.drawText(rect(), int(m_alignment), shownText());
}

} // namespace kavo
