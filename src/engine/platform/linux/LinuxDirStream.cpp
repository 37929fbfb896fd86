// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DirStream.h"

#include <cstring>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kavo {

namespace {

// glibc 2.36 has no getdents64 wrapper in older headers, so go through syscall().
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

EntryKind kindOf(unsigned char type)
{
    switch (type) {
    case DT_REG: return EntryKind::file;
    case DT_DIR: return EntryKind::directory;
    case DT_LNK: return EntryKind::symlink;
    case DT_UNKNOWN: return EntryKind::unknown;
    default: return EntryKind::other;
    }
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

DirStream::DirStream(int dirFd, char *buffer, std::size_t capacity)
    : m_fd(dirFd), m_buffer(buffer), m_capacity(capacity)
{
}

bool DirStream::refill()
{
    const long read = syscall(SYS_getdents64, m_fd, m_buffer, m_capacity);
    if (read <= 0)
        return false;
    m_filled = static_cast<std::size_t>(read);
    m_offset = 0;
    return true;
}

bool DirStream::next(DirEntry &entry)
{
    for (;;) {
        if (m_offset >= m_filled && !refill())
            return false;
        const auto *raw = reinterpret_cast<const LinuxDirent64 *>(m_buffer + m_offset);
        m_offset += raw->d_reclen;
        if (isDotOrDotDot(raw->d_name))
            continue;
        entry.name = raw->d_name;
        entry.kind = kindOf(raw->d_type);
        return true;
    }
}

} // namespace kavo
