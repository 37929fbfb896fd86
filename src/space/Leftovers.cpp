// SPDX-License-Identifier: GPL-3.0-or-later
// The space scan in the background, the leftovers the user chose, and their removal.
#include "model/Model.h"

#include "core/Clock.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "space/ProgressRelay.h"
#include "space/SpaceScan.h"

#include <QFileInfo>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int mapLength = 15;
constexpr int promptLines = 12;

qint64 totalOf(const QList<SpaceItem> &items)
{
    qint64 sum = 0;
    for (const SpaceItem &item : items)
        sum += item.size;
    return sum;
}

QString leftoverLogLine(const QList<SpaceItem> &leftovers)
{
    QStringList parts;
    for (const SpaceItem &item : leftovers)
        parts.append(u"%1/%2 %3"_s.arg(item.place, QFileInfo(item.url).fileName(), fmt(item.size)));
    return u"peta ruang: sisa aplikasi "_s + parts.join(u"; "_s);
}

} // namespace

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

qint64 Model::leftoverSkipSize() const
{
    qint64 sum = 0;
    for (const SpaceItem &item : m_leftovers) {
        if (m_leftoverSkip.contains(item.id()))
            sum += item.size;
    }
    return sum;
}

void Model::scanSpace(bool)
{
    if (demo() || m_scanningSpace)
        return;
    setScanningSpace(true);
    setSpaceProgress(0);
    setSpaceCurrent(QString());
    auto relay = std::make_shared<ProgressRelay>();
    inBackground([this, relay] {
        Engine::SpaceScanResult found = Engine::spaceScan([this, relay](double fraction, const QString &name) {
            if (!relay->store(fraction, name))
                return;
            onInterfaceThread([this, relay] {
                const ProgressRelay::Report report = relay->take();
                setSpaceProgress(report.fraction);
                setSpaceCurrent(report.name);
            });
        });
        Engine::log(leftoverLogLine(found.leftovers));
        auto shared = std::make_shared<Engine::SpaceScanResult>(std::move(found));
        onInterfaceThread([this, shared] { finishSpaceScan(std::move(*shared)); });
    }, Pool::measuring);
}

void Model::finishSpaceScan(Engine::SpaceScanResult found)
{
    replaceKeptSizes(std::move(found.kept));
    setSpace(found.map.mid(0, mapLength));
    setLeftovers(found.leftovers);
    setLargestFiles(found.largestFiles);
    m_cacheFolders = found.cacheFolders;
    setScanningSpace(false);
    setSpaceScannedAt(Clock::now());
    if (m_phase == Phase::scanning && !m_scanningAdv)
        setPhase(Phase::results);
}

void Model::trashLeftovers()
{
    const QList<SpaceItem> chosen = leftoverChosen();
    if (chosen.isEmpty())
        return;
    QStringList lines;
    for (const SpaceItem &item : chosen.mid(0, promptLines))
        lines.append(u"• %1 (%2)"_s.arg(item.name, fmt(item.size)));
    QString list = lines.join(u'\n');
    if (const qsizetype more = chosen.size() - promptLines; more > 0)
        list += kavo::tr(u"\n…dan %1 lainnya"_s.arg(more), u"\n…and %1 more"_s.arg(more));
    const QString count = QString::number(chosen.size());
    const QString total = fmt(totalOf(chosen));
    ask(kavo::tr(u"Pindahkan %1 sisa aplikasi ke Trash?"_s.arg(count), u"Move %1 leftovers to the Trash?"_s.arg(count)),
        kavo::tr(u"%1 dari aplikasi yang sudah dihapus:\n\n%2\n\nMasih bisa dikembalikan dari Trash."_s.arg(total, list),
                 u"%1 from apps you removed:\n\n%2\n\nThey can still be restored from the Trash."_s.arg(total, list)),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [this, chosen] { removeLeftovers(chosen); });
}

Model::LeftoverRemoval Model::trashCheckedLeftovers(const QList<SpaceItem> &items)
{
    const Engine::LeftoverRecheck check = Engine::recheckLeftovers(items);
    return {Engine::moveToTrash(check.still), check.changed};
}

void Model::removeLeftovers(const QList<SpaceItem> &items)
{
    setBusy(true);
    if (demo()) {
        finishLeftovers({items, {}}, false);
        return;
    }
    inBackground([this, items] {
        const LeftoverRemoval removal = trashCheckedLeftovers(items);
        onInterfaceThread([this, removal] { finishCheckedLeftovers(removal); });
    });
}

void Model::finishCheckedLeftovers(const LeftoverRemoval &removal)
{
    if (removal.leftAlone.isEmpty()) {
        finishLeftovers(removal.trashed, false);
        return;
    }
    // Still there and still taking space: they leave the leftovers, not the map.
    QList<SpaceItem> leftovers = m_leftovers;
    leftovers.removeIf([&removal](const SpaceItem &item) { return removal.leftAlone.contains(item); });
    setLeftovers(leftovers);
    const QString n = QString::number(removal.leftAlone.size());
    const QString note = kavo::tr(u"%1 folder dibiarkan karena dipakai lagi."_s.arg(n),
                                  u"%1 folders left alone because they are in use again."_s.arg(n));
    if (removal.trashed.done.isEmpty() && removal.trashed.failed.isEmpty()) {
        setBusy(false);
        setResult(note);
        return;
    }
    finishLeftovers(removal.trashed, false);
    setResult(m_result ? *m_result + u' ' + note : note);
}

void Model::dropRemoved(const QList<SpaceItem> &removed)
{
    QSet<QString> ids;
    for (const SpaceItem &item : removed)
        ids.insert(item.id());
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
    dropRemovedPaths(ids);
}

void Model::finishLeftovers(const Engine::RemovalResult &result, bool permanent)
{
    dropRemoved(result.done);
    const qint64 freed = totalOf(result.done);
    if (!permanent && m_adv.value(u"trash"_s, -1) >= 0)
        setAdvEntry(u"trash"_s, m_adv.value(u"trash"_s) + freed);
    setBusy(false);

    if (result.failed.isEmpty()) {
        const QString amount = fmt(freed);
        setResult(permanent ? kavo::tr(u"%1 dihapus permanen."_s.arg(amount), u"%1 deleted permanently."_s.arg(amount))
                            : kavo::tr(u"%1 dipindah ke Trash. Kosongkan Trash supaya ruangnya kembali."_s.arg(amount),
                                       u"%1 moved to the Trash. Empty the Trash to get the space back."_s.arg(amount)));
        if (!demo()) {
            const Engine::DiskSpace disk = Engine::disk();
            setFree(disk.free);
            setTotal(disk.total);
        }
        return;
    }
    if (permanent) {
        const QString n = QString::number(result.failed.size());
        const QString &reason = result.failed.first().second;
        setResult(kavo::tr(u"%1 folder gagal dihapus: %2"_s.arg(n, reason),
                           u"%1 folders could not be deleted: %2"_s.arg(n, reason)));
        return;
    }
    offerPermanentDeletion(result, freed);
}

// The Trash refused some folders, most often because the disk is completely full: offer to
// delete exactly those for good.
void Model::offerPermanentDeletion(const Engine::RemovalResult &refused, qint64 moved)
{
    QList<SpaceItem> failed;
    for (const auto &[item, reason] : refused.failed)
        failed.append(item);
    const QString n = QString::number(failed.size());
    const QString &reason = refused.failed.first().second;
    const QString size = fmt(totalOf(failed));
    const QString system = Platform::current().systemName();
    ask(kavo::tr(u"Trash menolak %1 folder"_s.arg(n), u"The Trash refused %1 folders"_s.arg(n)),
        kavo::tr(u"Alasan dari %1: %2\n\nIni biasa terjadi saat disk benar-benar penuh. Hapus permanen %3 sekarang? "
                 "Langkah ini tidak bisa dibatalkan."_s.arg(system, reason, size),
                 u"%1 said: %2\n\nThis often happens when the disk is completely full. Delete %3 permanently now? "
                 "This cannot be undone."_s.arg(system, reason, size)),
        kavo::tr(u"Hapus permanen"_s, u"Delete permanently"_s), [this, failed] {
            setBusy(true);
            inBackground([this, failed] {
                const Engine::RemovalResult result = Engine::deleteForever(failed);
                onInterfaceThread([this, result] { finishLeftovers(result, true); });
            });
        });
    if (!refused.done.isEmpty() && !m_result) {
        const QString amount = fmt(moved);
        setResult(kavo::tr(u"%1 dipindah ke Trash."_s.arg(amount), u"%1 moved to the Trash."_s.arg(amount)));
    }
}

} // namespace kavo
