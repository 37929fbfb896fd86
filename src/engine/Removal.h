// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The one way Kavo removes anything: a plan goes in, a report of what happened to every
// path comes out. Caches, leftovers, Downloads, applications, advanced items and the Trash
// all go through here; callers only build the plan and present the report.
namespace kavo::Engine {

enum class RemovalWay {
    deleteForever, // gone for good, folders with all they hold
    moveToTrash,   // into the user's Trash, where the desktop can restore it
    emptyTrash     // what every Trash of the user holds, gone for good
};

struct RemovalEntry {
    QString path;
    // The size the user was shown; what moving it to the Trash counts. Negative: measured
    // right before it moves.
    qint64 size = -1;
};

struct RemovalTarget {
    QString id; // what the target is to its caller: a cache target's id, "leftovers", …
    RemovalWay way = RemovalWay::deleteForever;
    QList<RemovalEntry> entries; // none for emptyTrash
    // What the cleanup log calls the work ("sisa aplikasi", "cepat", …), and whether a path
    // that went gets a line of its own (a failure always does).
    QString logLabel;
    bool logDone = true;
    // The id of an earlier target that must have gone completely first, or empty: the data
    // of an application moves only once the application itself did.
    QString onlyAfter = {};
    // What a folder its owner cannot change does to the removal (Go's module cache is
    // read-only on purpose and must be opened up first).
    ReadOnlyFolders readOnly = ReadOnlyFolders::keep;
};

struct RemovalPlan {
    QList<RemovalTarget> targets;
    // Called before each entry, on the worker that removes: progress for the command line,
    // and a fixed point for tests.
    std::function<void(const QString &path)> beforeEntry;
};

enum class Outcome {
    done,    // removed, or moved to the Trash
    failed,  // the system refused; `reason` is its own description
    skipped, // left alone on purpose; `reason` says why
    stopped  // not reached: the user asked to stop first
};

struct EntryReport {
    QString path;
    Outcome outcome = Outcome::done;
    QString reason;
    qint64 freed = 0; // allocated bytes really given back
    qint64 moved = 0; // bytes now in the Trash
    // Emptying the Trash also removes its own records; they count in bytes, not as items.
    bool housekeeping = false;
};

struct TargetReport {
    QString id;
    RemovalWay way = RemovalWay::deleteForever;
    QList<EntryReport> entries;

    qint64 freed() const;
    qint64 moved() const;
    QList<EntryReport> with(Outcome outcome) const;
    bool allDone() const { return with(Outcome::done).size() == entries.size(); }
};

struct RemovalReport {
    QList<TargetReport> targets;
    bool stopped = false; // the user asked to stop; what was not reached is `stopped`

    qint64 freed() const;
    qint64 moved() const;
    // The target `id`, or an empty one when the plan had none.
    TargetReport target(const QString &id) const;
    QList<EntryReport> with(Outcome outcome) const;
    // How many of the items the user knows (not the Trash's own records) ended so.
    qsizetype items(Outcome outcome) const;
    // How many of them are still there: failed, skipped or stopped before their turn.
    qsizetype itemsLeft() const;
};

// The target that empties every Trash of the user, as `logLabel` logs it.
RemovalTarget everyTrash(const QString &logLabel, bool logDone = true);

// Carries out the plan in order on the calling worker. Between entries it checks the stop
// flag of the thread (engine/Stop.h): once set, the rest is reported as stopped. Folders are
// deleted through descriptors reached from the home folder or an XDG root without following
// a link, never beyond another file system; a file's bytes count as freed only when its last
// link goes. Writes the cleanup log lines of every target from the report.
RemovalReport remove(const RemovalPlan &plan);

// What `remove` would free, removing nothing and writing no log: the same walk, a file
// counted once and only when every link to it lies inside the plan.
RemovalReport dryRun(const RemovalPlan &plan);

// The folder removal walks down from for `path`: the deepest of the home folder and the
// XDG roots that holds it; empty when none does.
QString trustedRootOf(const QString &path);

} // namespace kavo::Engine
