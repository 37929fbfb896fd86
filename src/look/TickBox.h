// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace kavo {

// A rounded check box in the accent colour, the one tick of Kavo (Home's categories and
// the pages' rows). Qt's own follows the widget style, which on a bare desktop is a grey
// square that looks out of place next to the rest of Kavo. Disabled, it fades to half, and
// it shows the keyboard's focus with an accent ring.
class TickBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit TickBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};

} // namespace kavo
