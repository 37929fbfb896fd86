// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring the Trash and emptying it.
#include "items/Items.h"
#include "model/Model.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <cerrno>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace kavo {

qint64 Engine::measureTrash()
{
    const QString folder = Platform::current().trashFilesDir();
    DIR *listing = ::opendir(nativePath(folder).constData());
    if (listing) {
        ::closedir(listing);
        return size(folder);
    }
    if (errno == ENOENT)
        return 0; // nothing was ever trashed
    return trashSizeViaFinder().value_or(-1);
}

std::optional<qint64> Engine::trashSizeViaFinder()
{
    return Platform::current().trashSizeBySystem();
}

qint64 Model::trashSize() const
{
    return std::max<qint64>(m_trashBytes.value_or(0), 0);
}

void Model::emptyTrash()
{
    bool confirmed = false;
    ask(kavo::tr(u"Kosongkan Trash?"_s, u"Empty the Trash?"_s),
        kavo::tr(u"Semua isi Trash dihapus permanen."_s, u"Everything in the Trash is deleted permanently."_s),
        kavo::tr(u"Kosongkan"_s, u"Empty"_s), [&confirmed] { confirmed = true; });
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
    removeInBackground(
        [] {
            const Engine::RemovalTarget emptying{u"trash"_s, Engine::RemovalWay::emptyTrash, {}, u"lanjutan"_s, true};
            return PlannedRemoval{{{emptying}, {}}, {}, {}, {}};
        },
        [this](const PlannedRemoval &planned, const Engine::RemovalReport &report) {
            finishEmptyTrash(report, planned.diskAfter);
        });
}

void Model::finishEmptyTrash(const Engine::RemovalReport &report, const Engine::DiskSpace &disk)
{
    setBusy(false);
    const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed);
    const qsizetype left = failed.size() + report.with(Engine::Outcome::stopped).size()
        + report.with(Engine::Outcome::skipped).size();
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
