// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/RollingText.h"

#include <QLabel>

namespace kavo {

// A one-line label for a figure that changes while it is watched (free space, a
// percentage): a new value rolls in the way an odometer turns. Everything else (font,
// colour through the palette, alignment, size) is the QLabel's.
class RollingLabel : public QLabel {
public:
    explicit RollingLabel(QWidget *parent = nullptr);

    bool isRolling() const { return m_text.isRolling(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RollingText m_text;
};

} // namespace kavo
