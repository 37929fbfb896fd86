// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace kavo {

// A file among the largest a walk met: its path (or, kept for a folder, its name) as the
// system's bytes, and its allocated bytes.
struct LargeFile {
    std::string path;
    qint64 bytes = 0;
};

// The `capacity` largest files offered, in a heap with the smallest on top: a file too small
// to enter costs one comparison, so a walk can offer every file it counts. Files of no
// allocated bytes never enter. Not shared between threads: each keeps its own and they are
// merged afterwards.
class LargestFiles {
public:
    explicit LargestFiles(std::size_t capacity = 0) : m_capacity(capacity) {}

    std::size_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_files.empty(); }

    // The size a file must pass to enter now: 0 until full, then the smallest kept.
    qint64 floor() const { return m_files.size() < m_capacity ? 0 : m_files.front().bytes; }

    bool admits(qint64 bytes) const
    {
        return bytes > 0 && m_capacity > 0 && (m_files.size() < m_capacity || bytes > m_files.front().bytes);
    }
    // Takes the file when admits() holds; the smallest kept gives way when full.
    void add(LargeFile file);
    // Offers every file of `files`, each path put after `prefix`.
    void addAll(std::vector<LargeFile> files, const std::string &prefix = {});

    // The files kept, largest first (equal sizes by path); leaves this empty.
    std::vector<LargeFile> takeLargestFirst();

private:
    std::size_t m_capacity;
    std::vector<LargeFile> m_files; // a min-heap by bytes
};

} // namespace kavo
