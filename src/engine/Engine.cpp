// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"

#include "engine/Files.h"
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
    const QString home = Platform::current().homeDir();
    if (path == home)
        return QStringLiteral("~");
    return displayPath(path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path);
}

namespace {

// The item at `path` opened for measuring: a folder (a link to one followed, as the caller
// named it) as a descriptor, anything else by its own allocated bytes.
struct Opened {
    int fd = -1;
    qint64 bytes = 0;
};

Opened openForMeasuring(const QString &path)
{
    const QByteArray native = nativePath(url(path));
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return {};
    if (!S_ISDIR(st.st_mode)) {
        // The item itself, not what a link points to.
        if (::lstat(native.constData(), &st) != 0)
            return {};
        return {-1, static_cast<qint64>(st.st_blocks) * 512};
    }
    return {::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0};
}

} // namespace

qint64 size(const QString &path)
{
    const Opened item = openForMeasuring(path);
    if (item.fd < 0)
        return item.bytes;
    const qint64 total = walkAllocatedBytes(item.fd);
    ::close(item.fd);
    return total;
}

Measured measure(const QString &path, const SizeTreeLimits &limits)
{
    const Opened item = openForMeasuring(path);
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
