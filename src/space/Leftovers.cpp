// SPDX-License-Identifier: GPL-3.0-or-later
// The space scan in the background, the leftovers the user chose, and their removal.
#include "model/Model.h"

#include "cache/CacheCatalogue.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "engine/Files.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "space/ProgressRelay.h"
#include "space/SpaceScan.h"

#include <QFileInfo>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Measures the disk on a worker, brings the result to the interface thread, and takes the chosen
// leftovers through question, recheck, removal and report. scanSpace() hands its result to
// finishSpaceScan(), which fills the map, the leftovers and the state the map's own rules read.
// trashLeftovers() asks first; after a yes removeLeftovers() plans and removes, and
// finishLeftovers() words the outcome, going on to offerPermanentDeletion() when entries were
// refused. Each removal sets busy before it starts and its finish method clears it, so a new way
// out must end in one of those.
constexpr int mapLength = 15;
constexpr int promptLines = 12;

qint64 totalOf(const QList<SpaceItem> &items)
{
    qint64 sum = 0;
    for (const SpaceItem &item : items)
        sum += item.size;
    return sum;
}

// The leftovers that are no cache: a folder that is a cache target's, or lies inside one, is
// the cache clean's and never a leftover; a cache inside a leftover is counted by the cache,
// so the leftover keeps only the rest, and stays one only while that rest is large enough.
// Every byte then belongs to one category.
QList<SpaceItem> outsideCaches(const QList<SpaceItem> &leftovers, const QList<CacheTarget> &targets)
{
    QStringList caches;
    for (const CacheTarget &target : targets)
        caches += Engine::urls(target);
    QList<SpaceItem> kept;
    // Taken by value: the cache sizes are subtracted from this copy, so a kept item carries only
    // what remains.
    for (SpaceItem item : leftovers) {
        if (std::any_of(caches.begin(), caches.end(), [&item](const QString &cache) { return Engine::within(item.url, cache); }))
            continue;
        for (const QString &cache : std::as_const(caches)) {
            if (Engine::within(cache, item.url))
                item.size -= Engine::size(cache);
        }
        // Judged after the subtraction: a leftover of 300 MB that holds 290 MB of caches is
        // compared with its last 10 MB.
        if (item.size >= Engine::leftoverMin)
            kept.append(item);
    }
    return kept;
}

// The folder is named by the last part of its path, not by item.name. An empty list gives the bare
// prefix, so a scan that found nothing is logged too.
QString leftoverLogLine(const QList<SpaceItem> &leftovers)
{
    QStringList parts;
    for (const SpaceItem &item : leftovers)
        parts.append(u"%1/%2 %3"_s.arg(item.place, QFileInfo(item.url).fileName(), fmt(item.size)));
    return u"peta ruang: sisa aplikasi "_s + parts.join(u"; "_s);
}

} // namespace

// The choice is stored the other way round: m_leftoverSkip holds the ids left out, so a leftover
// counts as chosen until its id is put there.
QList<SpaceItem> Model::leftoverChosen() const
{
    QList<SpaceItem> chosen;
    for (const SpaceItem &item : m_leftovers) {
        if (!m_leftoverSkip.contains(item.id()))
            chosen.append(item);
    }
    return chosen;
}

qint64 Model::leftoverTotal() const
{
    return totalOf(m_leftovers);
}

// Summed over the present leftovers, not over the skip set, so an id whose leftover has gone adds
// nothing. leftoverTotal() minus this is the size of what leftoverChosen() returns.
qint64 Model::leftoverSkipSize() const
{
    qint64 sum = 0;
    for (const SpaceItem &item : m_leftovers) {
        if (m_leftoverSkip.contains(item.id()))
            sum += item.size;
    }
    return sum;
}

// The argument is ignored. The scanning flag goes up here, before the worker starts, and comes
// down in finishSpaceScan(), so a second call in between returns at once.
void Model::scanSpace(bool)
{
    if (demo() || m_scanningSpace)
        return;
    setScanningSpace(true);
    setSpaceProgress(0);
    setSpaceCurrent(QString());
    // Shared, because calls posted to the interface thread may still need it when the worker's
    // function has ended.
    auto relay = std::make_shared<ProgressRelay>();
    // quickTargets() runs in the capture, on the calling thread; the worker gets its own list and
    // need not ask the model for it.
    inBackground([this, relay, targets = quickTargets()] {
        Engine::SpaceScanResult found = Engine::spaceScan([this, relay](double fraction, const QString &name) {
            // When store() says no, nothing is posted. A posted call shows what the relay holds
            // when it runs, not the figures that caused the post.
            if (!relay->store(fraction, name))
                return;
            onInterfaceThread([this, relay] {
                const ProgressRelay::Report report = relay->take();
                setSpaceProgress(report.fraction);
                setSpaceCurrent(report.name);
            });
        });
        // Done before logging and handing over, so the log and the model get the same reduced
        // sizes.
        found.leftovers = outsideCaches(found.leftovers, targets);
        Engine::log(leftoverLogLine(found.leftovers));
        // Held by a shared pointer so that the posted function can be copied without copying the
        // result. The result is moved out at the end, so that function may run only once.
        auto shared = std::make_shared<Engine::SpaceScanResult>(std::move(found));
        onInterfaceThread([this, shared] { finishSpaceScan(std::move(*shared)); });
    }, Pool::measuring);
}

void Model::finishSpaceScan(Engine::SpaceScanResult found)
{
    // Comes first: mapEntryOf() calls an item a folder only when m_kept finds it, so the new trees
    // must be in place before the new items. The scanning flag is still up as well, so a level
    // reopened from here does not reset the progress figures.
    replaceKeptSizes(std::move(found.kept));
    setSpace(found.map.mid(0, mapLength));
    setLeftovers(found.leftovers);
    setLargestFiles(found.largestFiles);
    // This and the ground below feed mapItemActions(), which uses them to send an item to the
    // cache pane or to allow its move to the Trash.
    m_cacheFolders = found.cacheFolders;
    m_mapGround = found.ground;
    setScanningSpace(false);
    setSpaceScannedAt(Clock::now());
    // The phase moves on only from scanning, and only once m_scanningAdv is down too. A space scan
    // started in another phase leaves the phase alone.
    if (m_phase == Phase::scanning && !m_scanningAdv)
        setPhase(Phase::results);
}

void Model::trashLeftovers()
{
    // The callback below captures this list by value, so a yes removes what the question named,
    // even if m_leftovers or the skip set changed while it was open.
    const QList<SpaceItem> chosen = leftoverChosen();
    if (chosen.isEmpty())
        return;
    QStringList lines;
    for (const SpaceItem &item : chosen.mid(0, promptLines))
        lines.append(u"• %1 (%2)"_s.arg(item.name, fmt(item.size)));
    QString list = lines.join(u'\n');
    // With 15 chosen, 12 are listed and the line says 3 more; with 12 or fewer, nothing is added.
    if (const qsizetype more = chosen.size() - promptLines; more > 0)
        list += kavo::tr(u"\n…dan %1 lainnya"_s.arg(more), u"\n…and %1 more"_s.arg(more));
    const QString count = QString::number(chosen.size());
    const QString total = fmt(totalOf(chosen));
    ask(kavo::tr(u"Pindahkan %1 sisa aplikasi ke Trash?"_s.arg(count), u"Move %1 leftovers to the Trash?"_s.arg(count)),
        kavo::tr(u"%1 dari aplikasi yang sudah dihapus:\n\n%2\n\nMasih bisa dikembalikan dari Trash."_s.arg(total, list),
                 u"%1 from apps you removed:\n\n%2\n\nThey can still be restored from the Trash."_s.arg(total, list)),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [this, chosen] { removeLeftovers(chosen); });
}

// Looks at the items again right before the removal, on the worker, since time has passed between
// scan and answer. What changed goes into leftAlone for finishLeftovers() to report; only the rest
// is planned.
Model::PlannedRemoval Model::leftoverPlan(const QList<SpaceItem> &items)
{
    PlannedRemoval planned;
    if (items.isEmpty())
        return planned;
    const Engine::LeftoverRecheck check = Engine::recheckLeftovers(items);
    planned.leftAlone = check.changed;
    // When no item still qualifies, the plan has no target at all, rather than a target without
    // entries.
    if (!check.still.isEmpty()) {
        Engine::RemovalTarget target{u"leftovers"_s, Engine::RemovalWay::moveToTrash, {}, u"sisa aplikasi"_s, true};
        for (const SpaceItem &item : check.still)
            target.entries.append({item.url, item.size});
        planned.plan.targets.append(target);
    }
    return planned;
}

void Model::removeLeftovers(const QList<SpaceItem> &items)
{
    setBusy(true);
    // The demo starts no removal: each item is reported as done with its full size, and
    // applyReport() is called by hand before the usual finish.
    if (demo()) {
        Engine::TargetReport moved{u"leftovers"_s, Engine::RemovalWay::moveToTrash, {}};
        for (const SpaceItem &item : items)
            moved.entries.append({item.url, Engine::Outcome::done, {}, 0, item.size});
        const Engine::RemovalReport report{{moved}, false};
        applyReport(report);
        finishLeftovers({}, report);
        return;
    }
    removeInBackground([items] { return leftoverPlan(items); },
                       [this](const PlannedRemoval &planned, const Engine::RemovalReport &report) {
                           finishLeftovers(planned, report);
                       });
}

// Takes removed items out of the leftovers and the map by id. The large files and the open level
// compare the same ids as paths, so the set must hold paths.
void Model::dropRemoved(const QSet<QString> &ids)
{
    const auto keep = [&ids](const QList<SpaceItem> &items) {
        QList<SpaceItem> kept;
        for (const SpaceItem &item : items) {
            if (!ids.contains(item.id()))
                kept.append(item);
        }
        return kept;
    };
    setLeftovers(keep(m_leftovers));
    setSpace(keep(m_space));
    QList<MapEntry> largest = m_largestFiles;
    // A large file has no id of its own in the set; it goes when it lies in a removed folder, as
    // /a/b/c.bin does when /a/b went.
    largest.removeIf([&ids](const MapEntry &file) {
        return std::any_of(ids.begin(), ids.end(), [&file](const QString &path) { return Engine::within(file.path, path); });
    });
    setLargestFiles(largest);
    reopenMapLevelAfter(ids);
}

void Model::finishLeftovers(const PlannedRemoval &planned, const Engine::RemovalReport &report)
{
    setBusy(false);
    // Still there and still taking space: they leave the leftovers, not the map.
    QList<SpaceItem> leftovers = m_leftovers;
    leftovers.removeIf([&planned](const SpaceItem &item) { return planned.leftAlone.contains(item); });
    setLeftovers(leftovers);
    const QString n = QString::number(planned.leftAlone.size());
    const std::optional<QString> note = planned.leftAlone.isEmpty()
        ? std::nullopt
        : std::optional(kavo::tr(u"%1 folder dibiarkan karena dipakai lagi."_s.arg(n),
                                 u"%1 folders left alone because they are in use again."_s.arg(n)));
    const QString amount = fmt(report.moved());
    const QList<Engine::EntryReport> refused = report.with(Engine::Outcome::failed);
    // Nothing was tried, so the note is all there is to say; without a note this clears the
    // result.
    if (report.targets.isEmpty() || report.targets.first().entries.isEmpty()) {
        setResult(note);
    } else if (refused.isEmpty() && !report.stopped) {
        setResult(kavo::tr(u"%1 dipindah ke Trash. Kosongkan Trash supaya ruangnya kembali."_s.arg(amount),
                           u"%1 moved to the Trash. Empty the Trash to get the space back."_s.arg(amount)));
        if (note)
            setResult(*m_result + u' ' + *note);
        setFree(planned.diskAfter.free);
        setTotal(planned.diskAfter.total);
    } else if (refused.isEmpty()) {
        setResult(kavo::tr(u"Dihentikan. %1 dipindah ke Trash."_s.arg(amount), u"Stopped. %1 moved to the Trash."_s.arg(amount)));
    } else {
        offerPermanentDeletion(refused);
        // A result that is already set stays. The moved amount is told only when there is none,
        // and the note is then added to whichever text stands.
        if (report.moved() > 0 && !m_result)
            setResult(kavo::tr(u"%1 dipindah ke Trash."_s.arg(amount), u"%1 moved to the Trash."_s.arg(amount)));
        if (note)
            setResult(m_result ? *m_result + u' ' + *note : *note);
    }
}

// The Trash refused some folders, most often because the disk is completely full: offer to
// delete exactly those for good.
void Model::offerPermanentDeletion(const QList<Engine::EntryReport> &refused)
{
    // The refused entries are matched back to the leftovers by path, because the size shown and
    // the later plan are built from SpaceItems.
    QList<SpaceItem> failed;
    for (const SpaceItem &item : m_leftovers) {
        if (std::any_of(refused.begin(), refused.end(), [&item](const auto &entry) { return entry.path == item.url; }))
            failed.append(item);
    }
    const QString n = QString::number(refused.size());
    // Needs at least one refused entry, which the branch in finishLeftovers() ensures. The first
    // reason speaks for all of them.
    const QString &reason = refused.first().reason;
    const QString size = fmt(totalOf(failed));
    const QString system = Platform::current().systemName();
    ask(kavo::tr(u"Trash menolak %1 folder"_s.arg(n), u"The Trash refused %1 folders"_s.arg(n)),
        kavo::tr(u"Alasan dari %1: %2\n\nIni biasa terjadi saat disk benar-benar penuh. Hapus permanen %3 sekarang? "
                 "Langkah ini tidak bisa dibatalkan."_s.arg(system, reason, size),
                 u"%1 said: %2\n\nThis often happens when the disk is completely full. Delete %3 permanently now? "
                 "This cannot be undone."_s.arg(system, reason, size)),
        kavo::tr(u"Hapus permanen"_s, u"Delete permanently"_s), [this, failed] {
            setBusy(true);
            if (demo()) {
                finishPermanentDeletion({});
                return;
            }
            removeInBackground(
                [failed] {
                    Engine::RemovalTarget target{u"leftovers"_s, Engine::RemovalWay::deleteForever, {},
                                                 u"sisa aplikasi"_s, true};
                    for (const SpaceItem &item : failed)
                        target.entries.append({item.url, item.size});
                    return PlannedRemoval{{{target}, {}}, {}, {}, {}};
                },
                [this](const PlannedRemoval &, const Engine::RemovalReport &report) { finishPermanentDeletion(report); });
        });
}

void Model::finishPermanentDeletion(const Engine::RemovalReport &report)
{
    setBusy(false);
    const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed);
    if (failed.isEmpty()) {
        // Uses freed(), where the Trash messages use moved(): a permanent deletion gives the space
        // back, a move to the Trash does not yet.
        const QString amount = fmt(report.freed());
        setResult(kavo::tr(u"%1 dihapus permanen."_s.arg(amount), u"%1 deleted permanently."_s.arg(amount)));
        return;
    }
    const QString n = QString::number(failed.size());
    const QString &reason = failed.first().reason;
    setResult(kavo::tr(u"%1 folder gagal dihapus: %2"_s.arg(n, reason), u"%1 folders could not be deleted: %2"_s.arg(n, reason)));
}

} // namespace kavo
