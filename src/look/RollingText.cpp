// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RollingText.h"

#include "look/Theme.h"

#include <QPainter>
#include <QWidget>

namespace kavo {

namespace {

// Keeps the current and the previous text and blends from one to the other while a single
// animation runs from 0 to 1. The owner calls notice and then paint from its paint event; each
// animation step asks the owner to update, which brings it back to both. Once the roll ends, paint
// draws the current text alone.
constexpr int rollMs = 320;

} // namespace

RollingText::RollingText(QWidget *owner)
{
    m_roll.setStartValue(0.0);
    m_roll.setEndValue(1.0);
    m_roll.setDuration(rollMs);
    m_roll.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&m_roll, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
}

void RollingText::notice(const QString &text)
{
    if (text == m_shown)
        return;
    m_previous = std::exchange(m_shown, text);
    if (reducedMotion() || m_previous.isEmpty())
        return;
    // Starting an animation that already runs does nothing, so it is stopped first; a change in
    // mid-roll then begins again from 0.
    m_roll.stop();
    m_roll.start();
}

void RollingText::paint(QPainter &painter, const QRectF &area, Qt::Alignment alignment, const QColor &colour) const
{
    if (!isRolling()) {
        painter.setPen(colour);
        painter.drawText(area, alignment, m_shown);
        return;
    }
    // Counts the leading characters both texts share: "95%" to "97%" gives 1, so "9" stands still
    // while "5%" leaves and "7%" arrives.
    qsizetype same = 0;
    while (same < m_shown.size() && same < m_previous.size() && m_shown[same] == m_previous[same])
        ++same;
    // The pieces are laid out from where the whole new text starts, however it is aligned.
    const QFontMetricsF metrics(painter.font());
    const qreal width = metrics.horizontalAdvance(m_shown);
    qreal left = area.left();
    if (alignment & Qt::AlignRight)
        left = area.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = area.center().x() - width / 2;
    const Qt::Alignment leading = Qt::AlignLeft | (alignment & Qt::AlignVertical_Mask);
    const QString still = m_shown.left(same);
    const QRectF head(left, area.top(), area.right() - left, area.height());
    const QRectF rest = head.adjusted(metrics.horizontalAdvance(still), 0, 0, 0);
    const qreal progress = m_roll.currentValue().toReal();
    // In an area 20 high the travel is 14: at progress 0.25 the old rest is 3.5 up at 0.75
    // opacity, the new one 10.5 down at 0.25.
    const qreal travel = area.height() * 0.7;

    painter.save();
    painter.setPen(colour);
    painter.drawText(head, leading, still);
    painter.setPen(withOpacity(colour, 1 - progress));
    painter.drawText(rest.translated(0, -travel * progress), leading, m_previous.mid(same));
    painter.setPen(withOpacity(colour, progress));
    painter.drawText(rest.translated(0, travel * (1 - progress)), leading, m_shown.mid(same));
    painter.restore();
}

} // namespace kavo
