// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AccessProbe.h"

#include "core/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::Access {

bool firstByteReadable(const QString &path)
{
    // Without blocking, and only a regular file: a FIFO planted there would wait for a writer.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    char byte = 0;
    const bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, &byte, 1) == 1;
    ::close(fd);
    return readable;
}

} // namespace kavo::Access
