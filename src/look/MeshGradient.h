// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <array>

namespace kavo {

// A 3 × 3 mesh gradient: nine colours pinned to a grid over the unit square (y downwards),
// every point on its edge or corner except the centre, which sits at (0.5 + m, 0.5 − m).
// Colours blend smoothly across the grid lines (a Catmull-Rom curve through the points
// in both directions), so no seams show where the four cells meet.
class MeshGradient {
public:
    MeshGradient(const std::array<QColor, 9> &colours, double centreShift);

    static QPointF centre(double centreShift);

    // The gradient sampled at each pixel's centre, computed exactly for every pixel.
    QImage render(QSize size) const;
    // The same, computed exactly on a coarse grid of `samples` and spread over `size` by
    // bilinear interpolation with a fine dither. The dither matters: the skins' colours lie
    // only a few steps apart, and plain 8-bit steps stretched over a window show as bands.
    QImage render(QSize size, QSize samples) const;

private:
    using Rgb = std::array<float, 3>;

    // Where `point` lies in the grid's own coordinates, both 0..1.
    QPointF gridCoordinates(QPointF point) const;
    Rgb colourAt(QPointF grid) const;
    QPointF gridPoint(int row, int column) const;
    QList<Rgb> sample(QSize samples) const;

    std::array<QColor, 9> m_colours;
    double m_centreShift;
};

} // namespace kavo
