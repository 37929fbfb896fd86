// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CacheTarget.h"

#include <QList>
#include <QSet>
#include <optional>

namespace kavo {

// The eleven caches the quick clean deletes, in the order they are measured, cleaned and
// shown. Built afresh on every call so names and notes follow the current language.
QList<CacheTarget> quickTargets();

// The first of the target's blockers among the running applications: while it runs, a
// clean leaves the target alone.
std::optional<QString> blockerOf(const CacheTarget &target, const QSet<QString> &running);

// The per-user cache folder of the system, ending in "/".
QString userCacheDir();

namespace Engine {

// The folders of a target that exist now, in catalogue order (for the Codex target, its
// stale releases).
QStringList urls(const CacheTarget &target);

// Releases of the Codex command-line tool that may go: all but the active one, the two
// newest and any a running process uses; "standalone" first, then "app-server-daemon",
// each oldest first.
QStringList codexOldReleases();

// The sum of the sizes of the target's folders.
qint64 size(const CacheTarget &target);

struct CleanResult {
    qint64 freed = 0;
    std::optional<QString> error; // the last failure's description
};

// Measures, then deletes for good, each folder of the target. A failed folder does not
// stop the rest; what was deleted still counts. Neither checks blockers nor logs.
CleanResult clean(const CacheTarget &target);

} // namespace Engine
} // namespace kavo
