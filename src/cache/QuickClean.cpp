// SPDX-License-Identifier: GPL-3.0-or-later
// The quick clean of caches, and the re-measurement both cleans end with.
#include "model/Model.h"

#include "cache/Blockers.h"
#include "cache/CacheCatalogue.h"
#include "cache/CleanStatuses.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/Engine.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Deletes the quick cache targets without a question and measures them again. cleanQuick lists the
// targets, plans and removes in the background, then publishes statuses and a one-line result
// before it asks for fresh figures. refreshQuick measures each target and the disk on a worker and
// hands the numbers back to the interface thread; the Home clean calls it too. In demonstration
// mode neither of them touches the disk.
QString quickResultText(const Engine::RemovalReport &report, int skipped)
{
    // The checks below run from strongest to weakest and the first match decides the text. A
    // stopped run says so even if caches failed, and with nothing freed, 2 skipped and 1 failed
    // the line speaks of the 2 skipped.
    const qint64 freed = report.freed();
    const QString amount = fmt(freed);
    if (report.stopped)
        return kavo::tr(u"Dihentikan. %1 dibebaskan."_s.arg(amount), u"Stopped. %1 freed."_s.arg(amount));
    const int failed = failedTargets(report);
    if (freed >= 1 && failed > 0)
        return kavo::tr(u"%1 dibebaskan. %2 cache gagal dihapus sebagian."_s.arg(amount).arg(failed),
                        u"%1 freed. %2 cache could not be deleted completely."_s.arg(amount).arg(failed));
    if (freed >= 1)
        return kavo::tr(u"%1 dibebaskan."_s.arg(amount), u"%1 freed."_s.arg(amount));
    if (skipped > 0)
        return kavo::tr(u"Belum ada yang dibersihkan. %1 cache dilewati karena aplikasinya terbuka."_s.arg(skipped),
                        u"Nothing cleaned yet. %1 cache skipped because its app is open."_s.arg(skipped));
    if (failed > 0)
        return kavo::tr(u"Tidak ada yang dibebaskan. %1 cache gagal dihapus."_s.arg(failed),
                        u"Nothing was freed. %1 cache could not be deleted."_s.arg(failed));
    return kavo::tr(u"Cache sudah bersih. Lihat Sisa aplikasi dan Peta ruang untuk pemakai ruang lainnya."_s,
                    u"Caches are clean. See Leftovers and Space map for what else uses space."_s);
}

} // namespace

// Calls done once the new figures are published, so a caller can build on them. An empty function
// is allowed, and publishClean passes one.
void Model::refreshQuick(std::function<void()> done)
{
    if (demo()) { // the sample figures stand until the next refresh
        if (done)
            done();
        return;
    }
    // Listed before the work moves to the background, so the worker measures a fixed copy.
    const QList<CacheTarget> targets = quickTargets();
    inBackground([this, targets, done] {
        QMap<QString, qint64> sizes;
        for (const CacheTarget &target : targets)
            sizes.insert(target.id, Engine::size(target));
        const Engine::DiskSpace disk = Engine::disk();
        // Model figures are published on the interface thread, while the slow measuring above
        // stays off it.
        onInterfaceThread([=, this] {
            publishQuickFigures(sizes, disk.free, disk.total);
            // Calling an empty std::function throws, hence the check here and in the demonstration
            // branch.
            if (done)
                done();
        });
    });
}

void Model::cleanQuick()
{
    setBusy(true);
    // Clears the previous result line so that it does not stand beside the running clean.
    setResult(std::nullopt);
    if (demo()) {
        simulateQuickClean();
        return;
    }
    const QList<CacheTarget> targets = quickTargets();
    removeInBackground(
        [this, targets] {
            // Which applications are open is read from /proc, off the interface thread; the
            // whole clean uses this one snapshot.
            const OpenApps open = openAppsNow();
            CachePlan cache = planCacheClean(targets, open, u"cepat"_s);
            // Only caches are planned here, so the remaining members stay empty. skippedFor
            // travels along because the statuses and the result line both need it.
            return PlannedRemoval{{cache.targets, {}}, cache.skippedFor, {}, {}};
        },
        [this](const PlannedRemoval &planned, const Engine::RemovalReport &report) {
            Engine::log(u"cepat: dibebaskan "_s + fmt(report.freed()));
            setStatuses(cacheStatuses(planned.skippedFor, report));
            setResult(quickResultText(report, int(planned.skippedFor.size())));
            // Busy ends only after statuses and result are set, so the interface does not become
            // free while it still shows the old outcome.
            setBusy(false);
            refreshAfterRemoval();
        });
}

} // namespace kavo
