// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// How the treemap draws its blocks: their shapes, their colours from the skin's accent,
// and their labels. Colours are read from the appearance in use on every call.
namespace kavo::treemap {

constexpr qreal topRadius = 6;

// The height of a folder's header strip, above its entries.
qreal headerHeight();

// The painted shapes leave a gap around each block: the background shows between top-level
// blocks, a separator line between a folder's entries.
QRectF topShape(const QRectF &rect);
QRectF childShape(const QRectF &rect);
QPainterPath rounded(const QRectF &shape, qreal radius);
// Where a folder's entries may paint: their body, with corners that follow the folder's.
QPainterPath childClip(const QRectF &body);

// `a` moved towards `b` by `amount` (0 keeps a, 1 gives b), opaque.
QColor mixed(const QColor &a, const QColor &b, qreal amount);
// The fill of the top-level block of rank `rank` (0 for the largest).
QColor topFill(const QWidget &widget, qsizetype rank, bool drillable);
// The fill of a folder's entry number `index`, from the folder's fill.
QColor childFill(const QWidget &widget, const QColor &parent, qsizetype index, bool drillable);
// The lines between a folder's entries.
QColor separator(const QWidget &widget, const QColor &parent);

// The name on the first line and the size on the second, each only when it fits in `box`;
// nothing when not even a few characters of the name fit.
void paintLabel(QPainter &painter, const QRectF &box, const QString &name, qint64 size, const QColor &fill,
                bool topLevel);
// A folder's name on the left of its header strip and its size on the right, the size
// giving way first when the strip is narrow.
void paintHeader(QPainter &painter, const QRectF &shape, const QString &name, qint64 size, const QColor &fill);

} // namespace kavo::treemap
