// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace kavo {

// What a directory listing says an entry is. `unknown` comes from file systems whose
// listings carry no type; the caller then has to stat the entry to find out.
enum class EntryKind { file, directory, symlink, other, unknown };

struct DirEntry {
    const char *name = nullptr; // borrowed from the stream's buffer, valid until the next read
    EntryKind kind = EntryKind::unknown;
};

// Reads the entries of an open directory in large batches straight from the kernel, without
// the allocation and locking of readdir. One implementation per platform; the stream borrows
// both the descriptor (the caller closes it) and the buffer, so a walker can reuse one buffer
// per depth. "." and ".." are never returned.
class DirStream {
public:
    DirStream(int dirFd, char *buffer, std::size_t capacity);

    // The next entry, or false at the end of the directory or on a read error.
    bool next(DirEntry &entry);

private:
    bool refill();

    int m_fd;
    char *m_buffer;
    std::size_t m_capacity;
    std::size_t m_filled = 0;
    std::size_t m_offset = 0;
};

} // namespace kavo
