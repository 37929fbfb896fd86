// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"

#include "engine/Files.h"
#include "engine/MountIdentity.h"
#include "engine/SizeTree.h"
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

QString tildePath(const QString &path)
{
    return displayPathFromHome(path, Platform::current().homeDir());
}

namespace {

// The item at `path` opened for measuring. Taken as an entry of its folder, a link is a
// link (its own bytes, never its target's) and a folder where another file system is
// mounted is not entered: none of its bytes lie here, and a hung network share would hang
// the walk. A folder the caller named itself is opened as named.
struct Opened {
    int fd = -1;
    qint64 bytes = 0;
};

Opened openForMeasuring(const QString &path, Start start)
{
    const QByteArray native = nativePath(url(path));
    if (start == Start::namedFolder)
        return {::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0};
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return {};
    if (!S_ISDIR(st.st_mode))
        return {-1, static_cast<qint64>(st.st_blocks) * 512};
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && isMountRoot(fd)) {
        ::close(fd);
        return {};
    }
    return {fd, 0};
}

} // namespace

qint64 size(const QString &path)
{
    const Opened item = openForMeasuring(path, Start::entry);
    if (item.fd < 0)
        return item.bytes;
    const qint64 total = walkAllocatedBytes(item.fd);
    ::close(item.fd);
    return total;
}

Measured measure(const QString &path, const SizeTreeLimits &limits, Start start)
{
    const Opened item = openForMeasuring(path, start);
    if (item.fd < 0)
        return {item.bytes, nullptr};
    Measured measured{0, walkMeasuredFolder(item.fd, limits)};
    ::close(item.fd);
    measured.bytes = measured.folder->bytes;
    measured.folder->name = nativePath(fileName(path)).toStdString();
    return measured;
}

DiskSpace disk()
{
    const auto capacity = Platform::current().volumeCapacity(Platform::current().homeDir());
    if (!capacity)
        return {};
    return {capacity->available, capacity->total};
}

} // namespace kavo::Engine
