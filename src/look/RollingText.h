// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QVariantAnimation>

class QPainter;
class QWidget;

namespace kavo {

// A line of text that rolls when it changes, as an odometer does: the part that stays the
// same ("Clean 1." of "Clean 1.2 GB" → "Clean 1.8 GB") stands still, the old rest slides up
// and fades while the new rest comes in from below. Widgets hand it the text they are about
// to paint; it repaints its owner while it rolls.
class RollingText {
public:
    explicit RollingText(QWidget *owner);

    // The text about to be painted. A change starts a roll, except for the very first text
    // and when the desktop asks for reduced motion.
    void notice(const QString &text);
    bool isRolling() const { return m_roll.state() == QAbstractAnimation::Running; }

    // Paints the current text in `area` with the painter's font.
    void paint(QPainter &painter, const QRectF &area, Qt::Alignment alignment, const QColor &colour) const;

private:
    QString m_shown;
    QString m_previous;
    QVariantAnimation m_roll;
};

} // namespace kavo
