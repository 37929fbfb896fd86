// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring the Trash and emptying it.
#include "items/Items.h"
#include "model/Model.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/TrashRoots.h"
#include "engine/platform/Platform.h"

#include <cerrno>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace kavo {

// What emptying would free: the items of every Trash it empties (the home Trash and each
// volume's own). A home Trash that cannot be read is measured the desktop's way if it has
// one, else unknown.
qint64 Engine::measureTrash()
{
    qint64 total = 0;
    for (const TrashRoot &root : trashRoots(Platform::current().trashPlaces())) {
        if (root.problem) {
            if (root.home())
                return trashSizeViaFinder().value_or(-1);
            continue;
        }
        const QString files = root.shown + u"/files"_s;
        DIR *listing = ::opendir(nativePath(files).constData());
        if (listing) {
            ::closedir(listing);
            total += size(files);
        } else if (errno != ENOENT && root.home()) {
            return trashSizeViaFinder().value_or(-1);
        }
    }
    return total;
}

std::optional<qint64> Engine::trashSizeViaFinder()
{
    return Platform::current().trashSizeBySystem();
}

qint64 Model::trashSize() const
{
    return std::max<qint64>(m_trashBytes.value_or(0), 0);
}

namespace {

QString emptyingMessage(qsizetype items, qint64 bytes)
{
    const QString size = fmt(bytes);
    if (items == 0)
        return kavo::tr(u"Semua isi Trash (%1) dihapus permanen."_s, u"Everything in the Trash (%1) is deleted permanently."_s).arg(size);
    if (items == 1)
        return kavo::tr(u"1 item (%1) dihapus permanen."_s, u"1 item (%1) is deleted permanently."_s).arg(size);
    const QString count = QString::number(items);
    return kavo::tr(u"%1 item (%2) dihapus permanen."_s, u"%1 items (%2) are deleted permanently."_s).arg(count, size);
}

} // namespace

void Model::emptyTrash()
{
    if (demo()) { // its sample items, as its Trash page lists them
        askToEmptyTrash(emptyingMessage(sampleTrash().size(), trashSize()));
        return;
    }
    // The question names what is there now: every Trash is listed and measured on a worker
    // first, as emptying will list it.
    setBusy(true);
    inBackground([this] {
        const Engine::RemovalReport preview = Engine::dryRun({{Engine::everyTrash(u"lanjutan"_s)}, {}});
        onInterfaceThread([this, preview] {
            setBusy(false);
            askToEmptyPreviewed(preview);
        });
    });
}

void Model::askToEmptyPreviewed(const Engine::RemovalReport &preview)
{
    if (preview.stopped)
        return;
    const QList<Engine::EntryReport> refused = preview.with(Engine::Outcome::failed);
    const QList<Engine::EntryReport> removable = preview.with(Engine::Outcome::done);
    if (removable.isEmpty() && !refused.isEmpty()) {
        // Nothing could go: say why instead of asking.
        setResult(kavo::tr(u"Gagal: %1"_s.arg(refused.first().reason), u"Failed: %1"_s.arg(refused.first().reason)));
        return;
    }
    if (removable.isEmpty()) {
        setTrashBytes(0);
        setResult(kavo::tr(u"Trash sudah kosong."_s, u"The Trash is already empty."_s));
        return;
    }
    askToEmptyTrash(emptyingMessage(preview.items(Engine::Outcome::done), preview.freed()));
}

void Model::askToEmptyTrash(const QString &message)
{
    bool confirmed = false;
    ask(kavo::tr(u"Kosongkan Trash?"_s, u"Empty the Trash?"_s), message, kavo::tr(u"Kosongkan"_s, u"Empty"_s),
        [&confirmed] { confirmed = true; });
    if (!confirmed)
        return;
    // A large Trash takes a while to delete: the window stays responsive meanwhile.
    setBusy(true);
    if (demo()) {
        const Engine::RemovalReport pretended{{{u"trash"_s, Engine::RemovalWay::emptyTrash, {}}}, false};
        applyReport(pretended);
        finishEmptyTrash(pretended, {m_free + trashSize(), m_total});
        return;
    }
    removeInBackground([] { return PlannedRemoval{{{Engine::everyTrash(u"lanjutan"_s)}, {}}, {}, {}, {}}; },
                       [this](const PlannedRemoval &planned, const Engine::RemovalReport &report) {
                           finishEmptyTrash(report, planned.diskAfter);
                       });
}

void Model::finishEmptyTrash(const Engine::RemovalReport &report, const Engine::DiskSpace &disk)
{
    setBusy(false);
    const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed);
    const qsizetype left = report.itemsLeft();
    const QString freed = fmt(report.freed());
    if (!failed.isEmpty() && report.with(Engine::Outcome::done).isEmpty()) {
        setResult(kavo::tr(u"Gagal: %1"_s.arg(failed.first().reason), u"Failed: %1"_s.arg(failed.first().reason)));
    } else if (!failed.isEmpty()) {
        const QString n = QString::number(left), &reason = failed.first().reason;
        setResult(kavo::tr(u"Gagal: %1. %2 item tetap di Trash, %3 dibebaskan."_s.arg(reason, n, freed),
                           u"Failed: %1. %2 items stayed in the Trash, %3 freed."_s.arg(reason, n, freed)));
    } else if (left > 0) {
        const QString n = QString::number(left);
        setResult(kavo::tr(u"Dihentikan. %1 dibebaskan, %2 item tetap di Trash."_s.arg(freed, n),
                           u"Stopped. %1 freed, %2 items are still in the Trash."_s.arg(freed, n)));
    } else {
        setResult(kavo::tr(u"Trash dikosongkan."_s, u"Trash emptied."_s));
    }
    if (left == 0 && m_phase == Phase::done) {
        // What the clean moved to the Trash is now freed for good.
        setLastFreed(m_lastFreed + m_lastMoved);
        setLastMoved(0);
    }
    setLastFailures(failed);
    setFree(disk.free);
    setTotal(disk.total);
    if (m_phase != Phase::done)
        refreshAfterRemoval();
}

} // namespace kavo
