// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/PlainLabel.h"

namespace kavo {

// The heading over a group of rows: title-3 text, semibold, with a little air above.
class SectionTitle : public PlainLabel {
    Q_OBJECT
public:
    explicit SectionTitle(const QString &text, QWidget *parent = nullptr);
};

} // namespace kavo
