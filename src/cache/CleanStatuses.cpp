// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CleanStatuses.h"

#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Failure outranks stopping: a target with one failed and three stopped entries reports only the
// failure, with the reason of its first failed entry. No value means there is nothing to report.
std::optional<QString> troubleOf(const Engine::TargetReport &target)
{
    const QList<Engine::EntryReport> failed = target.with(Engine::Outcome::failed);
    if (!failed.isEmpty()) {
        const QString &reason = failed.first().reason;
        return kavo::tr(u"Sebagian gagal: %1"_s.arg(reason), u"Partly failed: %1"_s.arg(reason));
    }
    const qsizetype stopped = target.with(Engine::Outcome::stopped).size();
    if (stopped > 0)
        return kavo::tr(u"Dihentikan, %1 folder tersisa"_s.arg(stopped), u"Stopped, %1 folders left"_s.arg(stopped));
    return std::nullopt;
}

} // namespace

QMap<QString, QString> cacheStatuses(const QMap<QString, QString> &skippedFor, const Engine::RemovalReport &report)
{
    QMap<QString, QString> statuses;
    for (auto it = skippedFor.begin(); it != skippedFor.end(); ++it)
        statuses.insert(it.key(), kavo::tr(u"Dilewati, %1 sedang terbuka"_s.arg(it.value()),
                                           u"Skipped, %1 is open"_s.arg(it.value())));
    // This runs after the skip lines because `insert` replaces an existing value: a target partly
    // skipped for an open application shows its failure or stop instead. Without trouble, its skip
    // line stays.
    for (const Engine::TargetReport &target : report.targets) {
        if (const std::optional<QString> trouble = troubleOf(target))
            statuses.insert(target.id, *trouble);
    }
    return statuses;
}

int failedTargets(const Engine::RemovalReport &report)
{
    int failed = 0;
    // Each target adds at most one, so three failed entries in one cache count as 1.
    for (const Engine::TargetReport &target : report.targets)
        failed += target.with(Engine::Outcome::failed).isEmpty() ? 0 : 1;
    return failed;
}

} // namespace kavo
