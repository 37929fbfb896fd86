// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MapLevel.h"

#include <QHash>
#include <QScrollArea>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kavo {

class MapCrumbs;
class MeasuringCard;
class Model;
class ResultChip;
class SpaceList;
class Treemap;

// The space-map page: a short introduction, the last result, the measuring card while the
// space scan runs, and the list of the largest folders. It scrolls as a whole.
//
// With `leftovers` set the list shows the leftovers of removed applications instead of the
// map, without the map's introduction; the main window's map pane passes false.
//
// The map goes down: a folder row opens the folder, the crumbs above the list lead back,
// and Alt+Left, Backspace or the mouse's back button go up one level. A picture of the
// level, two levels deep, sits above the list and follows its current row. Every row and
// block has the map's actions (right click, Menu, Shift+F10).
//
// A switch above it turns the page to the largest files anywhere in the home, which the
// space scan found on its way, with the same rows and actions.
class SpacePane : public QScrollArea {
    Q_OBJECT
public:
    SpacePane(Model &model, bool leftovers, QWidget *parent = nullptr);

    // The page's title, which the sidebar also names it by.
    static QString title();

    bool showsLeftovers() const { return m_leftovers; }
    SpaceList *list() const { return m_list; }
    MapCrumbs *crumbs() const { return m_crumbs; }
    // Null on the leftovers page.
    Treemap *treemap() const { return m_treemap; }
    MeasuringCard *measuringCard() const { return m_card; }
    // The switch between the folders and the largest files; null on the leftovers page.
    QToolButton *foldersButton() const { return m_foldersButton; }
    QToolButton *largestButton() const { return m_largestButton; }
    // "Measured 3 minutes ago" beside the switch; empty before the first scan.
    QString measuredText() const;
    // Null while the Model has no result line.
    ResultChip *resultChip() const { return m_chip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateResult();
    void updateCard();
    void addWayDown();
    void updatePicture();
    void updateView();
    void addViewSwitch();
    void updateMeasured();
    void showBlockActions(const QString &key, const QPoint &globalPos);
    void goUp();

    Model &m_model;
    bool m_leftovers;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_stack = nullptr;
    ResultChip *m_chip = nullptr;
    MeasuringCard *m_card = nullptr;
    SpaceList *m_list = nullptr;
    MapCrumbs *m_crumbs = nullptr;
    Treemap *m_treemap = nullptr;
    QToolButton *m_foldersButton = nullptr;
    QToolButton *m_largestButton = nullptr;
    QLabel *m_measured = nullptr;
    QHash<QString, MapEntry> m_blockEntries; // what each block of the picture stands for
};

} // namespace kavo
