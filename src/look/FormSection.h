// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kavo {

// One group of a settings form: an optional heading above a rounded box whose rows carry
// a label on the left and a control on the right, divided by hairlines.
class FormSection : public QWidget {
public:
    explicit FormSection(const QString &title, QWidget *parent = nullptr);

    // A row with `label` on the left and `control` on the right; returns the row, so it
    // can be hidden as a whole.
    QWidget *addRow(const QString &label, QWidget *control);
    // A row that `content` fills from edge to edge (inside the box's padding).
    QWidget *addFullRow(QWidget *content);

private:
    QWidget *startRow(QWidget *&body);

    QWidget *m_box = nullptr;
    QVBoxLayout *m_rows = nullptr;
};

} // namespace kavo
