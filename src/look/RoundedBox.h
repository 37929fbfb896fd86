// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace kavo {

// A rounded box behind lists and notices, painted with a fill read at paint time so that it
// follows the appearance. Without a fill it stands in for the translucent regular material.
class RoundedBox : public QWidget {
public:
    explicit RoundedBox(qreal radius, QWidget *parent, std::function<QColor()> fill = {});

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_radius;
    std::function<QColor()> m_fill;
};

// The hairline between the rows of a rounded box, starting `indent` from the left: under
// the rows' titles, past their icons.
class RowDivider : public QWidget {
public:
    explicit RowDivider(QWidget *parent, int indent = 52);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_indent;
};

} // namespace kavo
