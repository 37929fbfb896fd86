// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CacheTarget.h"
#include "engine/Removal.h"

#include <QList>
#include <QSet>
#include <optional>

namespace kavo {

// The caches the quick clean deletes, in the order they are measured, cleaned and shown:
// the eleven every platform knows (those without a place here measure 0), then the
// platform's own. Built afresh on every call so names and notes follow the current
// language; it reads no folder, so the interface thread may call it.
QList<CacheTarget> quickTargets();

// The per-user cache folder of the system, ending in "/".
QString userCacheDir();

namespace Engine {

// The folders of a target that exist now, in catalogue order, each place's "*" matches
// in name order (for the Codex target, its stale releases).
QStringList urls(const CacheTarget &target);

// Releases of the Codex command-line tool that may go: all but the active one, the two
// newest and any a running process uses; "standalone" first, then "app-server-daemon",
// each oldest first.
QStringList codexOldReleases();

// The sum of the sizes of the target's folders.
qint64 size(const CacheTarget &target);

// The target's folders as they are now, to be deleted for good by the removal pipeline
// (engine/Removal.h). Blockers are the caller's business.
RemovalTarget removalOf(const CacheTarget &target, const QString &logLabel);

} // namespace Engine
} // namespace kavo
