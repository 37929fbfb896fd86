// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"

#include "engine/SizeWalker.h"
#include "engine/platform/Platform.h"

#include "core/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::Engine {

QString url(const QString &path)
{
    if (path == u'~')
        return Platform::current().homeDir();
    if (path.startsWith(QLatin1StringView("~/")))
        return Platform::current().homeDir() + path.mid(1);
    return path;
}

qint64 size(const QString &path)
{
    const QByteArray native = nativePath(url(path));
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode)) {
        // The item itself, not what a link points to.
        if (::lstat(native.constData(), &st) != 0)
            return 0;
        return static_cast<qint64>(st.st_blocks) * 512;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const qint64 total = walkAllocatedBytes(fd);
    ::close(fd);
    return total;
}

DiskSpace disk()
{
    const auto capacity = Platform::current().volumeCapacity(Platform::current().homeDir());
    if (!capacity)
        return {};
    return {capacity->available, capacity->total};
}

} // namespace kavo::Engine
