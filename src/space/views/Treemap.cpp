// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/Treemap.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/Theme.h"
#include "space/Squarify.h"
#include "space/views/TreemapLook.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo {

using namespace treemap;

namespace {

// Below this side a block is not drawn: its area stays in the colour of what holds it.
constexpr qreal minSide = 2;

// A block's rectangle moved to whole pixels: neighbours keep sharing their edge, and the
// edges stay sharp.
QRectF snapped(const QRectF &rect)
{
    // Each edge is rounded by itself, not the width. A block from 10.4 to 30.8 becomes 10 to 31,
    // and its neighbour starting at 30.8 starts at 31 too; rounding the width of 20.4 instead
    // would end it at 30 and leave a gap.
    return QRectF(QPointF(qRound(rect.left()), qRound(rect.top())), QPointF(qRound(rect.right()), qRound(rect.bottom())));
}

bool isDrawable(const QRectF &rect)
{
    // Callers pass the snapped rectangle, so position matters as well as size: 10.4 to 11.8 snaps
    // to a width of 2 and is drawn, while 10.0 to 11.4 snaps to 1 and is dropped.
    return rect.width() >= minSide && rect.height() >= minSide;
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
    // Without tracking, move events arrive only while a button is held, and neither the hover
    // light nor the cursor would follow the pointer.
    setMouseTracking(true);
    setAccessibleName(kavo::tr(u"Peta ruang"_s, u"Space map"_s));
    // Fills are worked out from the accent and the palette during painting, so a repaint is enough
    // to pick up new colours.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void Treemap::setBlocks(const QList<TreemapBlock> &blocks)
{
    m_blocks = blocks;
    // The hovered block may be gone; the next mouse move finds the new one. The selected key is
    // kept, so its ring returns if the new level has that entry.
    m_hoveredKey.clear();
    // Tiles hold indices into m_blocks, so they must be rebuilt before anything looks up or paints
    // a tile; old ones could point past the end of the new list.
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
    // A second-level tile carries its folder's index in top, so this works for both levels.
    return tile ? m_blocks[tile->top].key : QString();
}

QRectF Treemap::blockRect(const QString &key) const
{
    // This is the whole snapped tile; the painted shape is slightly smaller.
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
    // The search passes over files, so a point on a file shown inside a folder falls through to
    // the folder's own tile.
    if (const Tile *folder = tileAt(event->position(), true)) {
        emit activated(blockOf(*folder).key);
        return;
    }
    const QString top = topKeyAt(event->position());
    if (top.isEmpty())
        return;
    // The selection is set before the signal goes out, so a receiver that asks for selectedKey()
    // gets the new one.
    setSelectedKey(top);
    emit selected(top);
}

void Treemap::contextMenuEvent(QContextMenuEvent *event)
{
    const QString key = keyAt(event->pos());
    if (key.isEmpty())
        return QWidget::contextMenuEvent(event);
    emit actionsRequested(key, event->globalPos());
}

void Treemap::setHoveredKey(const QString &key)
{
    // Moves within one block end here, without a repaint for each of them.
    if (m_hoveredKey == key)
        return;
    m_hoveredKey = key;
    update();
}

void Treemap::describe()
{
    QStringList largest;
    // first() must not be asked for more entries than the list has, hence the minimum. The blocks
    // come largest first, so these are the largest.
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
        // The index i is kept even when earlier blocks were too small to draw. It also picks the
        // fill, so a block's tint depends on its place in the list, not on how many are visible.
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
        // A negative size counts as zero here, so it cannot inflate the rest.
        shown += std::max<qint64>(child.size, 0);
    }
    const qint64 rest = parent.size - shown;
    // The rest goes before the first smaller entry, which keeps the sizes in descending order. A
    // folder of 100 with entries 50, 20 and 10 has a rest of 20, and the list becomes 50, 20, 20,
    // 10.
    const auto restAt = std::find_if(sizes.cbegin(), sizes.cend(), [rest](qint64 size) { return size < rest; });
    const qsizetype restIndex = restAt - sizes.cbegin();
    if (rest > 0)
        sizes.insert(restIndex, rest);
    const QList<QRectF> rects = squarify(sizes, body);
    for (qsizetype i = 0; i < parent.children.size(); ++i) {
        // Entries from restIndex on sit one place later in rects. In the example above the entry
        // of 10 has index 2 but takes rects[3]; rects[2] is the rest and gets no tile. Without a
        // rest nothing shifts.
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
    // The smallest shape accepted, 48 wide and the header plus 24 high, leaves a body of 45 by 23
    // after the insets below.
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
    // Entries lie on top of their folder's tile, so they are searched first. The returned pointer
    // is into these lists and holds until the next layOut(). A point on a shared edge is inside
    // both tiles, and the earlier one wins.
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
    // An empty key means nothing is selected, so it must not match a block whose key happens to be
    // empty.
    if (key.isEmpty())
        return nullptr;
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
    // The ring comes last, or the entries and later blocks could paint over it.
    paintSelection(painter);
}

void Treemap::paintTop(QPainter &painter, const Tile &tile) const
{
    const TreemapBlock &block = m_blocks[tile.top];
    const QColor fill = lit(tile, topFill(*this, tile.top, block.drillable));
    const QRectF shape = topShape(tile.rect);
    painter.fillPath(rounded(shape, topRadius), fill);
    if (tile.body.isEmpty())
        paintLabel(painter, shape, block.label, block.size, fill, true);
    else
        paintHeader(painter, shape, block.label, block.size, fill);
}

// The entries keep to the folder's rounded corners.
void Treemap::paintChildren(QPainter &painter, const Tile &top) const
{
    if (top.body.isEmpty())
        return;
    painter.save();
    // The clip is confined by save and restore, so it does not cut off the next folder.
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
    // The parent's unlit fill is the base, so hovering over a folder's header leaves the tints of
    // its entries as they were.
    const QColor parentFill = topFill(*this, tile.top, parent.drillable);
    const QColor fill = lit(tile, childFill(*this, parentFill, tile.child, block.drillable));
    const QRectF shape = childShape(tile.rect);
    // The separator colour fills the whole tile first; the shape on top is one pixel short on the
    // right and bottom, and that strip remains as the dividing line.
    painter.fillRect(tile.rect, separator(*this, parentFill));
    painter.fillRect(shape, fill);
    paintLabel(painter, shape, block.label, block.size, fill, false);
}

void Treemap::paintSelection(QPainter &painter) const
{
    // A key that belongs to a second-level block draws no ring.
    if (const Tile *selected = tileFor(m_selectedKey); selected && selected->child < 0) {
        painter.setPen(QPen(primaryText(), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the path, so moving the path in by 1 puts the ring's
        // outer edge on the block's edge. The radius shrinks by the same 1 to follow the corner.
        painter.drawPath(rounded(topShape(selected->rect).adjusted(1, 1, -1, -1), topRadius - 1));
        painter.setPen(Qt::NoPen);
    }
}

// The block under the pointer is lit before its label goes on, so the label keeps its
// contrast.
QColor Treemap::lit(const Tile &tile, const QColor &fill) const
{
    // The hovered key is that of the deepest block, so a folder is not lit while the pointer is on
    // one of its entries. The empty check keeps blocks without a key from lighting up when nothing
    // is hovered.
    return !m_hoveredKey.isEmpty() && blockOf(tile).key == m_hoveredKey ? mixed(fill, Qt::white, 0.2) : fill;
}

} // namespace kavo
