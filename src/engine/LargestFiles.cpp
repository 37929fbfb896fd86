// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LargestFiles.h"

#include <algorithm>

namespace kavo {

namespace {

// Keeps the largest files offered in a bounded heap. Because the heap is ordered by largerFirst,
// its front is the file that sorts last, the smallest, which is the one admits compares with and
// add drops. Every push, pop and the final sort must use this same order.
bool largerFirst(const LargeFile &a, const LargeFile &b)
{
    return a.bytes != b.bytes ? a.bytes > b.bytes : a.path < b.path;
}

} // namespace

void LargestFiles::add(LargeFile file)
{
    if (!admits(file.bytes))
        return;
    if (m_files.size() == m_capacity) {
        std::pop_heap(m_files.begin(), m_files.end(), largerFirst);
        m_files.pop_back();
    }
    m_files.push_back(std::move(file));
    std::push_heap(m_files.begin(), m_files.end(), largerFirst);
}

void LargestFiles::addAll(std::vector<LargeFile> files, const std::string &prefix)
{
    for (LargeFile &file : files) {
        if (!admits(file.bytes))
            continue;
        // Only after admits, so a refused file costs no string work.
        if (!prefix.empty())
            file.path.insert(0, prefix);
        add(std::move(file));
    }
}

std::vector<LargeFile> LargestFiles::takeLargestFirst()
{
    std::vector<LargeFile> files = std::move(m_files);
    m_files.clear();
    std::sort(files.begin(), files.end(), largerFirst);
    return files;
}

} // namespace kavo
