// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/PlainLabel.h"

namespace kavo {

// Both constructors end in the second, which fixes the plain format before it sets any text.
PlainLabel::PlainLabel(QWidget *parent) : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

} // namespace kavo
