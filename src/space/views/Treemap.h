// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace kavo {

// One entry of the space map as the treemap shows it.
struct TreemapBlock {
    QString key;    // identifies the entry: its path
    QString label;  // the name shown
    qint64 size = 0;
    bool drillable = false;        // a folder that can be opened
    QList<TreemapBlock> children;  // its own largest entries (second level); may be empty
};

// The space map as nested blocks: the entries of one level squarified over the whole
// widget, each with an area proportional to its size, and inside every folder that has
// room its own largest entries under a header strip. Whatever a folder holds beyond the
// entries it was given stays in the folder's colour.
//
// The list beside it stays the primary control: the treemap takes no focus, and a click
// only selects a top-level entry (a file) or asks to open a folder. The layout is computed
// when the blocks or the size change, never while painting.
class Treemap : public QWidget {
    Q_OBJECT
public:
    explicit Treemap(QWidget *parent = nullptr);

    // The current level, largest first.
    void setBlocks(const QList<TreemapBlock> &blocks);
    const QList<TreemapBlock> &blocks() const { return m_blocks; }
    // Rings that top-level block; announces nothing.
    void setSelectedKey(const QString &key);
    QString selectedKey() const { return m_selectedKey; }

    // The key of the deepest block drawn under `point` (a second-level block when the point
    // is on one), or empty; and the key of the top-level block there.
    QString keyAt(const QPointF &point) const;
    QString topKeyAt(const QPointF &point) const;
    // The rectangle a block was given in widget coordinates; empty when it is not drawn
    // (too small, or hidden in a folder without room for its entries).
    QRectF blockRect(const QString &key) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click on a file at the top level, or on a file inside no folder: select that entry.
    void selected(const QString &topLevelKey);
    // A click inside a folder: open the deepest folder under the pointer.
    void activated(const QString &key);
    // A right click: the actions of the deepest block under the pointer are wanted.
    void actionsRequested(const QString &key, const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // A block that is drawn: top is its index in m_blocks, child its index among that
    // block's children (or -1 for the top-level block itself). body is where the top-level
    // block's entries go, empty when they are not shown.
    struct Tile {
        qsizetype top = 0;
        qsizetype child = -1;
        QRectF rect;
        QRectF body;
    };

    void layOut();
    void layOutChildren(qsizetype top, const QRectF &body);
    QRectF childArea(const TreemapBlock &block, const QRectF &shape) const;
    const TreemapBlock &blockOf(const Tile &tile) const;
    const Tile *tileAt(const QPointF &point, bool drillableOnly) const;
    const Tile *tileFor(const QString &key) const;
    void setHoveredKey(const QString &key);
    void describe();

    void paintTop(QPainter &painter, const Tile &tile) const;
    void paintChildren(QPainter &painter, const Tile &top) const;
    void paintChild(QPainter &painter, const Tile &tile) const;
    void paintSelection(QPainter &painter) const;
    QColor lit(const Tile &tile, const QColor &fill) const;

    QList<TreemapBlock> m_blocks;
    QList<Tile> m_tops;
    QList<Tile> m_children;
    QString m_selectedKey;
    QString m_hoveredKey;
};

} // namespace kavo
