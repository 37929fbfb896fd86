// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/Treemap.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/Theme.h"
#include "space/Squarify.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Below this side a block is not drawn: its area stays in the colour of what holds it.
constexpr qreal minSide = 2;
constexpr qreal topRadius = 6;
constexpr qreal topPadding = 7;
constexpr qreal childPadding = 4;
// An elided name is shown only when at least this many of its characters are left.
constexpr qsizetype minVisibleChars = 3;
// How far each rank's fill moves from the accent towards the background, so that
// neighbouring blocks differ while all stay recognisably the accent.
constexpr qreal rankTints[] = {0.0, 0.26, 0.12, 0.36, 0.19};
// The same for a folder's entries, starting from the folder's own fill.
constexpr qreal childTints[] = {0.18, 0.32, 0.25};

// `a` moved towards `b` by `amount` (0 keeps a, 1 gives b), opaque.
QColor mixed(const QColor &a, const QColor &b, qreal amount)
{
    const auto channel = [amount](float x, float y) { return x + (y - x) * float(amount); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

QFont nameFont(bool topLevel)
{
    return textStyle(topLevel ? TextStyle::callout : TextStyle::caption, QFont::DemiBold);
}

QFont sizeFont()
{
    return textStyle(TextStyle::caption);
}

qreal headerHeight()
{
    return QFontMetricsF(nameFont(true)).height() + 8;
}

// A block's rectangle moved to whole pixels: neighbours keep sharing their edge, and the
// edges stay sharp.
QRectF snapped(const QRectF &rect)
{
    return QRectF(QPointF(qRound(rect.left()), qRound(rect.top())), QPointF(qRound(rect.right()), qRound(rect.bottom())));
}

bool isDrawable(const QRectF &rect)
{
    return rect.width() >= minSide && rect.height() >= minSide;
}

// The painted shapes leave a gap around each block: the background shows between top-level
// blocks, a separator line between a folder's entries.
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

// The body's edges, made the size of the entries' shapes, with corners that follow the
// folder's own at the inset.
QPainterPath childClip(const QRectF &body)
{
    return rounded(childShape(body), topRadius - 2);
}

// `name` as far as it fits in `width`: whole, elided, or empty when too little would be left.
QString fittedName(const QFontMetricsF &metrics, const QString &name, qreal width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    const QString elided = metrics.elidedText(name, Qt::ElideRight, width);
    return elided.size() - 1 >= minVisibleChars ? elided : QString();
}

QString sizeLine(const TreemapBlock &block)
{
    return fmt(block.size);
}

// The name on the first line and the size on the second, each only when it fits in `box`.
void paintLabel(QPainter &painter, const QRectF &box, const TreemapBlock &block, const QColor &fill, bool topLevel)
{
    const qreal padding = topLevel ? topPadding : childPadding;
    const QRectF area = box.adjusted(padding, padding - 2, -padding, -padding + 2);
    const QFont font = nameFont(topLevel);
    const QFontMetricsF names(font);
    const QString name = fittedName(names, block.label, area.width());
    if (name.isEmpty() || area.height() < names.height())
        return;
    painter.save();
    painter.setClipRect(box);
    const QColor ink = textOn(fill);
    painter.setPen(ink);
    painter.setFont(font);
    painter.drawText(QPointF(area.left(), area.top() + names.ascent()), name);
    const QFontMetricsF sizes(sizeFont());
    const QString size = sizeLine(block);
    if (area.height() >= names.height() + sizes.height() && sizes.horizontalAdvance(size) <= area.width()) {
        painter.setPen(withOpacity(ink, 0.78));
        painter.setFont(sizeFont());
        painter.drawText(QPointF(area.left(), area.top() + names.height() + sizes.ascent()), size);
    }
    painter.restore();
}

QColor backdrop(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window);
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

QString describeBlock(const TreemapBlock &block)
{
    return block.label + u" — "_s + fmt(block.size);
}

} // namespace

Treemap::Treemap(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAccessibleName(kavo::tr(u"Peta ruang"_s, u"Space map"_s));
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void Treemap::setBlocks(const QList<TreemapBlock> &blocks)
{
    m_blocks = blocks;
    m_hoveredKey.clear();
    layOut();
    describe();
    update();
}

void Treemap::setSelectedKey(const QString &key)
{
    if (m_selectedKey == key)
        return;
    m_selectedKey = key;
    update();
}

QString Treemap::keyAt(const QPointF &point) const
{
    const Tile *tile = tileAt(point, false);
    return tile ? blockOf(*tile).key : QString();
}

QString Treemap::topKeyAt(const QPointF &point) const
{
    const Tile *tile = tileAt(point, false);
    return tile ? m_blocks[tile->top].key : QString();
}

QRectF Treemap::blockRect(const QString &key) const
{
    const Tile *tile = tileFor(key);
    return tile ? tile->rect : QRectF();
}

QSize Treemap::sizeHint() const
{
    return QSize(600, 240);
}

QSize Treemap::minimumSizeHint() const
{
    return QSize(160, 96);
}

bool Treemap::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const Tile *tile = tileAt(help->pos(), false);
    if (tile)
        QToolTip::showText(help->globalPos(), describeBlock(blockOf(*tile)), this, tile->rect.toAlignedRect());
    else
        QToolTip::hideText();
    return true;
}

void Treemap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Treemap::mouseMoveEvent(QMouseEvent *event)
{
    setHoveredKey(keyAt(event->position()));
    if (tileAt(event->position(), true))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Treemap::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHoveredKey({});
}

// A click anywhere inside a folder opens it, even on one of the files it shows: the file
// is only reachable there. Only outside every folder does a click select.
void Treemap::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (const Tile *folder = tileAt(event->position(), true)) {
        emit activated(blockOf(*folder).key);
        return;
    }
    const QString top = topKeyAt(event->position());
    if (top.isEmpty())
        return;
    setSelectedKey(top);
    emit selected(top);
}

void Treemap::setHoveredKey(const QString &key)
{
    if (m_hoveredKey == key)
        return;
    m_hoveredKey = key;
    update();
}

void Treemap::describe()
{
    QStringList largest;
    for (const TreemapBlock &block : m_blocks.first(std::min<qsizetype>(3, m_blocks.size())))
        largest.append(describeBlock(block));
    setAccessibleDescription(largest.isEmpty()
                                 ? QString()
                                 : kavo::tr(u"Terbesar: %1"_s, u"Largest: %1"_s).arg(largest.join(u", "_s)));
}

void Treemap::layOut()
{
    m_tops.clear();
    m_children.clear();
    QList<qint64> sizes;
    for (const TreemapBlock &block : m_blocks)
        sizes.append(block.size);
    const QList<QRectF> rects = squarify(sizes, QRectF(rect()));
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF rect = snapped(rects[i]);
        if (!isDrawable(rect))
            continue;
        const QRectF body = childArea(m_blocks[i], topShape(rect));
        m_tops.append({i, -1, rect, body});
        if (!body.isEmpty())
            layOutChildren(i, body);
    }
}

// The entries take their share of the folder's size, so what the folder holds beyond
// them takes room too, placed among them by its size, and left unpainted.
void Treemap::layOutChildren(qsizetype top, const QRectF &body)
{
    const TreemapBlock &parent = m_blocks[top];
    QList<qint64> sizes;
    qint64 shown = 0;
    for (const TreemapBlock &child : parent.children) {
        sizes.append(child.size);
        shown += std::max<qint64>(child.size, 0);
    }
    const qint64 rest = parent.size - shown;
    const auto restAt = std::find_if(sizes.cbegin(), sizes.cend(), [rest](qint64 size) { return size < rest; });
    const qsizetype restIndex = restAt - sizes.cbegin();
    if (rest > 0)
        sizes.insert(restIndex, rest);
    const QList<QRectF> rects = squarify(sizes, body);
    for (qsizetype i = 0; i < parent.children.size(); ++i) {
        const QRectF rect = snapped(rects[rest > 0 && i >= restIndex ? i + 1 : i]);
        if (isDrawable(rect))
            m_children.append({top, i, rect, body});
    }
}

// Where a folder's entries go: below its header, inset from its edges; empty when the
// folder has no entries to show or too little room for them.
QRectF Treemap::childArea(const TreemapBlock &block, const QRectF &shape) const
{
    const qreal header = headerHeight();
    if (!block.drillable || block.children.isEmpty() || shape.width() < 48 || shape.height() < header + 24)
        return {};
    // The entries' shapes give up the last pixel on the right and bottom, which makes
    // the inset the same on every side.
    return shape.adjusted(2, header, -1, -1);
}

const TreemapBlock &Treemap::blockOf(const Tile &tile) const
{
    const TreemapBlock &top = m_blocks[tile.top];
    return tile.child < 0 ? top : top.children[tile.child];
}

const Treemap::Tile *Treemap::tileAt(const QPointF &point, bool drillableOnly) const
{
    for (const QList<Tile> *level : {&m_children, &m_tops}) {
        for (const Tile &tile : *level) {
            if (tile.rect.contains(point) && (!drillableOnly || blockOf(tile).drillable))
                return &tile;
        }
    }
    return nullptr;
}

const Treemap::Tile *Treemap::tileFor(const QString &key) const
{
    for (const QList<Tile> *level : {&m_children, &m_tops}) {
        for (const Tile &tile : *level) {
            if (blockOf(tile).key == key)
                return &tile;
        }
    }
    return nullptr;
}

void Treemap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Tile &tile : std::as_const(m_tops)) {
        paintTop(painter, tile);
        paintChildren(painter, tile);
    }
    paintSelection(painter);
}

void Treemap::paintTop(QPainter &painter, const Tile &tile) const
{
    const TreemapBlock &block = m_blocks[tile.top];
    const QColor fill = lit(tile, topFill(*this, tile.top, block.drillable));
    const QRectF shape = topShape(tile.rect);
    painter.fillPath(rounded(shape, topRadius), fill);
    if (tile.body.isEmpty())
        paintLabel(painter, shape, block, fill, true);
    else
        paintHeader(painter, block, shape, fill);
}

// The entries keep to the folder's rounded corners.
void Treemap::paintChildren(QPainter &painter, const Tile &top) const
{
    if (top.body.isEmpty())
        return;
    painter.save();
    painter.setClipPath(childClip(top.body));
    for (const Tile &tile : m_children) {
        if (tile.top == top.top)
            paintChild(painter, tile);
    }
    painter.restore();
}

void Treemap::paintChild(QPainter &painter, const Tile &tile) const
{
    const TreemapBlock &parent = m_blocks[tile.top];
    const TreemapBlock &block = parent.children[tile.child];
    const QColor parentFill = topFill(*this, tile.top, parent.drillable);
    const QColor fill = lit(tile, childFill(*this, parentFill, tile.child, block.drillable));
    const QRectF shape = childShape(tile.rect);
    painter.fillRect(tile.rect, separator(*this, parentFill));
    painter.fillRect(shape, fill);
    paintLabel(painter, shape, block, fill, false);
}

// A folder's name on the left of its header strip and its size on the right, the size
// giving way first when the strip is narrow.
void Treemap::paintHeader(QPainter &painter, const TreemapBlock &block, const QRectF &shape, const QColor &fill) const
{
    const QRectF strip(shape.left() + topPadding, shape.top(), shape.width() - 2 * topPadding, headerHeight());
    const QFontMetricsF names(nameFont(true));
    const QFontMetricsF sizes(sizeFont());
    const QString size = sizeLine(block);
    const qreal sizeWidth = sizes.horizontalAdvance(size);
    const bool sizeFits = names.horizontalAdvance(block.label) + topPadding + sizeWidth <= strip.width();
    const QString name = fittedName(names, block.label, strip.width());
    painter.save();
    painter.setClipRect(shape);
    const QColor ink = textOn(fill);
    const qreal baseline = strip.center().y() + (names.ascent() - names.descent()) / 2;
    painter.setPen(ink);
    painter.setFont(nameFont(true));
    painter.drawText(QPointF(strip.left(), baseline), name);
    if (sizeFits) {
        painter.setPen(withOpacity(ink, 0.78));
        painter.setFont(sizeFont());
        painter.drawText(QPointF(strip.right() - sizeWidth, baseline), size);
    }
    painter.restore();
}

void Treemap::paintSelection(QPainter &painter) const
{
    if (const Tile *selected = tileFor(m_selectedKey); selected && selected->child < 0) {
        painter.setPen(QPen(primaryText(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(rounded(topShape(selected->rect).adjusted(1, 1, -1, -1), topRadius - 1));
        painter.setPen(Qt::NoPen);
    }
}

// The block under the pointer is lit before its label goes on, so the label keeps its
// contrast.
QColor Treemap::lit(const Tile &tile, const QColor &fill) const
{
    return blockOf(tile).key == m_hoveredKey ? mixed(fill, Qt::white, 0.2) : fill;
}

} // namespace kavo
