// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/Items.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>

namespace kavo {

qint64 Engine::measureTrash()
{
    const QString folder = Platform::current().trashFilesDir();
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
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

} // namespace kavo
