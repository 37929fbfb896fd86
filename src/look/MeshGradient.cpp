// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/MeshGradient.h"

#include <QList>
#include <QtMath>
#include <cmath>
#include <optional>

namespace kavo {

namespace {

// Turns nine colours on a 3 × 3 mesh into an image. Each point of the unit square is mapped back
// to grid coordinates by finding the cell that holds it and inverting that cell's bilinear map;
// the colours are then blended along the three rows, and the three results down the column. One
// render() does this for each pixel, the other only for the coarse table from sample(), which it
// then interpolates.
double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

bool inUnit(double value)
{
    // Rounding can put a point on a shared edge just outside both cells; the slack lets one of
    // them claim it, and the caller clamps the result.
    constexpr double slack = 1e-6;
    return value >= -slack && value <= 1 + slack;
}

// The (s, t) that the bilinear cell a (0,0), b (1,0), c (1,1), d (0,1) maps onto `p`, if
// `p` lies in the cell. The centre point moves, so cells are general quadrilaterals and
// the map has to be inverted by solving its quadratic.
std::optional<QPointF> invertBilinear(QPointF p, QPointF a, QPointF b, QPointF c, QPointF d)
{
    // With these, h = s * e + t * f + s * t * g. Crossing h - f * t with e + g * t removes s and
    // leaves k2 * t² + k1 * t + k0 = 0.
    const QPointF e = b - a, f = d - a, g = a - b + c - d, h = p - a;
    const double k2 = cross(g, f);
    const double k1 = cross(e, f) + cross(h, g);
    const double k0 = cross(h, e);
    const auto sFor = [&](double t) {
        const QPointF across = e + g * t;
        const QPointF rest = h - f * t;
        // Dividing by the larger component avoids a near-zero divisor when the direction is almost
        // horizontal or vertical.
        return std::abs(across.x()) > std::abs(across.y()) ? rest.x() / across.x() : rest.y() / across.y();
    };
    QList<double> roots;
    // The equation is linear when the cell is a parallelogram, as with no centre shift. There,
    // (0.25, 0.125) in the first cell gives k0 = -0.0625, k1 = 0.25, so t = 0.25 and s = 0.5.
    if (std::abs(k2) < 1e-12) {
        roots.append(-k0 / k1);
    } else {
        const double discriminant = k1 * k1 - 4 * k0 * k2;
        if (discriminant < 0)
            return std::nullopt;
        const double w = std::sqrt(discriminant);
        roots = {(-k1 - w) / (2 * k2), (-k1 + w) / (2 * k2)};
    }
    for (double t : roots) {
        const double s = sFor(t);
        if (inUnit(s) && inUnit(t))
            return QPointF(qBound(0.0, s, 1.0), qBound(0.0, t, 1.0));
    }
    return std::nullopt;
}

// A Catmull-Rom curve through three evenly spaced values, the ends continued by their own
// slope, so colours change gently through the middle point instead of turning sharply.
double throughThree(double first, double middle, double last, double at)
{
    const bool firstHalf = at <= 0.5;
    const double p0 = firstHalf ? first : middle;
    const double p1 = firstHalf ? middle : last;
    const double t = firstHalf ? at * 2 : at * 2 - 1;
    // Both halves use (last - first) / 2 as the slope at the middle, which is what joins them
    // without a kink.
    const double m0 = firstHalf ? (middle - first) : (last - first) / 2;
    const double m1 = firstHalf ? (last - first) / 2 : (last - middle);
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1
        + (t3 - t2) * m1;
}

// An ordered 4 × 4 dither in 0..1, added before truncating to 8 bits.
float ditherAt(int x, int y)
{
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Values run from 1/32 to 31/32, never reaching 1, so a whole-numbered channel is not pushed
    // up a step.
    return (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
}

} // namespace

MeshGradient::MeshGradient(const std::array<QColor, 9> &colours, double centreShift)
    : m_colours(colours)
    , m_centreShift(centreShift)
{
}

QPointF MeshGradient::centre(double centreShift)
{
    return {0.5 + centreShift, 0.5 - centreShift};
}

QPointF MeshGradient::gridPoint(int row, int column) const
{
    if (row == 1 && column == 1)
        return centre(m_centreShift);
    return {column * 0.5, row * 0.5};
}

QPointF MeshGradient::gridCoordinates(QPointF point) const
{
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Corners go round the cell, not row by row, as invertBilinear() expects.
            const auto local = invertBilinear(point, gridPoint(row, column), gridPoint(row, column + 1),
                                              gridPoint(row + 1, column + 1), gridPoint(row + 1, column));
            // Each cell covers half the grid: 0.5 across the right-hand cell becomes 0.75.
            if (local)
                return {(column + local->x()) / 2, (row + local->y()) / 2};
        }
    }
    return point; // only for points outside the square, which are never asked for
}

MeshGradient::Rgb MeshGradient::colourAt(QPointF grid) const
{
    const auto channel = [&](auto component) {
        double rows[3];
        for (int row = 0; row < 3; ++row) {
            const auto at = [&](int column) { return (m_colours[row * 3 + column].*component)(); };
            rows[row] = throughThree(at(0), at(1), at(2), grid.x());
        }
        // The curve can overshoot its inputs: 0, 100, 100 at 0.75 gives 106.25, so bright or dark
        // channels need the clamp.
        return float(qBound(0.0, throughThree(rows[0], rows[1], rows[2], grid.y()), 255.0));
    };
    return {channel(&QColor::red), channel(&QColor::green), channel(&QColor::blue)};
}

QList<MeshGradient::Rgb> MeshGradient::sample(QSize samples) const
{
    QList<Rgb> values;
    values.reserve(samples.width() * samples.height());
    for (int y = 0; y < samples.height(); ++y) {
        for (int x = 0; x < samples.width(); ++x) {
            // Samples include both edges, unlike the pixel centres in render(size). At least two
            // are needed each way, or this divides by zero.
            const QPointF point(x / qreal(samples.width() - 1), y / qreal(samples.height() - 1));
            values.append(colourAt(gridCoordinates(point)));
        }
    }
    return values;
}

QImage MeshGradient::render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QPointF point((x + 0.5) / size.width(), (y + 0.5) / size.height());
            const Rgb c = colourAt(gridCoordinates(point));
            line[x] = qRgb(qRound(c[0]), qRound(c[1]), qRound(c[2]));
        }
    }
    return image;
}

QImage MeshGradient::render(QSize size, QSize samples) const
{
    const QList<Rgb> grid = sample(samples);
    const int columns = samples.width();
    QImage image(size, QImage::Format_RGB32);
    // Puts the last pixel on the last sample; qMax() covers an image one pixel wide.
    const float stepX = float(columns - 1) / float(qMax(1, size.width() - 1));
    const float stepY = float(samples.height() - 1) / float(qMax(1, size.height() - 1));
    for (int y = 0; y < size.height(); ++y) {
        const float gy = y * stepY;
        // With 5 sample rows the last line has gy = 4: row is held at 3 and ty becomes 1, so row +
        // 1 stays inside the table.
        const int row = qMin(int(gy), samples.height() - 2);
        const float ty = gy - row;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const float gx = x * stepX;
            const int column = qMin(int(gx), columns - 2);
            const float tx = gx - column;
            const Rgb &a = grid[row * columns + column], &b = grid[row * columns + column + 1];
            const Rgb &c = grid[(row + 1) * columns + column], &d = grid[(row + 1) * columns + column + 1];
            const float nudge = ditherAt(x, y);
            int rgb[3];
            for (int i = 0; i < 3; ++i) {
                const float top = a[i] + (b[i] - a[i]) * tx;
                const float bottom = c[i] + (d[i] - c[i]) * tx;
                // Truncating after the nudge spreads fractions over neighbouring pixels: 100.3
                // becomes 101 in 5 of every 16 and 100 in the rest.
                rgb[i] = qBound(0, int(top + (bottom - top) * ty + nudge), 255);
            }
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return image;
}

} // namespace kavo
