// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/Blockers.h"

#include "cache/CacheCatalogue.h"
#include "core/NativePath.h"
#include "engine/Places.h"
#include "engine/platform/Platform.h"

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Equality is tested first, so a longer `openName` that starts with the blocker is sure to have a
// character at `blocker.size()` and `at` stays in range. The space after the prefix is required:
// "Arc" matches "Arc Beta" but not "Archive". The comparison is case-sensitive.
bool names(const QString &blocker, const QString &openName)
{
    return openName == blocker || (openName.startsWith(blocker) && openName.at(blocker.size()) == u' ');
}

// The ids of the applications that have a folder of the target on disk now, in name order.
QStringList applicationsWithFolders(const CacheTarget &target)
{
    QStringList ids;
    for (const QString &place : target.paths) {
        for (const Engine::PlaceMatch &match : Engine::placeMatches(place, target.skipped)) {
            struct stat st;
            // The first folder of a match serves as the application id and is later looked up in
            // `nameById`. `lstat` does not follow links, so a link at the path counts as present
            // even when its target is gone.
            if (!match.folders.isEmpty() && !ids.contains(match.folders.first())
                && ::lstat(nativePath(match.path).constData(), &st) == 0)
                ids.append(match.folders.first());
        }
    }
    return ids;
}

// The target without the folders of open applications, and the names of those that had one.
CleanPlan withoutOpenApplications(const CacheTarget &target, const OpenApps &open)
{
    CacheTarget narrowed = target;
    // The list is rebuilt with the open applications' ids first and the target's own skipped
    // entries after them, so both stay excluded when the places are matched again.
    narrowed.skipped.clear();
    QStringList skippedNames;
    for (const QString &id : applicationsWithFolders(target)) {
        if (const auto name = open.nameById.constFind(id); name != open.nameById.constEnd()) {
            narrowed.skipped.append(id);
            skippedNames.append(*name);
        }
    }
    narrowed.skipped += target.skipped;
    if (skippedNames.isEmpty())
        return {target, std::nullopt};
    return {narrowed, skippedNames.join(u", "_s)};
}

} // namespace

OpenApps openAppsNow()
{
    OpenApps open;
    for (const RunningApp &app : Platform::current().runningApplications()) {
        if (app.name.isEmpty())
            continue;
        open.names.insert(app.name);
        // An application without an id can still hold back a target through `names`, but its
        // folder in a per-application target can't be recognised.
        if (!app.bundleId.isEmpty())
            open.nameById.insert(app.bundleId, app.name);
    }
    return open;
}

std::optional<QString> firstOpen(const QStringList &blockers, const QSet<QString> &openNames)
{
    // The result is the blocker, not the open application's name, so the unordered set can't
    // change it: the order of `blockers` decides.
    for (const QString &blocker : blockers) {
        for (const QString &name : openNames) {
            if (names(blocker, name))
                return blocker;
        }
    }
    return std::nullopt;
}

CleanPlan planClean(const CacheTarget &target, const OpenApps &open)
{
    if (const auto blocker = firstOpen(target.blockers, open.names)) {
        if (Engine::urls(target).isEmpty())
            return {target, std::nullopt};
        return {std::nullopt, *blocker};
    }
    // Reached only when no blocker is open. From here single folders are left out, never the whole
    // target.
    if (target.perApplication)
        return withoutOpenApplications(target, open);
    return {target, std::nullopt};
}

CachePlan planCacheClean(const QList<CacheTarget> &targets, const OpenApps &open, const QString &logLabel)
{
    CachePlan plan;
    for (const CacheTarget &target : targets) {
        const CleanPlan decided = planClean(target, open);
        // Both conditions can hold for one target: a per-application cache with one open
        // application is reported as skipped for it and still cleaned in its other folders.
        if (decided.skippedFor)
            plan.skippedFor.insert(target.id, *decided.skippedFor);
        if (decided.target)
            plan.targets.append(Engine::removalOf(*decided.target, logLabel));
    }
    return plan;
}

} // namespace kavo
