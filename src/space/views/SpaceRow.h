// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SpaceItem.h"

#include <QIcon>
#include <QWidget>

class QLabel;
class QToolButton;

namespace kavo {

// One folder of the space map: its icon, its name over a size bar and its place, and its
// size at the trailing edge. The bar is measured against `maxSize`, the largest folder of
// the map, so the first row's bar is full and the others show their share of it. While the
// pointer rests on the row a magnifying glass appears that shows the folder in the file
// manager.
class SpaceRow : public QWidget {
    Q_OBJECT
public:
    SpaceRow(const SpaceItem &item, qint64 maxSize, QWidget *parent = nullptr);

    const SpaceItem &item() const { return m_item; }
    qint64 maxSize() const { return m_maxSize; }
    bool isHovered() const { return m_hovered; }
    QToolButton *revealButton() const { return m_reveal; }
    QString sizeText() const;

    // How long the filled part of a bar `available` wide is: the item's share of the
    // largest, but never thinner than its own height, so a tiny folder still shows a dot.
    static qreal barWidth(qint64 size, qint64 maxSize, qreal available);
    static constexpr qreal barHeight = 4;
    static constexpr qreal iconSide = 26;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);
    void reveal();
    void recolour();
    QRectF iconRect() const;

    SpaceItem m_item;
    qint64 m_maxSize;
    bool m_hovered = false;
    QIcon m_icon;
    QWidget *m_iconSlot = nullptr;
    QToolButton *m_reveal = nullptr;
    QLabel *m_size = nullptr;
};

} // namespace kavo
