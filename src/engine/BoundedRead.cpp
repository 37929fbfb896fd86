// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/BoundedRead.h"

#include "core/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo {

// Reads a small file into memory through one descriptor: type and size are taken from the opened
// file itself, so a name replaced meanwhile changes nothing.
std::optional<QByteArray> readBounded(const QString &path, qint64 limit)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit) {
        QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
        const ssize_t got = ::read(fd, data.data(), size_t(data.size()));
        // Fewer bytes than planned arrive when the file shrank after fstat.
        if (got >= 0)
            bytes = data.left(got);
    }
    ::close(fd);
    return bytes;
}

} // namespace kavo
