// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DirStream.h"

#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kavo {

namespace {

// The fixed head of a record of getdents64, called through syscall() so that older glibc
// headers do; the name follows the type byte directly.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    // Length of the whole record, name and padding included; it is the step to the next one.
    unsigned short d_reclen;
    unsigned char d_type;
};
// The name starts at byte 19 (8 + 8 + 2 + 1). sizeof would give 24, as the struct is padded for
// alignment.
constexpr std::size_t nameOffset = offsetof(LinuxDirent64, d_type) + 1;

EntryKind kindOf(unsigned char type)
{
    switch (type) {
    case DT_REG: return EntryKind::file;
    case DT_DIR: return EntryKind::directory;
    case DT_LNK: return EntryKind::symlink;
    // Some file systems do not report a type, so this stays distinct from a known but unusual
    // kind.
    case DT_UNKNOWN: return EntryKind::unknown;
    default: return EntryKind::other;
    }
}

bool isDotOrDotDot(const char *name)
{
    // Only the exact names match: "..a" and ".git" are ordinary entries.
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
    // Zero marks the end of the folder and a negative value an error; either one ends the stream.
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
        // Advanced before the dot check, or skipping "." would read the same record forever.
        m_offset += raw->d_reclen;
        const char *name = reinterpret_cast<const char *>(raw) + nameOffset;
        if (isDotOrDotDot(name))
            continue;
        entry.name = name;
        entry.kind = kindOf(raw->d_type);
        return true;
    }
}

} // namespace kavo
