// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MiddleElidedLabel.h"

namespace kavo {

// Keeps the full text apart from the shortened one on show and cuts it afresh at each resize; the
// Ignored policy lets layouts narrow the label below its text's width.
MiddleElidedLabel::MiddleElidedLabel(QWidget *parent) : SecondaryLabel({}, parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MiddleElidedLabel::setFullText(const QString &text)
{
    m_full = text;
    elide();
}

void MiddleElidedLabel::resizeEvent(QResizeEvent *event)
{
    SecondaryLabel::resizeEvent(event);
    elide();
}

void MiddleElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, qMax(width(), 1)));
}

} // namespace kavo
