// SPDX-License-Identifier: GPL-3.0-or-later
// The two cleans: the quick clean of caches, and the Home clean of the ticked categories.
#include "model/Model.h"

#include "cache/Blockers.h"
#include "cache/CacheCatalogue.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

QString skippedText(const QString &name)
{
    return kavo::tr(u"Dilewati, %1 sedang terbuka"_s.arg(name), u"Skipped, %1 is open"_s.arg(name));
}

QString quickResultText(qint64 freed, int skipped, int failed)
{
    if (freed >= 1)
        return kavo::tr(u"%1 dibebaskan."_s.arg(fmt(freed)), u"%1 freed."_s.arg(fmt(freed)));
    if (skipped > 0)
        return kavo::tr(u"Belum ada yang dibersihkan. %1 cache dilewati karena aplikasinya terbuka."_s.arg(skipped),
                        u"Nothing cleaned yet. %1 cache skipped because its app is open."_s.arg(skipped));
    if (failed > 0)
        return kavo::tr(u"Tidak ada yang dibebaskan. %1 cache gagal dihapus."_s.arg(failed),
                        u"Nothing was freed. %1 cache could not be deleted."_s.arg(failed));
    return kavo::tr(u"Cache sudah bersih. Lihat Sisa aplikasi dan Peta ruang untuk pemakai ruang lainnya."_s,
                    u"Caches are clean. See Leftovers and Space map for what else uses space."_s);
}

QList<SpaceItem> without(const QList<SpaceItem> &items, const QSet<QString> &ids)
{
    QList<SpaceItem> kept;
    for (const SpaceItem &item : items) {
        if (!ids.contains(item.id()))
            kept.append(item);
    }
    return kept;
}

} // namespace

// What the worker of a Home clean did, handed to the interface thread in one piece.
struct Model::CleanOutcome {
    QMap<QString, QString> skipped;
    qint64 cacheFreed = 0;
    QSet<QString> movedLeftovers;
    QSet<QString> leftAloneLeftovers; // in use again since the scan
    qint64 leftoverBytes = 0;
    QSet<QString> movedDownloads;
    qint64 downloadBytes = 0;
    bool trashEmptied = false;
    qint64 freeBefore = 0;
    Engine::DiskSpace diskAfter;
};

void Model::refreshQuick(std::function<void()> done)
{
    if (demo()) { // the sample figures stand until the next refresh
        if (done)
            done();
        return;
    }
    const QList<CacheTarget> targets = quickTargets();
    inBackground([this, targets, done] {
        QMap<QString, qint64> sizes;
        for (const CacheTarget &target : targets)
            sizes.insert(target.id, Engine::size(target));
        const Engine::DiskSpace disk = Engine::disk();
        onInterfaceThread([=, this] {
            publishQuickFigures(sizes, disk.free, disk.total);
            if (done)
                done();
        });
    });
}

void Model::cleanQuick()
{
    setBusy(true);
    setResult(std::nullopt);
    if (demo()) {
        simulateQuickClean();
        return;
    }
    const QList<CacheTarget> targets = quickTargets();
    inBackground([this, targets] {
        // Which applications are open is read from /proc, off the interface thread; the
        // whole clean uses this one snapshot.
        const OpenApps open = openAppsNow();
        QMap<QString, QString> statuses;
        qint64 freed = 0;
        int skipped = 0, failed = 0;
        for (const CacheTarget &target : targets) {
            const CleanPlan plan = planClean(target, open);
            if (plan.skippedFor) {
                statuses.insert(target.id, skippedText(*plan.skippedFor));
                ++skipped;
            }
            if (!plan.target)
                continue;
            const Engine::CleanResult cleaned = Engine::clean(*plan.target);
            freed += cleaned.freed;
            if (cleaned.error) {
                statuses.insert(target.id, kavo::tr(u"Sebagian gagal: %1"_s.arg(*cleaned.error),
                                                    u"Partly failed: %1"_s.arg(*cleaned.error)));
                ++failed;
            }
        }
        Engine::log(u"cepat: dibebaskan "_s + fmt(freed));
        onInterfaceThread([=, this] { finishQuickClean(statuses, freed, skipped, failed); });
    });
}

void Model::finishQuickClean(const QMap<QString, QString> &statuses, qint64 freed, int skipped, int failed)
{
    setStatuses(statuses);
    setResult(quickResultText(freed, skipped, failed));
    setBusy(false);
    refreshAfterRemoval();
}

void Model::cleanSelected()
{
    QList<Category> selected;
    for (const Category &category : categories()) {
        if (isChecked(category))
            selected.append(category);
    }
    if (selected.isEmpty())
        return;

    QStringList lines;
    QList<Pane> panes;
    for (const Category &category : selected) {
        lines.append(u"• %1: %2"_s.arg(category.title, fmt(category.size)));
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
    if (demo()) {
        simulateClean(panes);
        return;
    }
    const QList<CacheTarget> targets = panes.contains(Pane::cache) ? quickTargets() : QList<CacheTarget>();
    const QList<SpaceItem> leftovers = panes.contains(Pane::leftovers) ? leftoverChosen() : QList<SpaceItem>();
    const QList<FileItem> downloads = panes.contains(Pane::large) ? largeChosenItems() : QList<FileItem>();
    const bool emptyTrash = panes.contains(Pane::trash);
    const qint64 freeBefore = m_free;

    inBackground([=, this] {
        const OpenApps open = openAppsNow();
        CleanOutcome outcome;
        outcome.freeBefore = freeBefore;
        for (const CacheTarget &target : targets) {
            const CleanPlan plan = planClean(target, open);
            if (plan.skippedFor)
                outcome.skipped.insert(target.id, skippedText(*plan.skippedFor));
            if (plan.target)
                outcome.cacheFreed += Engine::clean(*plan.target).freed;
        }
        const LeftoverRemoval removal = trashCheckedLeftovers(leftovers);
        for (const SpaceItem &item : removal.trashed.done) {
            outcome.movedLeftovers.insert(item.id());
            outcome.leftoverBytes += item.size;
        }
        for (const SpaceItem &item : removal.leftAlone)
            outcome.leftAloneLeftovers.insert(item.id());
        for (const FileItem &item : downloads) {
            if (!Platform::current().moveToTrash(item.url).ok)
                continue;
            outcome.movedDownloads.insert(item.url);
            outcome.downloadBytes += item.size;
            Engine::log(u"clean: trash "_s + item.url);
        }
        // Emptying a large Trash takes a while: it runs here, not on the interface thread.
        if (emptyTrash)
            outcome.trashEmptied = Platform::current().emptyTrash().ok;
        outcome.diskAfter = Engine::disk();
        onInterfaceThread([=, this] { publishClean(panes, outcome); });
    });
}

// The Home clean of demonstration mode: every ticked category is cleaned on paper only.
void Model::simulateClean(const QList<Pane> &panes)
{
    CleanOutcome outcome;
    outcome.freeBefore = m_free;
    if (panes.contains(Pane::cache)) {
        QMap<QString, qint64> sizes = m_sizes;
        for (qint64 &size : sizes) {
            outcome.cacheFreed += size;
            size = 0;
        }
        setSizes(sizes);
    }
    if (panes.contains(Pane::leftovers)) {
        for (const SpaceItem &item : leftoverChosen()) {
            outcome.movedLeftovers.insert(item.id());
            outcome.leftoverBytes += item.size;
        }
    }
    if (panes.contains(Pane::large)) {
        for (const FileItem &item : largeChosenItems()) {
            outcome.movedDownloads.insert(item.url);
            outcome.downloadBytes += item.size;
        }
    }
    outcome.trashEmptied = panes.contains(Pane::trash);
    const qint64 trashFreed = outcome.trashEmptied ? trashSize() + outcome.leftoverBytes + outcome.downloadBytes : 0;
    outcome.diskAfter = {m_free + outcome.cacheFreed + trashFreed, m_total};
    publishClean(panes, outcome);
}

void Model::publishClean(const QList<Pane> &panes, const CleanOutcome &outcome)
{
    const qint64 moved = outcome.leftoverBytes + outcome.downloadBytes;
    const bool trashTicked = panes.contains(Pane::trash);
    if (trashTicked && outcome.trashEmptied)
        setAdvEntry(u"trash"_s, 0);
    else if (trashTicked || m_adv.contains(u"trash"_s))
        setAdvEntry(u"trash"_s, std::max<qint64>(m_adv.value(u"trash"_s, 0), 0) + moved);

    setStatuses(outcome.skipped);
    setLeftovers(without(m_leftovers, outcome.movedLeftovers + outcome.leftAloneLeftovers));
    setSpace(without(m_space, outcome.movedLeftovers));
    QList<FileItem> downloads;
    for (const FileItem &item : m_downloads) {
        if (!outcome.movedDownloads.contains(item.url))
            downloads.append(item);
    }
    setDownloads(downloads);
    setLargeChosen(m_largeChosen - outcome.movedDownloads);
    setFree(outcome.diskAfter.free);
    setTotal(outcome.diskAfter.total);

    const bool movedIsFreed = trashTicked && m_adv.value(u"trash"_s) <= 0;
    setLastMoved(movedIsFreed ? 0 : moved);
    setLastFreed(std::max(m_free - outcome.freeBefore, outcome.cacheFreed + (movedIsFreed ? moved : 0)));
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
