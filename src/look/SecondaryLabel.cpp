// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SecondaryLabel.h"

#include "look/Theme.h"

namespace kavo {

// Colours a label through its own palette, once at construction and again at each ThemeNotifier
// change.
SecondaryLabel::SecondaryLabel(const QString &text, QWidget *parent)
    : PlainLabel(text, parent)
{
    keepSecondaryColour(this);
}

void keepSecondaryColour(QLabel *label)
{
    const auto recolour = [label] {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, secondaryText());
        colours.setColor(QPalette::Text, secondaryText());
        label->setPalette(colours);
    };
    // With the label as context the connection ends when it is destroyed, so the captured pointer
    // is not used afterwards.
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, label, recolour);
    recolour();
}

} // namespace kavo
