// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;
class QWidget;

namespace kavo {

// Puts `content` into `area` so that whatever lies behind the area (the skin's background)
// shows through: no frame, and neither the viewport nor the content paints a background.
// QScrollArea::setWidget switches the content's background on, which is why pages use this
// instead of calling it themselves.
void setSeeThroughContent(QScrollArea *area, QWidget *content);

} // namespace kavo
