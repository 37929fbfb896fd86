// SPDX-License-Identifier: GPL-3.0-or-later
// The Home clean of the ticked categories: one plan, one report.
#include "model/Model.h"

#include "cache/Blockers.h"
#include "cache/CacheCatalogue.h"
#include "cache/CleanStatuses.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/Engine.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Cleans the ticked Home categories in one removal after a single question. cleanSelected words
// the question and passes the ids of the ticked panes to runClean, which copies the chosen items
// first and then has the plan built and carried out in the background. publishClean brings the
// outcome back into the model. In demonstration mode simulateClean makes up a plan and a report
// from the current figures and feeds them to the same publishClean, so both routes end alike.
Engine::RemovalTarget toTrash(const QString &id, const QString &logLabel, const QList<Engine::RemovalEntry> &entries)
{
    return {id, Engine::RemovalWay::moveToTrash, entries, logLabel, true};
}

QList<Engine::RemovalEntry> entriesOf(const QList<SpaceItem> &items)
{
    QList<Engine::RemovalEntry> entries;
    for (const SpaceItem &item : items)
        entries.append({item.url, item.size});
    return entries;
}

QList<Engine::RemovalEntry> entriesOf(const QList<FileItem> &items)
{
    QList<Engine::RemovalEntry> entries;
    for (const FileItem &item : items)
        entries.append({item.url, item.size});
    return entries;
}

// A report of a clean that removed everything it was given: demonstration mode's.
Engine::RemovalReport pretendedReport(const Engine::RemovalPlan &plan, const QMap<QString, qint64> &cacheSizes)
{
    Engine::RemovalReport report;
    for (const Engine::RemovalTarget &target : plan.targets) {
        Engine::TargetReport done{target.id, target.way, {}};
        // A moved file books its size in the last figure and 0 in the one before, since it still
        // takes up space while it lies in the Trash.
        for (const Engine::RemovalEntry &entry : target.entries)
            done.entries.append({entry.path, Engine::Outcome::done, {}, 0, entry.size});
        // The demonstration's cache targets carry no entries, so their size is looked up by target
        // id and booked as freed. An id without a measured size counts as 0.
        if (target.way == Engine::RemovalWay::deleteForever)
            done.entries.append({target.id, Engine::Outcome::done, {}, cacheSizes.value(target.id), 0});
        report.targets.append(done);
    }
    return report;
}

} // namespace

void Model::cleanSelected()
{
    QList<Category> selected;
    for (const Category &category : categories()) {
        if (isChecked(category))
            selected.append(category);
    }
    // With nothing ticked there is no question and the model stays as it was.
    if (selected.isEmpty())
        return;

    QStringList lines;
    QList<Pane> panes;
    for (const Category &category : selected) {
        lines.append(u"• %1: %2"_s.arg(category.title, fmt(category.size)));
        // Only the ids go on to runClean. It collects the items again once the question is
        // confirmed, so the sizes listed here are those from when it was asked.
        panes.append(category.id);
    }
    const QString closing = panes.contains(Pane::trash)
        ? kavo::tr(u"Cache dihapus karena dibuat ulang sendiri. File lain dipindah ke Trash, lalu Trash dikosongkan permanen."_s,
                   u"Caches are deleted because they rebuild. Other files move to the Trash, then the Trash is emptied permanently."_s)
        : kavo::tr(u"Cache dihapus karena dibuat ulang sendiri. File lain dipindah ke Trash dan masih bisa dikembalikan."_s,
                   u"Caches are deleted because they rebuild. Other files move to the Trash and can still be restored."_s);
    const QString total = fmt(selectedTotal());
    ask(kavo::tr(u"Bersihkan %1?"_s.arg(total), u"Clean %1?"_s.arg(total)), lines.join(u'\n') + u"\n\n"_s + closing,
        kavo::tr(u"Bersihkan"_s, u"Clean"_s), [this, panes] { runClean(panes); });
}

void Model::runClean(const QList<Pane> &panes)
{
    setBusy(true);
    setLastFailures({});
    if (demo()) {
        simulateClean(panes);
        return;
    }
    // The three lists and the free space are taken before the background work starts, and the
    // lambda holds copies, so the worker does not read the model for them. An unticked category
    // becomes an empty list.
    const QList<CacheTarget> targets = panes.contains(Pane::cache) ? quickTargets() : QList<CacheTarget>();
    const QList<SpaceItem> leftovers = panes.contains(Pane::leftovers) ? leftoverChosen() : QList<SpaceItem>();
    const QList<FileItem> downloads = panes.contains(Pane::large) ? largeChosenItems() : QList<FileItem>();
    const bool emptyTrash = panes.contains(Pane::trash);
    const qint64 freeBefore = m_free;

    removeInBackground(
        [=, this] {
            // Which applications are open is read from /proc, off the interface thread.
            const CachePlan cache = planCacheClean(targets, openAppsNow(), u"clean"_s);
            // The leftovers plan serves as the base and the caches are put in front of it, which
            // gives the order caches, leftovers, downloads, Trash.
            PlannedRemoval planned = leftoverPlan(leftovers);
            planned.skippedFor = cache.skippedFor;
            planned.plan.targets = cache.targets + planned.plan.targets;
            if (!downloads.isEmpty())
                planned.plan.targets.append(toTrash(u"downloads"_s, u"clean"_s, entriesOf(downloads)));
            // Last: what the clean moved to the Trash goes with it.
            if (emptyTrash)
                planned.plan.targets.append(Engine::everyTrash(u"clean"_s, false));
            return planned;
        },
        [this, panes, freeBefore](const PlannedRemoval &planned, const Engine::RemovalReport &report) {
            publishClean(panes, planned, report, freeBefore);
        });
}

// The Home clean of demonstration mode: every ticked category is cleaned on paper only.
void Model::simulateClean(const QList<Pane> &panes)
{
    PlannedRemoval planned;
    if (panes.contains(Pane::cache)) {
        for (auto it = m_sizes.begin(); it != m_sizes.end(); ++it)
            planned.plan.targets.append({it.key(), Engine::RemovalWay::deleteForever, {}, {}, false});
    }
    if (panes.contains(Pane::leftovers))
        planned.plan.targets.append(toTrash(u"leftovers"_s, {}, entriesOf(leftoverChosen())));
    if (panes.contains(Pane::large))
        planned.plan.targets.append(toTrash(u"downloads"_s, {}, entriesOf(largeChosenItems())));
    // The report must be made before the sizes are set to zero below, because it reads the cache
    // figures from m_sizes.
    Engine::RemovalReport report = pretendedReport(planned.plan, m_sizes);
    // Added after pretendedReport and without entries: what emptying the Trash frees is worked out
    // separately in trashFreed.
    if (panes.contains(Pane::trash))
        report.targets.append({u"trash"_s, Engine::RemovalWay::emptyTrash, {}});
    if (panes.contains(Pane::cache)) {
        QMap<QString, qint64> sizes = m_sizes;
        for (qint64 &size : sizes)
            size = 0;
        setSizes(sizes);
    }
    // An emptied Trash gives back its old content and what this clean has just moved there. With 3
    // GB of caches, 1 GB moved and 2 GB already in the Trash, free space grows by 3 + 2 + 1 = 6
    // GB.
    const qint64 trashFreed = panes.contains(Pane::trash) ? trashSize() + report.moved() : 0;
    planned.diskAfter = {m_free + report.freed() + trashFreed, m_total};
    const qint64 freeBefore = m_free;
    applyReport(report);
    publishClean(panes, planned, report, freeBefore);
}

void Model::publishClean(const QList<Pane> &panes, const PlannedRemoval &planned, const Engine::RemovalReport &report,
                         qint64 freeBefore)
{
    setStatuses(cacheStatuses(planned.skippedFor, report));
    // Items the plan left alone are taken off the list, working on a copy so that the change goes
    // through the setter.
    QList<SpaceItem> leftovers = m_leftovers;
    leftovers.removeIf([&planned](const SpaceItem &item) { return planned.leftAlone.contains(item); });
    setLeftovers(leftovers);
    // Has to come before setLastFreed below, which compares the new m_free with freeBefore.
    setFree(planned.diskAfter.free);
    setTotal(planned.diskAfter.total);
    setLastFailures(report.with(Engine::Outcome::failed) + report.with(Engine::Outcome::stopped));

    qint64 cacheFreed = 0;
    for (const Engine::TargetReport &target : report.targets)
        cacheFreed += target.way == Engine::RemovalWay::deleteForever ? target.freed() : 0;
    const qint64 moved = report.moved();
    // Moved files count as freed only if the Trash was ticked and is now known to be empty. An
    // unmeasured Trash has no value, which does not equal 0, so the files then stay counted as
    // moved.
    const bool movedIsFreed = panes.contains(Pane::trash) && m_trashBytes == 0;
    setLastMoved(movedIsFreed ? 0 : moved);
    // The larger of two figures wins, as other programs may write to the disk meanwhile. If free
    // space grew by 3 GB while 2 GB of caches were deleted and 4 GB went through the emptied
    // Trash, the result is max(3, 2 + 4) = 6 GB. Older Trash content shows up only in the disk
    // difference, which can then be the larger one.
    setLastFreed(std::max(m_free - freeBefore, cacheFreed + (movedIsFreed ? moved : 0)));
    // A demonstration leaves no trace in the log or the saved preferences.
    if (!demo()) {
        Engine::log(u"clean: dibebaskan %1, ke Trash %2"_s.arg(fmt(m_lastFreed), fmt(m_lastMoved)));
        Prefs::set(Prefs::lastCleaned, Clock::now());
        Prefs::set(Prefs::lastFreed, double(m_lastFreed + m_lastMoved));
    }

    setBusy(false);
    setPhase(Phase::done);
    refreshQuick({});
}

} // namespace kavo
