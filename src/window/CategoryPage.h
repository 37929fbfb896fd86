// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <QScrollArea>

class QVBoxLayout;

namespace kavo {

class CategoryContent;
class CategoryLayoutSwitch;
class DuplicatesContent;
class MeasuringCard;
class Model;
class ResultChip;
class Spring;

// The detail page of one category: cache, leftovers, trash, large, apps, appdata or
// duplicates.
// Every page has the same frame, a title with its risk badge and a sentence on what the
// category is, the last result, then the page's own list and action. The pane is fixed
// at creation. The page only reads the Model and calls its operations; the one thing it
// keeps is the Downloads arrangement, list or grid, stored under "downloadsLayout".
class CategoryPage : public QScrollArea {
    Q_OBJECT

public:
    CategoryPage(Model &model, Pane id, QWidget *parent = nullptr);

    Pane pane() const { return m_id; }
    QString title() const;
    // Null on the `duplicates` page, which has its own.
    CategoryContent *content() const { return m_content; }
    DuplicatesContent *duplicates() const { return m_duplicates; }
    // Null except on the `large` page.
    CategoryLayoutSwitch *layoutSwitch() const { return m_switch; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *header();
    QWidget *titleBlock();
    void showResult();
    void unfoldChip(double fraction);
    void chooseLayout(const QString &layout);
    void centreColumn();

    Model &m_model;
    Pane m_id;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_stack = nullptr;
    ResultChip *m_chip = nullptr;
    Spring *m_chipMotion = nullptr;
    bool m_chipWanted = false;
    MeasuringCard *m_measuring = nullptr;
    CategoryContent *m_content = nullptr;
    DuplicatesContent *m_duplicates = nullptr;
    CategoryLayoutSwitch *m_switch = nullptr;
};

} // namespace kavo
