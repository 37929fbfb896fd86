// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SpaceItem.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kavo {

class Model;
class SpaceRow;

// The bordered list of the space map: one row per folder of Model::space, largest first,
// with hairlines between them. With no folders yet it says whether they are being measured
// or were never measured. With `leftovers` set it lists Model::leftovers instead.
class SpaceList : public QWidget {
    Q_OBJECT
public:
    explicit SpaceList(Model &model, bool leftovers = false, QWidget *parent = nullptr);

    const QList<SpaceRow *> &rows() const { return m_rows; }
    // The line shown in place of the rows; empty while there are rows.
    QString emptyText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QList<SpaceItem> &items() const;
    void rebuild();
    void updateEmptyText();

    Model &m_model;
    bool m_leftovers;
    QVBoxLayout *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QList<SpaceRow *> m_rows;
};

} // namespace kavo
