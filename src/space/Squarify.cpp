// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/Squarify.h"

#include <algorithm>

namespace kavo {

namespace {

// One item to place: where its rectangle goes in the output and the area it needs.
struct Piece {
    qsizetype index;
    double area;
};

// The worst aspect ratio in a row laid along a side of length `side`, from its smallest and
// largest area and their sum: the paper's formula, which needs no layout of the row.
double worstRatio(double smallest, double largest, double sum, double side)
{
    const double side2 = side * side;
    const double sum2 = sum * sum;
    return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

// Lays the row of pieces along the shorter side of `rest` and takes the strip it fills off
// `rest`. The last row takes all of `rest`, so rounding never leaves a sliver uncovered;
// inside a row each piece ends where the next one begins, for the same reason.
void layRow(const QList<Piece> &row, double rowArea, bool isLast, QRectF &rest, QList<QRectF> &out)
{
    const bool vertical = rest.width() >= rest.height(); // a column down the left edge
    const double side = vertical ? rest.height() : rest.width();
    const double depth = isLast ? (vertical ? rest.width() : rest.height()) : rowArea / side;
    const double start = vertical ? rest.top() : rest.left();
    const double end = vertical ? rest.bottom() : rest.right();
    double filled = 0;
    double from = start;
    for (qsizetype i = 0; i < row.size(); ++i) {
        filled += row[i].area;
        const double to = i + 1 == row.size() ? end : start + side * filled / rowArea;
        out[row[i].index] = vertical ? QRectF(rest.left(), from, depth, to - from)
                                     : QRectF(from, rest.top(), to - from, depth);
        from = to;
    }
    if (vertical)
        rest.setLeft(isLast ? rest.right() : rest.left() + depth);
    else
        rest.setTop(isLast ? rest.bottom() : rest.top() + depth);
}

QList<Piece> piecesOf(const QList<qint64> &sizes, double totalArea)
{
    double total = 0;
    for (const qint64 size : sizes)
        total += double(std::max<qint64>(size, 0));
    QList<Piece> pieces;
    if (total <= 0)
        return pieces;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (sizes[i] > 0)
            pieces.append({i, double(sizes[i]) / total * totalArea});
    }
    return pieces;
}

} // namespace

QList<QRectF> squarify(const QList<qint64> &sizes, const QRectF &area)
{
    QList<QRectF> out(sizes.size());
    if (area.isEmpty())
        return out;
    const QList<Piece> pieces = piecesOf(sizes, area.width() * area.height());
    QRectF rest = area;
    QList<Piece> row;
    double rowArea = 0;
    double smallest = 0;
    double largest = 0;
    for (const Piece &piece : pieces) {
        const double side = std::min(rest.width(), rest.height());
        if (!row.isEmpty()) {
            const double now = worstRatio(smallest, largest, rowArea, side);
            const double grown = worstRatio(std::min(smallest, piece.area), std::max(largest, piece.area),
                                            rowArea + piece.area, side);
            if (grown > now) {
                layRow(row, rowArea, false, rest, out);
                row.clear();
                rowArea = 0;
            }
        }
        if (row.isEmpty())
            smallest = largest = piece.area;
        row.append(piece);
        rowArea += piece.area;
        smallest = std::min(smallest, piece.area);
        largest = std::max(largest, piece.area);
    }
    if (!row.isEmpty())
        layRow(row, rowArea, true, rest, out);
    return out;
}

} // namespace kavo
