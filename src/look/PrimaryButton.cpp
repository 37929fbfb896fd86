// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/PrimaryButton.h"

#include "look/Spinner.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace kavo {

namespace {
constexpr int paddingX = 22;
constexpr int paddingY = 10;
constexpr int spacing = 8;
} // namespace

PrimaryButton::PrimaryButton(const QString &title, const QString &symbol, QWidget *parent)
    : QPushButton(title, parent)
    , m_symbol(symbol)
    , m_title(this)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Like the system's own buttons it takes focus from the keyboard, never from a click.
    setFocusPolicy(Qt::TabFocus);
    setFont(textStyle(TextStyle::headline));
    // Natural size both ways: the title is never squeezed or wrapped.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spinnerTicker.setInterval(Spinner::stepMs);
    connect(&m_spinnerTicker, &QTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % Spinner::steps;
        update();
    });
}

void PrimaryButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void PrimaryButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    updateSpinning();
    updateGeometry();
    update();
}

bool PrimaryButton::hasLeadingGlyph() const
{
    return m_busy || !m_symbol.isEmpty();
}

qreal PrimaryButton::glyphSide() const
{
    return QFontMetricsF(font()).height();
}

QSize PrimaryButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(text());
    if (hasLeadingGlyph())
        width += glyphSide() + spacing;
    return QSize(qCeil(width) + 2 * paddingX, qCeil(metrics.height()) + 2 * paddingY);
}

QSize PrimaryButton::minimumSizeHint() const
{
    return sizeHint();
}

QColor PrimaryButton::fillColour() const
{
    // Disabled, the capsule steps back to a neutral tint, as the system's filled buttons do.
    if (!isEnabled())
        return withOpacity(primaryText(), 0.1);
    const QColor base = accent();
    if (isDown())
        return base.darker(112);
    if (underMouse())
        return base.lighter(isDark() ? 112 : 108);
    return base;
}

QColor PrimaryButton::labelColour() const
{
    return isEnabled() ? textOn(accent()) : secondaryText();
}

// The symbol (or spinner) and title as one centred row.
QRectF PrimaryButton::contentRect() const
{
    const QSizeF natural = QSizeF(sizeHint()) - QSizeF(2 * paddingX, 2 * paddingY);
    const QRectF all(rect());
    return QRectF(all.center() - QPointF(natural.width() / 2, natural.height() / 2), natural);
}

// The spinner wakes the button only while someone can see it turn.
void PrimaryButton::updateSpinning()
{
    if (m_busy && isVisible())
        m_spinnerTicker.start();
    else
        m_spinnerTicker.stop();
}

void PrimaryButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    updateSpinning();
}

void PrimaryButton::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    updateSpinning();
}

// The title rolls only where it can be seen: the texts fade before they reach the capsule's
// edge, and the clip keeps the first and last frames from spilling over it.
void PrimaryButton::paintTitle(QPainter &painter, const QRectF &area, const QColor &colour)
{
    // QPushButton announces no title change, so the roll starts when a new title is first
    // painted; a hidden button simply shows the new title next time.
    m_title.notice(text());
    painter.save();
    QPainterPath capsule;
    const QRectF all(rect());
    capsule.addRoundedRect(all, all.height() / 2, all.height() / 2);
    painter.setClipPath(capsule);
    m_title.paint(painter, area, Qt::AlignLeft | Qt::AlignVCenter, colour);
    painter.restore();
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect());
    const qreal radius = all.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColour());
    painter.drawRoundedRect(all, radius, radius);
    if (m_focusRing) {
        painter.setPen(QPen(withOpacity(textOn(accent()), 0.7), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(all.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2.5, radius - 2.5);
    }

    const QColor colour = labelColour();
    QRectF content = contentRect();
    if (hasLeadingGlyph()) {
        const qreal side = glyphSide();
        const QRectF slot(content.left(), content.center().y() - side / 2, side, side);
        if (m_busy)
            Spinner::paint(painter, slot.adjusted(1, 1, -1, -1), colour, qreal(m_spinnerStep) / Spinner::steps);
        else
            paintSymbol(painter, slot, m_symbol, colour);
        content.setLeft(content.left() + side + spacing);
    }
    painter.setFont(font());
    paintTitle(painter, content, colour);
}

// Only keyboard users need to see where focus is; a click already says it.
void PrimaryButton::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    m_focusRing = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void PrimaryButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    m_focusRing = false;
    update();
}

} // namespace kavo
