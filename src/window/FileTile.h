// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileItem.h"

#include <QIcon>
#include <QVariantAnimation>
#include <QWidget>

class QAbstractButton;

namespace kavo {

class Model;

// One item of the Downloads grid as a card: the file manager's icon on a small plate, the
// name shortened in the middle and the size. Under the pointer the card lifts a little
// and offers reveal and move-to-Trash buttons; the same two actions are in its context
// menu. The whole card is disabled while the Model is busy.
//
// Moving goes through Model::trash, so an application bundle that sits in Downloads is
// uninstalled with its data rather than dropped into the Trash alone.
class FileTile : public QWidget {
    Q_OBJECT

public:
    FileTile(Model &model, const FileItem &item, QWidget *parent = nullptr);

    const FileItem &item() const { return m_item; }
    QString name() const;
    bool isHovered() const { return m_hovered; }
    // How far the card is lifted now, 0 to 2.
    qreal lift() const;
    QAbstractButton *revealButton() const { return m_reveal; }
    QAbstractButton *moveButton() const { return m_move; }

    void reveal();
    void moveToTrash();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setHovered(bool hovered);
    bool focusWithin() const;
    void placeButtons();
    QRectF cardRect() const;
    void paintCard(QPainter &painter, const QRectF &card);
    void paintContent(QPainter &painter, const QRectF &card);

    Model &m_model;
    FileItem m_item;
    QIcon m_icon;
    bool m_hovered = false;
    QVariantAnimation m_hover;
    QAbstractButton *m_reveal = nullptr;
    QAbstractButton *m_move = nullptr;
};

} // namespace kavo
