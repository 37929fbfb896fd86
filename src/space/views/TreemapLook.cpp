// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/TreemapLook.h"

#include "core/Format.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace kavo::treemap {

namespace {

constexpr qreal topPadding = 7;
constexpr qreal childPadding = 4;
// The size reads as the quieter of a label's two lines.
constexpr qreal sizeOpacity = 0.78;
// An elided name is shown only when at least this many of its characters are left.
constexpr qsizetype minVisibleChars = 3;
// How far each rank's fill moves from the accent towards the background, so that
// neighbouring blocks differ while all stay recognisably the accent.
constexpr qreal rankTints[] = {0.0, 0.26, 0.12, 0.36, 0.19};
// The same for a folder's entries, starting from the folder's own fill.
constexpr qreal childTints[] = {0.18, 0.32, 0.25};

QFont nameFont(bool topLevel)
{
    return textStyle(topLevel ? TextStyle::callout : TextStyle::caption, QFont::DemiBold);
}

QFont sizeFont()
{
    return textStyle(TextStyle::caption);
}

// `name` as far as it fits in `width`: whole, elided, or empty when too little would be left.
QString fittedName(const QFontMetricsF &metrics, const QString &name, qreal width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    const QString elided = metrics.elidedText(name, Qt::ElideRight, width);
    return elided.size() - 1 >= minVisibleChars ? elided : QString();
}

void drawLine(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font, const QColor &ink)
{
    painter.setPen(ink);
    painter.setFont(font);
    painter.drawText(baseline, text);
}

QColor backdrop(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window);
}

} // namespace

qreal headerHeight()
{
    return QFontMetricsF(nameFont(true)).height() + 8;
}

QRectF topShape(const QRectF &rect)
{
    return rect.adjusted(1, 1, -1, -1);
}

QRectF childShape(const QRectF &rect)
{
    return rect.adjusted(0, 0, -1, -1);
}

QPainterPath rounded(const QRectF &shape, qreal radius)
{
    const qreal r = std::min({radius, shape.width() / 2, shape.height() / 2});
    QPainterPath path;
    path.addRoundedRect(shape, r, r);
    return path;
}

// The body is inset 2 pixels into the folder, so its corners are the folder's, 2 smaller.
QPainterPath childClip(const QRectF &body)
{
    return rounded(childShape(body), topRadius - 2);
}

QColor mixed(const QColor &a, const QColor &b, qreal amount)
{
    const auto channel = [amount](float x, float y) { return x + (y - x) * float(amount); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

QColor topFill(const QWidget &widget, qsizetype rank, bool drillable)
{
    const QColor fill = mixed(accent(), backdrop(widget), rankTints[rank % std::size(rankTints)]);
    // Files are what a folder cannot be opened into: a quieter version of the same tint.
    return drillable ? fill : mixed(fill, backdrop(widget), 0.45);
}

QColor childFill(const QWidget &widget, const QColor &parent, qsizetype index, bool drillable)
{
    const QColor fill = mixed(parent, backdrop(widget), childTints[index % std::size(childTints)]);
    return drillable ? fill : mixed(fill, backdrop(widget), 0.3);
}

QColor separator(const QWidget &widget, const QColor &parent)
{
    return mixed(parent, backdrop(widget), 0.6);
}

void paintLabel(QPainter &painter, const QRectF &box, const QString &name, qint64 size, const QColor &fill,
                bool topLevel)
{
    const qreal padding = topLevel ? topPadding : childPadding;
    const QRectF area = box.adjusted(padding, padding - 2, -padding, -padding + 2);
    const QFont font = nameFont(topLevel);
    const QFontMetricsF names(font);
    const QString shown = fittedName(names, name, area.width());
    if (shown.isEmpty() || area.height() < names.height())
        return;
    painter.save();
    painter.setClipRect(box);
    const QColor ink = textOn(fill);
    drawLine(painter, QPointF(area.left(), area.top() + names.ascent()), shown, font, ink);
    const QFontMetricsF sizes(sizeFont());
    const QString sizeText = fmt(size);
    if (area.height() >= names.height() + sizes.height() && sizes.horizontalAdvance(sizeText) <= area.width()) {
        drawLine(painter, QPointF(area.left(), area.top() + names.height() + sizes.ascent()), sizeText, sizeFont(),
                 withOpacity(ink, sizeOpacity));
    }
    painter.restore();
}

void paintHeader(QPainter &painter, const QRectF &shape, const QString &name, qint64 size, const QColor &fill)
{
    const QRectF strip(shape.left() + topPadding, shape.top(), shape.width() - 2 * topPadding, headerHeight());
    const QFontMetricsF names(nameFont(true));
    const QFontMetricsF sizes(sizeFont());
    const QString sizeText = fmt(size);
    const qreal sizeWidth = sizes.horizontalAdvance(sizeText);
    const bool sizeFits = names.horizontalAdvance(name) + topPadding + sizeWidth <= strip.width();
    painter.save();
    painter.setClipRect(shape);
    const QColor ink = textOn(fill);
    const qreal baseline = strip.center().y() + (names.ascent() - names.descent()) / 2;
    drawLine(painter, QPointF(strip.left(), baseline), fittedName(names, name, strip.width()), nameFont(true), ink);
    if (sizeFits) {
        drawLine(painter, QPointF(strip.right() - sizeWidth, baseline), sizeText, sizeFont(),
                 withOpacity(ink, sizeOpacity));
    }
    painter.restore();
}

} // namespace kavo::treemap
