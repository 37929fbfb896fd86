// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/IconTile.h"

#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>

namespace kavo {

namespace {
// Draws a symbol centred on a faintly tinted rounded square. The static paint() does the drawing;
// paintEvent() centres the tile in the widget and passes on the stored symbol and the resolved
// tint, so rows painted by other views look the same.
constexpr qreal cornerRadius = 8;
// Material glyphs leave a margin inside their square, so this draws about as large as the
// 13-point system symbols the tile was designed around.
constexpr qreal glyphSize = 18;
} // namespace

IconTile::IconTile(const QString &symbol, const QColor &tint, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tint(tint)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconTile::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    // A repaint is enough here: the size hint is constant, so the layout is unaffected.
    update();
}

void IconTile::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

QColor IconTile::tint() const
{
    return m_tint.isValid() ? m_tint : accent();
}

QSize IconTile::sizeHint() const
{
    return QSize(int(side), int(side));
}

void IconTile::paint(QPainter &painter, const QRectF &frame, const QString &symbol, const QColor &tint)
{
    // Only the frame's corner counts; a larger frame does not stretch the tile.
    const QRectF tile(frame.topLeft(), QSizeF(side, side));
    // The painter may belong to a view in the middle of its own drawing, so its pen, brush and
    // hints are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tint, 0.12));
    painter.drawRoundedRect(tile, cornerRadius, cornerRadius);
    // Leaves (28 - 18) / 2 = 5 on each side of the symbol.
    const QRectF glyph(tile.center() - QPointF(glyphSize / 2, glyphSize / 2), QSizeF(glyphSize, glyphSize));
    paintSymbol(painter, glyph, symbol, tint);
    painter.restore();
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPointF origin = QRectF(rect()).center() - QPointF(side / 2, side / 2);
    paint(painter, QRectF(origin, QSizeF(side, side)), m_symbol, tint());
}

} // namespace kavo
