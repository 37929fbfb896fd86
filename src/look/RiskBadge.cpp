// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RiskBadge.h"

#include "look/Theme.h"

#include <QPainter>

namespace kavo {

namespace {
// Shows a risk as a word in a tinted capsule that is just large enough for it. setRisk caches the
// word, and measuring, painting and the accessible name all use that copy, so they cannot
// disagree.
constexpr int paddingX = 8;
constexpr int paddingY = 2;
} // namespace

RiskBadge::RiskBadge(Risk risk, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Goes through the setter because m_risk and the cached word have no value until it runs.
    setRisk(risk);
}

void RiskBadge::setRisk(Risk risk)
{
    m_risk = risk;
    m_text = label(risk);
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

QFont RiskBadge::badgeFont() const
{
    return textStyle(TextStyle::caption, QFont::Medium);
}

QSize RiskBadge::sizeHint() const
{
    const QFontMetricsF metrics(badgeFont());
    // Each side is rounded up before the padding: a word 30.2 wide gives 31 + 16 = 47.
    return QSize(qCeil(metrics.horizontalAdvance(m_text)) + 2 * paddingX, qCeil(metrics.height()) + 2 * paddingY);
}

QSize RiskBadge::minimumSizeHint() const
{
    return sizeHint();
}

void RiskBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TintColours colours = tintColours(badgeColour(color(m_risk)));
    const QRectF capsule(rect());
    const qreal radius = capsule.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.fill);
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setFont(badgeFont());
    painter.setPen(colours.ink);
    painter.drawText(capsule, Qt::AlignCenter, m_text);
}

} // namespace kavo
