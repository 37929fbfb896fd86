// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoundedRead.h"

#include "core/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo {

namespace {

// O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
class OutsideFile {
public:
    OutsideFile(const QString &path, FinalLink link)
        : m_fd(::open(nativePath(path).constData(),
                      O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (link == FinalLink::refuse ? O_NOFOLLOW : 0)))
    {
    }
    ~OutsideFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OutsideFile(const OutsideFile &) = delete;
    OutsideFile &operator=(const OutsideFile &) = delete;

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Reads until the end, and one byte past `limit` at most to tell a file that is too large.
std::optional<QByteArray> readToEnd(int fd, qint64 limit, qint64 expected)
{
    QByteArray bytes;
    bytes.resize(qsizetype(std::min(limit, std::max<qint64>(expected, 4096)) + 1));
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return std::nullopt; // it grew past the limit, or never told its size
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, bytes.size() * 2)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return std::nullopt;
    bytes.truncate(qsizetype(filled));
    return bytes;
}

} // namespace

std::optional<QByteArray> readBounded(const QString &path, qint64 limit, FinalLink link)
{
    const OutsideFile file(path, link);
    struct stat st;
    if (!file.isOpen() || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    return readToEnd(file.fd(), limit, st.st_size);
}

FileCheck checkOutsideFile(const QString &path, qint64 limit)
{
    const OutsideFile file(path, FinalLink::follow);
    if (!file.isOpen())
        return errno == ENOENT ? FileCheck::absent : FileCheck::unsafe;
    struct stat st;
    const bool regular = ::fstat(file.fd(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    return regular ? FileCheck::regular : FileCheck::unsafe;
}

} // namespace kavo
