// SPDX-License-Identifier: GPL-3.0-or-later
// The full refresh in its two published stages, and the Home scan that starts it.
#include "model/Model.h"

#include "cache/CacheCatalogue.h"
#include "care/DownloadStores.h"
#include "care/Office.h"
#include "care/Restart.h"
#include "core/Clock.h"
#include "engine/Engine.h"
#include "engine/Places.h"
#include "items/Items.h"

#include <utility>

namespace kavo {

namespace {

constexpr qint64 freshSpaceScanSeconds = 600;
constexpr int largestListed = 12;

QMap<QString, qint64> measureTargets(const QList<CacheTarget> &targets)
{
    QMap<QString, qint64> sizes;
    for (const CacheTarget &target : targets)
        sizes.insert(target.id, Engine::size(target));
    return sizes;
}

// A store this platform does not have measures 0, so its item is not listed.
qint64 storeSize(const QString &id)
{
    const QString path = Engine::storePath(id);
    return path.isEmpty() ? 0 : Engine::size(path);
}

} // namespace

void Model::refresh()
{
    if (demo()) {
        loadDemo();
        return;
    }
    if (m_scanning || m_scanningAdv)
        return;
    // Set before the worker starts, so a second call in a row finds them set.
    setScanning(true);
    setScanningAdv(true);
    const QList<CacheTarget> targets = quickTargets();
    inBackground([this, targets] {
        const QMap<QString, qint64> sizes = measureTargets(targets);
        const Engine::DiskSpace disk = Engine::disk();
        const qint64 swap = Engine::swapTotal();
        const QDateTime booted = Engine::bootDate();
        onInterfaceThread([=, this] {
            publishQuickFigures(sizes, disk.free, disk.total);
            setSwapBytes(swap);
            setBootDate(booted);
            setScanning(false);
        });
        runRefresh();
    });
}

// The slow second stage, on the refresh's worker: each finding is published as it comes.
void Model::runRefresh()
{
    const bool mau = Engine::mauInstalled();
    const QStringList microsoft = Engine::microsoftAppsInstalled();
    onInterfaceThread([=, this] {
        setMauInstalled(mau);
        setMsApps(microsoft);
    });

    QStringList stores{QStringLiteral("claudevm")};
    for (const DownloadStore &store : downloadStores())
        stores.append(store.id);
    for (const QString &id : std::as_const(stores)) {
        const qint64 size = storeSize(id);
        onInterfaceThread([=, this] { setAdvEntry(id, size); });
    }

    const qint64 trash = Engine::measureTrash();
    onInterfaceThread([=, this] { setTrashBytes(trash >= 0 ? std::optional(trash) : std::nullopt); });

    qint64 autoRecovery = 0;
    for (const QString &file : Engine::autoRecoverFiles())
        autoRecovery += Engine::size(file);
    onInterfaceThread([=, this] { setAdvEntry(QStringLiteral("autorecover"), autoRecovery); });

    const QList<FileItem> downloads = Engine::downloadsTop(largestListed);
    onInterfaceThread([=, this] { setDownloads(downloads); });
    const QList<FileItem> apps = Engine::appsTop(largestListed);
    onInterfaceThread([=, this] { setApps(apps); });

    const qint64 whatsapp = storeSize(QStringLiteral("whatsapp"));
    onInterfaceThread([=, this] {
        setAdvEntry(QStringLiteral("whatsapp"), whatsapp);
        finishRefresh();
    });
}

void Model::refreshAfterRemoval()
{
    // A refresh that is running may have measured before the removal: one more follows it,
    // or the old figures would stand until the next half-hourly refresh.
    if (m_scanning || m_scanningAdv) {
        m_refreshQueued = true;
        return;
    }
    refresh();
}

void Model::finishRefresh()
{
    setScanningAdv(false);
    if (std::exchange(m_refreshQueued, false)) {
        refresh(); // its own end starts the space scan
        return;
    }
    scanSpace(false);
    if (m_phase == Phase::scanning && !m_scanningSpace)
        setPhase(Phase::results);
}

void Model::publishQuickFigures(const QMap<QString, qint64> &sizes, qint64 free, qint64 total)
{
    setSizes(sizes);
    setFree(free);
    setTotal(total);
}

void Model::startScan()
{
    setPhase(Phase::scanning);
    setPane(Pane::home);
    if (demo()) { // the sample figures are the findings
        refresh();
        setPhase(Phase::results);
        return;
    }
    const bool measuring = m_scanning || m_scanningAdv || m_scanningSpace;
    const bool spaceMapFresh = m_spaceScannedAt
        && m_spaceScannedAt->secsTo(Clock::now()) < freshSpaceScanSeconds;
    if (!measuring && spaceMapFresh) {
        refreshQuick([this] { setPhase(Phase::results); });
        return;
    }
    setSpaceScannedAt(std::nullopt);
    refresh();
    if (!m_scanning && !m_scanningAdv)
        scanSpace(false);
}

} // namespace kavo
