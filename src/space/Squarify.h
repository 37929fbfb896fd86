// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>

namespace kavo {

// The squarified treemap layout (Bruls, Huizing and van Wijk): one rectangle per size, in
// the order given, each with an area proportional to its size, together tiling `area`
// exactly. Items are laid in rows along the shorter side of what is left, and a row grows
// only while that keeps its worst aspect ratio from getting worse, so blocks stay close to
// squares. The caller passes the sizes largest first, which is what keeps them square.
// A size of zero or less gets an empty rectangle and no room; if no size is positive or
// `area` is empty, every rectangle is empty.
QList<QRectF> squarify(const QList<qint64> &sizes, const QRectF &area);

} // namespace kavo
