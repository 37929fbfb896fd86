// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Toggle.h"

#include "look/Theme.h"

#include <QPainter>

namespace kavo {

namespace {

// Paints an on/off switch by hand and animates its knob. The checked state of QAbstractButton
// decides what is shown; m_slide only supplies positions between the two ends while it runs. A
// toggle restarts the slide, each new value of it asks for a repaint, and paintEvent reads the
// running value or, at rest, the checked state. A theme change only needs a repaint, because the
// colours are fetched again on every paint.
constexpr QSize trackSize(38, 22);
constexpr int knobInset = 2;

} // namespace

Toggle::Toggle(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide.setDuration(160);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide.stop();
        // Without a slide, paintEvent falls back to isChecked(), so one repaint shows the final
        // state.
        if (reducedMotion() || !isVisible()) {
            update();
            return;
        }
        m_slide.setStartValue(on ? 0.0 : 1.0);
        m_slide.setEndValue(on ? 1.0 : 0.0);
        m_slide.start();
    });
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

QSize Toggle::sizeHint() const
{
    return trackSize + QSize(4, 4); // room for the focus ring
}

bool Toggle::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void Toggle::paintEvent(QPaintEvent *)
{
    // A state set back without a signal (a refused change) ends a slide towards the old one.
    if (m_slide.state() == QAbstractAnimation::Running && (m_slide.endValue().toReal() > 0.5) != isChecked())
        m_slide.stop();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal on = m_slide.state() == QAbstractAnimation::Running ? m_slide.currentValue().toReal()
                                                                       : (isChecked() ? 1.0 : 0.0);
    QRectF track{QPointF(0, 0), QSizeF(trackSize)};
    // At the hinted size of 42 x 26 the track starts at (2, 2), which leaves the margin on every
    // side.
    track.moveCenter(rect().toRectF().center());
    const qreal radius = track.height() / 2;

    const QColor off = withOpacity(primaryText(), isDark() ? 0.22 : 0.16);
    QColor fill = accent();
    // Each channel moves linearly from the off colour to the accent, and alpha ends at 1: an off
    // alpha of 0.16 is 0.58 halfway through.
    fill.setRgbF(off.redF() + (fill.redF() - off.redF()) * on, off.greenF() + (fill.greenF() - off.greenF()) * on,
                 off.blueF() + (fill.blueF() - off.blueF()) * on, off.alphaF() + (1 - off.alphaF()) * on);
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(accent(), 0.5), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }

    const qreal knob = track.height() - 2 * knobInset;
    // The knob is 22 - 4 = 18 wide, so it travels 38 - 4 - 18 = 16: its left edge goes from 2 to
    // 18 within the track and keeps the same inset at both ends.
    const qreal travel = track.width() - 2 * knobInset - knob;
    const QRectF knobRect(track.left() + knobInset + travel * on, track.top() + knobInset, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}

} // namespace kavo
