// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/CheckRow.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace kavo {

class Model;
class PrimaryButton;
struct DuplicateGroup;

// The Duplicates page's list: a search button until the first search, then each group of
// copies in its own panel, the most wasteful first, every copy with its folder and date, an
// open and a reveal button and a tick; the oldest copy is unticked and stays. Below them,
// Move to Trash for the ticked copies and Search again.
//
// A new search's groups build the list again; a tick, a search starting or ending and work
// elsewhere update the rows, notes and buttons in place, so the keyboard stays where it was.
class DuplicatesContent : public QWidget {
    Q_OBJECT

public:
    explicit DuplicatesContent(Model &model, QWidget *parent = nullptr);

    void rebuild();
    PrimaryButton *trashButton() const { return m_trash; }
    PrimaryButton *searchButton() const { return m_search; }
    // The row of a copy, or null.
    CheckRow *rowFor(const QString &path) const { return m_rows.value(path); }
    // The note under the group whose first copy is `path`, or null.
    QLabel *noteFor(const QString &path) const { return m_notes.value(path); }

private:
    void buildEmpty(QVBoxLayout *stack);
    QWidget *groupBox(const DuplicateGroup &group);
    QWidget *groupHeading(const DuplicateGroup &group, QWidget *parent);
    CheckRow *copyRow(const DuplicateGroup &group, int index);
    QLayout *footer();
    void addStopButton(QHBoxLayout *row);
    void tick(const QString &path, bool on);
    void showState();
    void showTicks();

    Model &m_model;
    QWidget *m_body = nullptr;
    QHash<QString, QPointer<CheckRow>> m_rows;
    QHash<QString, QPointer<QLabel>> m_notes; // by the group's first copy
    PrimaryButton *m_trash = nullptr;
    PrimaryButton *m_search = nullptr;
    QAbstractButton *m_stop = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_leftOut = nullptr;
};

} // namespace kavo
