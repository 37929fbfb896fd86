// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Category.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QToolButton;

namespace kavo {

class Model;
class IconTile;
class RiskBadge;
class SecondaryLabel;

// One category of the Home results: tick box, icon, title with its risk, the detail line,
// the size and a chevron to the category's page. The row follows the Model by itself: it
// finds its category again (by id) whenever a measurement or the ticks change.
//
// Clicking anywhere on the row toggles the tick box, like the label of a check box would.
class CategoryRow : public QWidget {
    Q_OBJECT
public:
    CategoryRow(Model &model, const Category &category, QWidget *parent = nullptr);

    const Category &category() const { return m_category; }
    // Hidden for the categories that are never ticked here (App data, Large files with
    // nothing chosen): they keep an empty column instead.
    QAbstractButton *tickBox() const { return m_tick; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *makeLeading();
    QWidget *makeTexts();
    QToolButton *makeChevron();
    void reread();
    void display(const Category &category);

    Model &m_model;
    Category m_category;
    QAbstractButton *m_tick = nullptr;
    IconTile *m_icon = nullptr;
    QLabel *m_title = nullptr;
    RiskBadge *m_risk = nullptr;
    SecondaryLabel *m_detail = nullptr;
    SecondaryLabel *m_size = nullptr;
};

} // namespace kavo
