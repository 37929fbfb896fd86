// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SpaceItem.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace kavo {

// What a row shows besides its item, and whether it opens: the theme icons tried in order
// (none: the platform's icon for the item's path), the symbol drawn when no theme has one.
struct RowLook {
    QStringList iconNames = {};
    QString symbol = QStringLiteral("folder");
    bool opens = false;
    // Its share of the level it is in, 0 to 1; negative when the level's total is unknown.
    double share = -1;
    // Whether it has a menu of actions (Model::mapItemActions).
    bool acts = false;
};

// One folder of the space map: its icon, its name over a size bar and its place, and its
// size at the trailing edge. The bar is measured against `maxSize`, the largest folder of
// the map, so the first row's bar is full and the others show their share of it. While the
// pointer rests on the row a magnifying glass appears that shows the folder in the file
// manager. A row with actions shows a quiet button for them while hovered or current, and
// asks for them on a right click, the Menu key and Shift+F10 too.
class SpaceRow : public QWidget {
    Q_OBJECT
public:
    SpaceRow(const SpaceItem &item, qint64 maxSize, QWidget *parent = nullptr);
    SpaceRow(const SpaceItem &item, qint64 maxSize, const RowLook &look, QWidget *parent = nullptr);

    const SpaceItem &item() const { return m_item; }
    qint64 maxSize() const { return m_maxSize; }
    bool isHovered() const { return m_hovered; }
    QToolButton *revealButton() const { return m_reveal; }
    QToolButton *actionsButton() const { return m_actions; }
    QString sizeText() const;
    // "12 %", empty without a share.
    QString shareText() const;
    // True for a folder the space map can open (a click or Return does).
    bool opens() const { return m_look.opens; }

    // How long the filled part of a bar `available` wide is: the item's share of the
    // largest, but never thinner than its own height, so a tiny folder still shows a dot.
    static qreal barWidth(qint64 size, qint64 maxSize, qreal available);
    static constexpr qreal barHeight = 4;
    static constexpr qreal iconSide = 26;

    // The share as people read it: whole percents, "<1 %" for a sliver.
    static QString shareOf(double share);

signals:
    void activated();
    // The actions' menu is wanted at `globalPos`.
    void actionsRequested(const QPoint &globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setHovered(bool hovered);
    void updateButtons();
    void reveal();
    void recolour();
    QRectF iconRect() const;

    SpaceItem m_item;
    qint64 m_maxSize;
    RowLook m_look;
    bool m_hovered = false;
    QIcon m_icon;
    QWidget *m_iconSlot = nullptr;
    QToolButton *m_reveal = nullptr;
    QToolButton *m_actions = nullptr;
    QLabel *m_share = nullptr;
    QLabel *m_size = nullptr;
    QLabel *m_chevron = nullptr;
};

} // namespace kavo
