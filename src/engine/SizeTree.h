// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/LargestFiles.h"

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// How much of a measured folder's tree is worth keeping to look at again. A folder keeps
// its own folders while it is large in absolute terms or a visible share of its parent;
// below that a person drilling down has nothing left to find, and a home of a million
// folders would otherwise keep them all.
struct SizeTreeLimits {
    qint64 keepAboveBytes = 20'000'000;
    int keepPercentOfParent = 1;
    // The whole tree; the smallest levels give way first.
    int maxNodes = 100'000;
    // Folders less deep than this keep their folders whatever their size (the measured
    // folder is depth 0, so the default keeps at least its own level).
    int keepDepth = 1;
    // The largest files of each kept folder, its own and not those below: what a picture
    // of the folder draws beside its folders. A file kept obeys the share rule too, and a
    // smaller one than `fileAboveBytes` is never kept: it could only show in a folder under
    // 100 MB, and leaving the small files alone keeps the walk as fast as without them.
    int filesPerFolder = 8;
    qint64 fileAboveBytes = 1'000'000;
    // The largest files anywhere below the measured folder that the walk keeps, with their
    // paths; none unless asked for. A file no larger than `largestAbove` is not kept: a
    // caller that already holds as many larger ones spares the walk their paths.
    int largestFiles = 0;
    qint64 largestAbove = 0;

    bool keepsFoldersOf(qint64 bytes, qint64 parentBytes) const
    {
        return bytes >= keepAboveBytes || bytes * 100 >= parentBytes * keepPercentOfParent;
    }
};

// A folder as the walk measured it, with the folders below it that were kept. Names are
// the system's bytes. The atomics and the parent pointer are the walk's bookkeeping: a
// folder handed to another thread finishes there, and the last of its subfolders to
// finish completes it and prunes what is not worth keeping.
struct MeasuredFolder {
    std::string name;
    qint64 bytes = 0; // allocated bytes below, its own files included
    std::vector<std::unique_ptr<MeasuredFolder>> folders;
    bool foldersKept = true;
    bool pinned = false; // keeps its folders whatever the limits say
    std::vector<LargeFile> files; // its own largest files (names), largest first
    // Only on the measured folder: the largest files anywhere below it, paths from it.
    std::vector<LargeFile> largestBelow;

    MeasuredFolder *parent = nullptr;
    int depth = 0;
    std::atomic<qint64> ownBytes{0};
    std::atomic<int> pending{1};

    MeasuredFolder() = default;
    MeasuredFolder(const MeasuredFolder &) = delete;
    MeasuredFolder &operator=(const MeasuredFolder &) = delete;
    // Frees the folders below one at a time: a tree as deep as a folder chain can be would
    // overflow the stack if each level freed its own.
    ~MeasuredFolder();
};

// A measured tree in one compact block, read-only once built, so the interface thread and
// workers can share it without locks. Node 0 is the measured folder; the kept folders of a
// node are consecutive and largest first.
class SizeTree {
public:
    using Index = quint32;
    static constexpr Index rootIndex = 0;

    // Applies `limits` (the share rule again, then the node cap) and packs what stays.
    static SizeTree pack(MeasuredFolder &root, const SizeTreeLimits &limits);

    bool isEmpty() const { return m_nodes.empty(); }
    int nodeCount() const { return int(m_nodes.size()); }
    std::size_t memoryBytes() const;

    qint64 bytes(Index node) const { return m_nodes[node].bytes; }
    std::string_view name(Index node) const;
    bool foldersKept(Index node) const { return m_nodes[node].foldersKept; }
    Index folderCount(Index node) const { return m_nodes[node].childCount; }
    Index folder(Index node, Index i) const { return m_nodes[node].firstChild + i; }
    // The largest files of a folder that kept its folders, largest first.
    Index fileCount(Index node) const { return m_nodes[node].fileCount; }
    qint64 fileBytes(Index node, Index i) const { return m_files[m_nodes[node].firstFile + i].bytes; }
    std::string_view fileName(Index node, Index i) const;

    std::optional<Index> find(Index parent, std::string_view name) const;
    // `components` are names below the root, each the system's bytes.
    std::optional<Index> find(const std::vector<std::string> &components) const;

private:
    struct Node {
        qint64 bytes = 0;
        quint32 nameOffset = 0;
        quint32 firstChild = 0;
        quint32 childCount = 0;
        quint32 firstFile = 0;
        quint16 nameLength = 0;
        quint8 fileCount = 0;
        bool foldersKept = false;
    };
    struct File {
        qint64 bytes = 0;
        quint32 nameOffset = 0;
        quint16 nameLength = 0;
    };

    void packFiles(Node &node, const MeasuredFolder &folder, const SizeTreeLimits &limits);
    std::string_view text(quint32 offset, quint16 length) const;

    std::vector<Node> m_nodes;
    std::vector<File> m_files;
    std::string m_names;
};

} // namespace kavo
