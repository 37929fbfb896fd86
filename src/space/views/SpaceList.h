// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MapLevel.h"
#include "core/SpaceItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace kavo {

class Model;
class SpaceRow;
struct RowLook;

// The bordered list of the space map: one row per folder of Model::space, largest first,
// with hairlines between them. With no folders yet it says whether they are being measured
// or were never measured. With `leftovers` set it lists Model::leftovers instead.
//
// Once a folder is open (Model::mapLevel) the list shows its entries, files and folders,
// the largest first. It is the keyboard's way through the map: arrows move between rows,
// Return opens a folder; the current row is what the picture above highlights.
//
// In the largest-files view (Model::mapView) it lists the largest files of the home instead.
// Every row of the map shows its share of the level and offers the map's actions.
class SpaceList : public QWidget {
    Q_OBJECT
public:
    explicit SpaceList(Model &model, bool leftovers = false, QWidget *parent = nullptr);

    const QList<SpaceRow *> &rows() const { return m_rows; }
    // The line shown in place of the rows; empty while there are rows.
    QString emptyText() const;
    // The line under the rows when a folder holds more than the list shows; else empty.
    QString moreText() const;

    // The row the keyboard is on (its path), empty when none.
    const QString &current() const { return m_current; }
    // Makes the row of `path` current; gives it the focus when `focus` is set.
    void setCurrent(const QString &path, bool focus = false);

    // Rows a level shows at most; a folder of a hundred thousand files lists its largest and
    // sums up the rest. The largest files are not cut: the scan keeps a bounded list of them
    // (Engine::largestFilesKept) for this view alone, and every one of them can be acted on.
    static constexpr int maxRows = 150;

    // The entry a row stands for, by its path; a default one when no row has it.
    MapEntry entryOf(const QString &path) const;
    // The menu of actions shown last, while it is open; null otherwise.
    QMenu *openMenu() const;
    // Pops up the actions of `entry` at `globalPos`.
    void showActions(const MapEntry &entry, const QPoint &globalPos);

signals:
    void currentChanged(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QList<SpaceItem> &items() const;
    void rebuild();
    void addRow(const SpaceItem &item, const MapEntry &entry, qint64 largest, RowLook look);
    void addLevelRows(const MapLevel &level);
    void addRankingRows();
    void addLargestRows();
    double shareOf(qint64 size) const;
    void updateEmptyText();
    void chooseCurrent(const QString &previousFolder, bool focus);
    bool moveCurrent(int key);

    Model &m_model;
    bool m_leftovers;
    QVBoxLayout *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_more = nullptr;
    QList<SpaceRow *> m_rows;
    QList<MapEntry> m_entries; // what each row stands for, in the order of m_rows
    QPointer<QMenu> m_menu;
    qint64 m_total = 0; // the level's total while the rows were made
    QString m_current;
    QString m_shownFolder; // the level the rows are of
};

} // namespace kavo
