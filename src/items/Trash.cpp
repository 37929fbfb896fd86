// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring the Trash and emptying it.
#include "items/Items.h"
#include "model/Model.h"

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
    return std::max<qint64>(m_adv.value(u"trash"_s, 0), 0);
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
        finishEmptyTrash(Status::success(), {m_free + trashSize(), m_total});
        return;
    }
    inBackground([this] {
        const Status emptied = Platform::current().emptyTrash();
        const Engine::DiskSpace disk = Engine::disk();
        onInterfaceThread([this, emptied, disk] { finishEmptyTrash(emptied, disk); });
    });
}

void Model::finishEmptyTrash(const Status &emptied, const Engine::DiskSpace &disk)
{
    setBusy(false);
    setResult(emptied.ok ? kavo::tr(u"Trash dikosongkan."_s, u"Trash emptied."_s)
                         : kavo::tr(u"Gagal: %1"_s.arg(emptied.error), u"Failed: %1"_s.arg(emptied.error)));
    logRemoval(u"lanjutan: kosongkan trash"_s);
    if (emptied.ok) {
        setAdvEntry(u"trash"_s, 0);
        if (m_phase == Phase::done) {
            // What the clean moved to the Trash is now freed for good.
            setLastFreed(m_lastFreed + m_lastMoved);
            setLastMoved(0);
        }
        setFree(disk.free);
        setTotal(disk.total);
    }
    if (m_phase != Phase::done)
        refreshAfterRemoval();
}

} // namespace kavo
