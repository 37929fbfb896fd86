// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace kavo {

// An on/off switch: a rounded track in the accent colour when on, with a knob that slides
// across. It is a checkable button, so `toggled` reports every change, by click, Space or
// setChecked.
class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit Toggle(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QVariantAnimation m_slide;
};

} // namespace kavo
