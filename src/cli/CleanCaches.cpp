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

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

struct Failure {
    QString id;
    QString path;
    QString reason;
};

struct TargetOutcome {
    CacheTarget target;
    std::optional<QString> blocker;
    QStringList places; // what it removed, or in a dry run would remove
    qint64 bytes = 0;   // freed, or in a dry run would be freed
};

struct CleanOutcome {
    QList<TargetOutcome> targets;
    QList<Failure> failures;
    qint64 bytes = 0;
};

// Deletes one target. The engine reports only the last failure's text, so the folders
// that are still there afterwards are the ones it could not remove.
TargetOutcome cleanTarget(TargetOutcome outcome, QList<Failure> &failures)
{
    const Engine::CleanResult cleaned = Engine::clean(outcome.target);
    outcome.bytes = cleaned.freed;
    if (cleaned.error) {
        for (const QString &left : Engine::urls(outcome.target)) {
            failures.append({outcome.target.id, left, *cleaned.error});
            outcome.places.removeAll(left);
        }
    }
    return outcome;
}

CleanOutcome cleanAll(bool dryRun, Progress &progress)
{
    // One look at the running applications for the whole clean, as the window takes it.
    const OpenApps open = openAppsNow();
    CleanOutcome clean;
    const QList<CacheTarget> targets = quickTargets();
    for (int i = 0; i < targets.size() && !interrupted(); ++i) {
        const CacheTarget &target = targets[i];
        progress.show(u"[%1/%2] %3"_s.arg(QString::number(i + 1), QString::number(targets.size()), target.name));
        // A Flatpak application that is open keeps its own cache; the rest of the target goes.
        const CleanPlan plan = planClean(target, open);
        TargetOutcome outcome{plan.target.value_or(target), plan.skippedFor,
                              plan.target ? Engine::urls(*plan.target) : QStringList()};
        if (!plan.target)
            outcome.places.clear();
        else if (dryRun)
            outcome.bytes = Engine::size(*plan.target);
        else
            outcome = cleanTarget(outcome, clean.failures);
        clean.bytes += outcome.bytes;
        clean.targets.append(outcome);
    }
    progress.clear();
    std::stable_sort(clean.targets.begin(), clean.targets.end(),
                     [](const TargetOutcome &a, const TargetOutcome &b) { return a.bytes > b.bytes; });
    return clean;
}

QJsonObject outcomeJson(const CleanOutcome &clean, bool dryRun)
{
    QJsonArray skipped, errors, removes;
    for (const TargetOutcome &target : clean.targets) {
        if (target.blocker)
            skipped.append(target.target.id);
        for (const QString &place : target.places) {
            QJsonObject remove{{u"id"_s, target.target.id}};
            putPath(remove, u"path"_s, place);
            removes.append(remove);
        }
    }
    for (const Failure &failure : clean.failures) {
        QJsonObject error{{u"id"_s, failure.id}, {u"reason"_s, failure.reason}};
        putPath(error, u"path"_s, failure.path);
        errors.append(error);
    }
    QJsonObject document{{u"freed"_s, dryRun ? 0 : clean.bytes}, {u"skipped"_s, skipped}, {u"errors"_s, errors}};
    if (dryRun) {
        document.insert(u"dryRun"_s, true);
        document.insert(u"wouldFree"_s, clean.bytes);
        document.insert(u"remove"_s, removes);
    }
    return document;
}

QString outcomeText(const CleanOutcome &clean, bool dryRun)
{
    Table table(dryRun ? kavo::tr(u"Cache yang akan dihapus (uji coba, tidak ada yang dihapus)"_s,
                                  u"Caches that would be deleted (dry run, nothing is deleted)"_s)
                       : u"Cache"_s);
    for (const TargetOutcome &target : clean.targets) {
        if (target.blocker && target.places.isEmpty())
            table.addRow({target.target.name, skippedNote(*target.blocker), u"–"_s}, Terminal::Tone::warning);
        else if (target.bytes > 0 || !target.places.isEmpty())
            table.addRow({target.target.name, readablePath(target.places.value(0)), fmt(target.bytes)});
    }
    table.setEmptyText(kavo::tr(u"Cache sudah bersih."_s, u"Caches are clean."_s));
    const QString total = fmt(clean.bytes);
    table.setTotal(dryRun ? kavo::tr(u"Akan dibebaskan"_s, u"Would free"_s) : kavo::tr(u"Dibebaskan"_s, u"Freed"_s),
                   total);
    return table.render();
}

void reportFailures(const QList<Failure> &failures)
{
    for (const Failure &failure : failures)
        reportRemovalFailure(failure.path, failure.reason);
}

} // namespace

int runCleanCaches(const Options &options)
{
    Progress progress;
    const CleanOutcome clean = cleanAll(options.dryRun, progress);
    if (!options.dryRun)
        Engine::log(u"cepat: dibebaskan "_s + fmt(clean.bytes));
    reportFailures(clean.failures);
    if (interrupted())
        return exitInterrupted;
    if (options.json)
        printJson(outcomeJson(clean, options.dryRun));
    else
        Terminal::out(outcomeText(clean, options.dryRun));
    return clean.failures.isEmpty() ? exitDone : exitFailed;
}

} // namespace kavo::cli
