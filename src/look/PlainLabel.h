// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace kavo {

// A label that never reads its text as markup. A QLabel left to guess renders anything that
// looks like HTML, so a file named "<img src=…>" would load a local picture and a feed's
// notes could restyle the window; Kavo shows names, notes and results only as typed.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace kavo
