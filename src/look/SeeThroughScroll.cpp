// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SeeThroughScroll.h"

#include <QScrollArea>

namespace kavo {

// Strips frame and backgrounds from a scroll area; the content's fill is cleared after setWidget,
// which would turn it on again.
void setSeeThroughContent(QScrollArea *area, QWidget *content)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace kavo
