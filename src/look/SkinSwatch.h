// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/Skin.h"

#include <QAbstractButton>
#include <QPen>

namespace kavo {

// One round colour sample of the skin picker: the skin's ring colours as a diagonal
// gradient in a 28-point circle, ringed by a faint outline that turns strong when the
// swatch is the chosen one. Checkable, so assistive tools hear which one is selected.
class SkinSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SkinSwatch(Skin skin, QWidget *parent = nullptr);

    Skin skin() const { return m_skin; }
    QSize sizeHint() const override;

    static constexpr qreal diameter = 28;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPen outlinePen() const;

    Skin m_skin;
    bool m_focusRing = false;
};

} // namespace kavo
