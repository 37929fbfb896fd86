// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TrashListing.h"

#include <QWidget>

class QThreadPool;

namespace kavo {

class CategoryBox;

// What the Trash holds, item by item: name, the folder it came from, when it was deleted and
// its size, largest first, the largest 200. Read on a worker when it is made, so a Trash of
// thousands of items never holds up the window.
class TrashList : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownItems = 200;

    // Lists every Trash of the user that emptying would empty.
    explicit TrashList(QThreadPool &jobs, QWidget *parent = nullptr);
    // Shows the given items (demonstration mode's samples, or a listing read before).
    explicit TrashList(const QList<Engine::TrashedItem> &items, QWidget *parent = nullptr);

    // The names shown, in order; empty until the Trash is read.
    QStringList names() const;
    // The items shown, once read.
    const QList<Engine::TrashedItem> &items() const { return m_items; }

signals:
    void read();

private:
    CategoryBox *makeBox();
    void fill(CategoryBox *box, const QList<Engine::TrashedItem> &items);

    QList<Engine::TrashedItem> m_items;
};

} // namespace kavo
