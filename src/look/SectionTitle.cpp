// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SectionTitle.h"

#include "look/Theme.h"

namespace kavo {

// Sets up a heading once, at construction; the accessible name is a copy that a later setText
// leaves unchanged.
SectionTitle::SectionTitle(const QString &text, QWidget *parent)
    : PlainLabel(text, parent)
{
    setFont(textStyle(TextStyle::title3, QFont::DemiBold));
    setContentsMargins(0, 8, 0, 0);
    setAccessibleName(text);
}

} // namespace kavo
