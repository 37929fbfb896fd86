// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Avatar.h"

#include "look/Theme.h"

#include <QPainter>

namespace kavo {

namespace {

// Colours take hues in 0..1; a hue from a number that wrapped negative is the same angle
// counted the other way round.
QColor fromHue(double hue, double saturation, double value)
{
    // A remainder of -90 arrives as -0.25 and becomes 0.75. hue() stays above -1, so one added
    // turn is enough.
    if (hue < 0)
        hue += 1;
    return QColor::fromHsvF(float(hue), float(saturation), float(value));
}

} // namespace

Avatar::Avatar(const QString &initials, qreal size, QWidget *parent)
    : QWidget(parent)
    , m_initials(initials)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(initials);
}

void Avatar::setInitials(const QString &initials)
{
    m_initials = initials;
    setAccessibleName(initials);
    update();
}

void Avatar::setSize(qreal size)
{
    m_size = size;
    // sizeHint() follows m_size and the size policy is fixed, so the layout has to ask for the
    // hint again.
    updateGeometry();
    update();
}

double Avatar::hue(const QString &initials)
{
    // Unsigned arithmetic wraps by definition; the signed view is taken afterwards.
    quint64 number = 0;
    // For "WA" this is 87 * 31 + 65 = 2762, remainder 242, hue about 0.67. An empty string leaves
    // 0. Going through UCS-4 makes a surrogate pair count as one scalar.
    for (const char32_t scalar : initials.toUcs4())
        number = number * 31 + scalar;
    const qint64 remainder = static_cast<qint64>(number) % 360; // truncates toward zero
    return double(remainder) / 360.0;
}

QColor Avatar::textColor(const QString &initials)
{
    return fromHue(hue(initials), 0.45, 0.45);
}

QColor Avatar::fillColor(const QString &initials)
{
    return fromHue(hue(initials), 0.18, 0.95);
}

QSize Avatar::sizeHint() const
{
    // Rounded up, so a fractional size still fits the whole circle.
    const int side = qCeil(m_size);
    return {side, side};
}

void Avatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(QRectF(rect()).center() - QPointF(m_size / 2, m_size / 2), QSizeF(m_size, m_size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor(m_initials));
    painter.drawEllipse(frame);

    QFont font = this->font();
    // Letters are 12 pixels high at size 32; the minimum of 1 is there because setPixelSize()
    // needs a positive value.
    font.setPixelSize(qMax(1, qRound(m_size * 0.375)));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(textColor(m_initials));
    painter.drawText(frame, Qt::AlignCenter, m_initials);

    painter.setPen(QPen(quaternary(), 1));
    painter.setBrush(Qt::NoBrush);
    // A stroke straddles its path, so half a pixel of inset keeps the 1-wide outline inside the
    // filled circle.
    painter.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kavo
