// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CleanCaches.h"

#include "cache/Blockers.h"
#include "cache/CacheCatalogue.h"
#include "cli/Findings.h"
#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/Table.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/Removal.h"

#include <QJsonArray>
#include <numeric>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Removes the cache entries that the plan allows, or only measures them in a dry run, and reports
// the outcome as a table or as JSON. runCleanCaches() lets cleanAll() plan and carry out the work;
// the CleanOutcome it returns is then only read. Skipped targets come from the plan, while freed,
// failed and stopped entries come from the removal report, and the two are matched by target id.
// The result is printed even after an interruption, and the exit code is settled last.
struct CleanOutcome {
    QList<CacheTarget> targets;         // in catalogue order
    QMap<QString, QString> skippedFor;  // target id → the open application
    Engine::RemovalReport report;       // what went, or in a dry run would go
};

CleanOutcome cleanAll(bool dryRun, Progress &progress)
{
    // One look at the running applications for the whole clean, as the window takes it.
    CleanOutcome clean{quickTargets(), {}, {}};
    // A Flatpak application that is open keeps its own cache; the rest of the target goes.
    const CachePlan cache = planCacheClean(clean.targets, openAppsNow(), u"cepat"_s);
    // Kept from the plan because the removal report is built from cache.targets alone and does not
    // say which application was open.
    clean.skippedFor = cache.skippedFor;
    int step = 0;
    // The total counts entries, not targets: two targets with 3 and 2 entries give 5. The sum runs
    // in qsizetype and is narrowed to int once, at the end.
    const int steps = int(std::accumulate(cache.targets.begin(), cache.targets.end(), qsizetype(0),
                                          [](qsizetype n, const auto &target) { return n + target.entries.size(); }));
    // The callback holds references to the counter and the progress line, so the plan must not be
    // used after this function returns.
    const Engine::RemovalPlan plan{cache.targets, [&](const QString &path) {
                                       progress.show(u"[%1/%2] %3"_s.arg(QString::number(++step), QString::number(steps),
                                                                         readablePath(path)));
                                   }};
    // Both modes get the same plan, so a dry run looks at the very entries a real run would
    // remove.
    clean.report = dryRun ? Engine::dryRun(plan) : Engine::remove(plan);
    // The progress line has to go before the caller prints failures or the result.
    progress.clear();
    return clean;
}

QString nameOf(const CleanOutcome &clean, const QString &id)
{
    for (const CacheTarget &target : clean.targets) {
        if (target.id == id)
            return target.name;
    }
    // An id that the catalogue does not hold is shown as it is, so the row still has a label.
    return id;
}

// Flattens the entries with one outcome into a single list; each item carries its target's id,
// since the grouping by target is lost.
QJsonArray entriesJson(const CleanOutcome &clean, Engine::Outcome outcome, bool withReason)
{
    QJsonArray entries;
    for (const Engine::TargetReport &target : clean.report.targets) {
        for (const Engine::EntryReport &entry : target.with(outcome)) {
            QJsonObject item{{u"id"_s, target.id}};
            if (withReason)
                item.insert(u"reason"_s, entry.reason);
            putPath(item, u"path"_s, entry.path);
            entries.append(item);
        }
    }
    return entries;
}

QJsonObject outcomeJson(const CleanOutcome &clean, bool dryRun)
{
    QJsonArray skipped;
    // The keys of a QMap come sorted, so the ids are listed in that order and not in catalogue
    // order.
    for (const QString &id : clean.skippedFor.keys())
        skipped.append(id);
    const qint64 bytes = clean.report.freed();
    // "freed" is 0 in a dry run because nothing has gone; the measured amount is given as
    // "wouldFree" instead.
    QJsonObject document{{u"freed"_s, dryRun ? 0 : bytes},
                         {u"skipped"_s, skipped},
                         {u"errors"_s, entriesJson(clean, Engine::Outcome::failed, true)},
                         {u"stopped"_s, entriesJson(clean, Engine::Outcome::stopped, false)}};
    if (dryRun) {
        document.insert(u"dryRun"_s, true);
        document.insert(u"wouldFree"_s, bytes);
        // In a dry run "done" marks what would go. A real run does not list the entries it
        // removed.
        document.insert(u"remove"_s, entriesJson(clean, Engine::Outcome::done, false));
    }
    return document;
}

QString outcomeText(const CleanOutcome &clean, bool dryRun)
{
    Table table(dryRun ? kavo::tr(u"Cache yang akan dihapus (uji coba, tidak ada yang dihapus)"_s,
                                  u"Caches that would be deleted (dry run, nothing is deleted)"_s)
                       : u"Cache"_s);
    // A copy, because sorting must not reorder the report itself.
    QList<Engine::TargetReport> targets = clean.report.targets;
    // Largest first; the stable sort leaves targets of equal size in report order.
    std::stable_sort(targets.begin(), targets.end(), [](const auto &a, const auto &b) { return a.freed() > b.freed(); });
    for (auto it = clean.skippedFor.begin(); it != clean.skippedFor.end(); ++it) {
        // A target can be skipped in part: an open application keeps its own cache while the rest
        // goes. Such a target has entries in the report and gets its row from the loop below, so
        // the warning row is only for those with no entries at all.
        if (clean.report.target(it.key()).entries.isEmpty())
            table.addRow({nameOf(clean, it.key()), skippedNote(it.value()), u"–"_s}, Terminal::Tone::warning);
    }
    for (const Engine::TargetReport &target : targets) {
        const QList<Engine::EntryReport> done = target.with(Engine::Outcome::done);
        // A target whose removed entries held 0 bytes is still listed. Bytes may also be freed
        // without a finished entry; value(0) then gives an empty entry where first() would not be
        // allowed.
        if (target.freed() > 0 || !done.isEmpty())
            table.addRow({nameOf(clean, target.id), readablePath(done.value(0).path), fmt(target.freed())});
    }
    table.setEmptyText(kavo::tr(u"Cache sudah bersih."_s, u"Caches are clean."_s));
    const QString total = fmt(clean.report.freed());
    table.setTotal(dryRun ? kavo::tr(u"Akan dibebaskan"_s, u"Would free"_s) : kavo::tr(u"Dibebaskan"_s, u"Freed"_s),
                   total);
    return table.render();
}

} // namespace

int runCleanCaches(const Options &options)
{
    Progress progress;
    const CleanOutcome clean = cleanAll(options.dryRun, progress);
    // A dry run has freed nothing, so it leaves no line in the log.
    if (!options.dryRun)
        Engine::log(u"cepat: dibebaskan "_s + fmt(clean.report.freed()));
    const QList<Engine::EntryReport> failures = clean.report.with(Engine::Outcome::failed);
    for (const Engine::EntryReport &failure : failures)
        reportRemovalFailure(failure.path, failure.reason);
    if (options.json)
        printJson(outcomeJson(clean, options.dryRun));
    else
        Terminal::out(outcomeText(clean, options.dryRun));
    // Either sign of an interruption is enough, and it outranks failures: a run with both ends
    // with 130, not 1.
    if (clean.report.stopped || interrupted()) {
        const qsizetype left = clean.report.with(Engine::Outcome::stopped).size();
        Terminal::err(kavo::tr(u"kavo: dihentikan; %1 folder tidak disentuh.\n"_s.arg(left),
                               u"kavo: stopped; %1 folders were left untouched.\n"_s.arg(left)));
        return exitInterrupted;
    }
    // Skipped targets are not failures, so a run that skipped everything still ends with 0.
    return failures.isEmpty() ? exitDone : exitFailed;
}

} // namespace kavo::cli
