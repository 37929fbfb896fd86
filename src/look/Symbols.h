// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The symbols of the interface are named after the macOS system symbols the designs use
// ("trash", "arrow.clockwise"). Here they are drawn from the Material Icons font built into
// the binary; one table maps each name to its glyph.
namespace kavo {

bool hasSymbol(const QString &name);
// Every name of the table, in the table's order.
QStringList symbolNames();
// The glyph's codepoint, or 0 for a name the table does not know.
char32_t symbolCodepoint(const QString &name);

// The icon font at a pixel size; loaded into the application once.
QFont symbolFont(qreal pixelSize);

// Draws the symbol centred in `rect`, as large as the rect's shorter side allows. An
// unknown name draws nothing (never a missing-glyph box) and is reported once.
void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);
// The symbol as an icon of `size` pixels, sharp on high-density screens too.
QIcon symbolIcon(const QString &name, const QColor &color, int size = 16);

} // namespace kavo
