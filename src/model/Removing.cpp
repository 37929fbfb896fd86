// SPDX-License-Identifier: GPL-3.0-or-later
// Every removal of the Model: planned and carried out on a worker by the engine's pipeline,
// its report applied here.
#include "model/Model.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The Trash after emptying: nothing when every entry went, otherwise unknown until the
// next measurement (what stayed was never measured on its own).
std::optional<qint64> trashAfterEmptying(const Engine::TargetReport &emptying)
{
    return emptying.allDone() ? std::optional<qint64>(0) : std::nullopt;
}

} // namespace

void Model::stopRemoval()
{
    m_removalStop->store(true);
}

void Model::setTrashBytes(const std::optional<qint64> &value)
{
    assign(m_trashBytes, value, &Model::trashBytesChanged);
}

void Model::setLastFailures(const QList<Engine::EntryReport> &value)
{
    if (value.size() == m_lastFailures.size()
        && std::equal(value.begin(), value.end(), m_lastFailures.begin(),
                      [](const auto &a, const auto &b) { return a.path == b.path && a.reason == b.reason; }))
        return;
    m_lastFailures = value;
    emit lastFailuresChanged();
}

void Model::removeInBackground(std::function<PlannedRemoval()> plan, RemovalDone done)
{
    m_removalStop = makeStopFlag();
    assign(m_removing, true, &Model::removingChanged);
    inBackground([this, flag = m_removalStop, plan = std::move(plan), done = std::move(done)] {
        const StopScope scope(flag);
        PlannedRemoval planned = plan();
        const Engine::RemovalReport report = Engine::remove(planned.plan);
        planned.diskAfter = Engine::disk();
        onInterfaceThread([this, planned, report, done] {
            assign(m_removing, false, &Model::removingChanged);
            applyReport(report);
            done(planned, report);
        });
    });
}

void Model::applyReport(const Engine::RemovalReport &report)
{
    QSet<QString> removed;
    std::optional<Engine::TargetReport> emptying;
    for (const Engine::TargetReport &target : report.targets) {
        if (target.way == Engine::RemovalWay::emptyTrash)
            emptying = target;
        for (const Engine::EntryReport &entry : target.with(Engine::Outcome::done))
            removed.insert(entry.path);
    }
    if (!removed.isEmpty()) {
        dropRemoved(removed);
        dropRemovedDuplicates(removed);
        QList<FileItem> downloads = m_downloads;
        downloads.removeIf([&removed](const FileItem &item) { return removed.contains(item.url); });
        setDownloads(downloads);
        setLargeChosen(m_largeChosen - removed);
        QList<FileItem> apps = m_apps;
        apps.removeIf([&removed](const FileItem &item) { return removed.contains(item.url); });
        setApps(apps);
    }
    // Emptying comes last in a plan: what was moved before it went with it.
    std::optional<qint64> trash = m_trashBytes;
    if (trash)
        *trash += report.moved();
    if (emptying)
        trash = trashAfterEmptying(*emptying);
    setTrashBytes(trash);
}

} // namespace kavo
