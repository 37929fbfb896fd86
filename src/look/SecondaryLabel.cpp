// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SecondaryLabel.h"

#include "look/Theme.h"

namespace kavo {

SecondaryLabel::SecondaryLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SecondaryLabel::recolour);
    recolour();
}

void SecondaryLabel::recolour()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, secondaryText());
    colours.setColor(QPalette::Text, secondaryText());
    setPalette(colours);
}

} // namespace kavo
