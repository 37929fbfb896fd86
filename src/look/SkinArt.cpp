// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SkinArt.h"

#include "look/Skin.h"
#include "look/Theme.h"

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace kavo {

namespace {

// In pixels of the 560 × 360 frame, since the blur runs after scaling.
constexpr qreal blurRadius = 2;
// The mask's peak alpha, at the centre: 0.22 becomes 56 of 255, and 0.6 becomes 153.
constexpr qreal darkOpacity = 0.22;
constexpr qreal lightOpacity = 0.6;

// Scaled to cover the frame, keeping its proportions; the overflow is cut off evenly.
QImage coverFit(const QImage &picture, QSize frame)
{
    // A 1000 × 1000 picture becomes 560 × 560 here; the crop then starts at y = 100 and drops 100
    // rows at the top and at the bottom.
    const QImage scaled = picture.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop(QPoint((scaled.width() - frame.width()) / 2, (scaled.height() - frame.height()) / 2), frame);
    // blurPass() reads each pixel as a QRgb, which needs 32 bits per pixel. Premultiplied channels
    // also keep the colour of transparent pixels from bleeding into their neighbours.
    return scaled.copy(crop).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A radius of 2 gives a reach of 3 and a sigma of about 1.83, so seven weights. The count is odd,
// which gives blurPass() a middle weight for the pixel itself.
QList<qreal> gaussianKernel(qreal radius)
{
    const int reach = qCeil(radius * 1.5);
    const qreal sigma = radius / 1.5 + 0.5;
    QList<qreal> weights;
    qreal total = 0;
    for (int i = -reach; i <= reach; ++i) {
        weights.append(std::exp(-(i * i) / (2 * sigma * sigma)));
        total += weights.last();
    }
    // The weights must sum to 1, or the blur would brighten or darken the picture.
    for (qreal &weight : weights)
        weight /= total;
    return weights;
}

// One direction of a separable Gaussian blur; edges repeat their outermost pixel.
QImage blurPass(const QImage &source, const QList<qreal> &kernel, bool horizontal)
{
    QImage target(source.size(), source.format());
    const int reach = int(kernel.size()) / 2;
    const int width = source.width(), height = source.height();
    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            qreal sum[4] = {0, 0, 0, 0};
            for (int k = -reach; k <= reach; ++k) {
                // At x = 0 with a reach of 3, the samples from -3 to 0 all read column 0, so the
                // weights still sum to 1 at the border.
                const int sx = horizontal ? qBound(0, x + k, width - 1) : x;
                const int sy = horizontal ? y : qBound(0, y + k, height - 1);
                const QRgb pixel = reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx];
                const qreal w = kernel[k + reach];
                sum[0] += qRed(pixel) * w;
                sum[1] += qGreen(pixel) * w;
                sum[2] += qBlue(pixel) * w;
                sum[3] += qAlpha(pixel) * w;
            }
            out[x] = qRgba(qRound(sum[0]), qRound(sum[1]), qRound(sum[2]), qRound(sum[3]));
        }
    }
    return target;
}

// The second pass blurs the result of the first. With seven weights that is 14 reads per pixel
// instead of the 49 of a full square kernel.
QImage blurred(const QImage &image, qreal radius)
{
    const QList<qreal> kernel = gaussianKernel(radius);
    return blurPass(blurPass(image, kernel, true), kernel, false);
}

// Opaque in the middle, clear at the frame's edges: the picture melts into the backdrop.
void fadeEdges(QImage &image, qreal opacity)
{
    QPainter painter(&image);
    // Keeps the picture's own colours and multiplies them by the mask's alpha, so the mask's black
    // never shows.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // Painting in a unit square turns the round gradient into an ellipse: its radius of 0.5 spans
    // 280 pixels across and 180 down. The corners lie beyond it and become fully clear.
    painter.scale(image.width(), image.height());
    QRadialGradient mask(QPointF(0.5, 0.5), 0.5);
    mask.setColorAt(0.1, QColor(0, 0, 0, qRound(255 * opacity)));
    mask.setColorAt(1.0, Qt::transparent);
    painter.fillRect(QRectF(0, 0, 1, 1), mask);
}

} // namespace

SkinArt::SkinArt(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The opacity depends on the appearance, so a theme change composes again from the picture
    // already held; it does not load the skin's picture anew.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SkinArt::compose);
    setPicture(art(currentSkin()));
}

void SkinArt::setPicture(const QImage &picture)
{
    // The untouched original is kept because compose() starts from it each time; fading an already
    // faded image would make it fainter with every theme change.
    m_picture = picture;
    compose();
    // The size hint switches between nothing and the full frame, so the layout has to ask again.
    updateGeometry();
}

QSize SkinArt::sizeHint() const
{
    return hasPicture() ? frame : QSize(0, 0);
}

// The per-pixel blur runs here, once per new picture or theme change, so that paintEvent() only
// has to draw the result.
void SkinArt::compose()
{
    if (m_picture.isNull()) {
        m_composed = QImage();
    } else {
        m_composed = blurred(coverFit(m_picture, frame), blurRadius);
        fadeEdges(m_composed, isDark() ? darkOpacity : lightOpacity);
    }
    update();
}

void SkinArt::paintEvent(QPaintEvent *)
{
    if (m_composed.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred without scaling. In a widget 500 wide the left edge is at -30, so 30 pixels are cut
    // off on both sides.
    const QRect target(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame);
    painter.drawImage(target, m_composed);
}

} // namespace kavo
