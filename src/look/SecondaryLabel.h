// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/PlainLabel.h"

namespace kavo {

// A label in the secondary text colour of the appearance in use, kept right when the
// appearance switches (a palette set on one widget no longer follows the application's).
class SecondaryLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit SecondaryLabel(const QString &text = {}, QWidget *parent = nullptr);
};

// Gives any label the secondary text colour and keeps it right across appearance changes.
void keepSecondaryColour(QLabel *label);

} // namespace kavo
