// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CacheTarget.h"
#include "core/Pane.h"
#include "engine/TrashListing.h"

#include <QHash>
#include <QSet>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

class QLayout;

namespace kavo {

class CheckRow;
class Model;
class PrimaryButton;

// What a category page lists and offers below its header: the cache targets, the
// leftovers, the Trash, the Downloads (as rows or tiles), the applications or the app
// data, with the action that goes with them.
//
// It follows the Model live by building its items again whenever something it shows
// changes; the old items are detached at once and deleted once their own signal handling
// is over. A tick only changes the ticks and the footer in place, so the focus stays.
class CategoryContent : public QWidget {
    Q_OBJECT

public:
    CategoryContent(Model &model, Pane id, QWidget *parent = nullptr);

    // The Downloads as tiles rather than rows; only the `large` page uses it.
    void setGrid(bool grid);
    bool isGrid() const { return m_grid; }
    void rebuild();

private:
    void followModel();
    void updateTicks();
    bool isTicked(const QString &id) const;
    QString downloadSummary() const;
    void buildCache(QVBoxLayout *stack);
    void buildLeftovers(QVBoxLayout *stack);
    void buildTrash(QVBoxLayout *stack);
    void buildLarge(QVBoxLayout *stack);
    void buildDownloadList(QVBoxLayout *stack);
    void buildDownloadGrid(QVBoxLayout *stack);
    void buildApps(QVBoxLayout *stack);
    void buildAppData(QVBoxLayout *stack);
    QLayout *withStopButton(QWidget *button);
    QWidget *cacheRow(int index);
    QWidget *cacheFolders(const CacheTarget &target, QWidget *row);
    QWidget *trashList();
    QWidget *leftoverRow(int index);
    QWidget *downloadRow(int index);
    QWidget *appRow(int index);
    QWidget *appDataRow(int index);

    Model &m_model;
    Pane m_id;
    bool m_grid = false;
    QWidget *m_body = nullptr;
    // What a tick changes in place; all belong to m_body.
    QHash<QString, CheckRow *> m_tickRows; // by leftover id or download path
    PrimaryButton *m_move = nullptr;
    QLabel *m_summary = nullptr;
    QSet<QString> m_openCaches; // cache targets whose folders are shown, by id
    // What was read last, and at which figure: the page is built again on every change of
    // the Model it follows, and reads again only what may have changed.
    struct CacheListing {
        qint64 figure = 0;
        QString text;
    };
    QHash<QString, CacheListing> m_cacheListings; // by cache target id
    struct TrashRead {
        std::optional<qint64> figure;
        QList<Engine::TrashedItem> items;
    };
    std::optional<TrashRead> m_trashRead;
};

} // namespace kavo
