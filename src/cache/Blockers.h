// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Removal.h"
#include <QMap>

#include "core/CacheTarget.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace kavo {

// The applications open when a clean starts, taken on the interface thread.
struct OpenApps {
    QSet<QString> names;              // display names, as blockers name them
    QHash<QString, QString> nameById; // display name by application id, for per-application folders
};

OpenApps openAppsNow();

// The first of `blockers` that names an open application. A blocker names every
// application whose display name is the blocker or begins with it and a space, so
// "Firefox" also stands for "Firefox ESR" and "PyCharm" for "PyCharm Professional Edition".
std::optional<QString> firstOpen(const QStringList &blockers, const QSet<QString> &openNames);

// What a clean may do with a target while `open` runs, decided on the worker.
struct CleanPlan {
    // The target to clean (narrowed to the folders of closed applications), or nullopt when
    // the whole target waits for an application.
    std::optional<CacheTarget> target;
    // The open applications that kept something of it on disk, for "Skipped, {name} is open".
    std::optional<QString> skippedFor;
};

// A blocker only skips a target that has something on disk: an open application with
// nothing to clean is no reason to report a skip.
CleanPlan planClean(const CacheTarget &target, const OpenApps &open);

// The removal of every cache of `targets` that no open application keeps, in catalogue
// order, with the targets skipped for an open application (id → its name). Lists folders:
// call it on a worker.
struct CachePlan {
    QList<Engine::RemovalTarget> targets;
    QMap<QString, QString> skippedFor;
};
CachePlan planCacheClean(const QList<CacheTarget> &targets, const OpenApps &open, const QString &logLabel);

} // namespace kavo
