// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SizeTree.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace kavo {

namespace {

void largestFirst(std::vector<std::unique_ptr<MeasuredFolder>> &folders)
{
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto &a, const auto &b) { return a->bytes > b->bytes; });
}

// The share rule once more over the whole tree: the walk applied it as folders finished,
// but a tree joined from several walks gets its upper levels only now. Level by level with a
// list of its own rather than recursion, since a tree may be as deep as a folder chain.
void applyShareRule(MeasuredFolder &root, const SizeTreeLimits &limits)
{
    std::vector<std::pair<MeasuredFolder *, int>> waiting{{&root, 0}};
    while (!waiting.empty()) {
        const auto [folder, depth] = waiting.back();
        waiting.pop_back();
        if (!folder->foldersKept)
            continue;
        largestFirst(folder->folders);
        for (auto &child : folder->folders) {
            const bool keep = child->pinned || depth + 1 < limits.keepDepth
                || limits.keepsFoldersOf(child->bytes, folder->bytes);
            if (!keep)
                child->foldersKept = false;
            waiting.emplace_back(child.get(), depth + 1);
        }
    }
}

// Keeps the largest levels within the node cap: levels are admitted largest folder first
// (pinned ones before all), each with all of its folders or none, so a level shown is
// always complete. A level admitted can only be below one admitted before it, since a
// folder is never larger than its parent.
void applyNodeCap(MeasuredFolder &root, int maxNodes)
{
    const auto priority = [](const MeasuredFolder *folder) {
        return folder->pinned ? std::numeric_limits<qint64>::max() : folder->bytes;
    };
    const auto smaller = [&](const MeasuredFolder *a, const MeasuredFolder *b) { return priority(a) < priority(b); };
    std::priority_queue<MeasuredFolder *, std::vector<MeasuredFolder *>, decltype(smaller)> levels(smaller);
    levels.push(&root);
    qint64 nodes = 1;
    while (!levels.empty()) {
        MeasuredFolder *folder = levels.top();
        levels.pop();
        if (!folder->foldersKept || folder->folders.empty())
            continue;
        if (nodes + qint64(folder->folders.size()) > maxNodes) {
            folder->foldersKept = false;
            continue;
        }
        nodes += qint64(folder->folders.size());
        for (auto &child : folder->folders)
            levels.push(child.get());
    }
}

} // namespace

MeasuredFolder::~MeasuredFolder()
{
    std::vector<std::unique_ptr<MeasuredFolder>> below = std::move(folders);
    while (!below.empty()) {
        std::unique_ptr<MeasuredFolder> folder = std::move(below.back());
        below.pop_back();
        for (auto &child : folder->folders)
            below.push_back(std::move(child));
        folder->folders.clear();
    }
}

SizeTree SizeTree::pack(MeasuredFolder &root, const SizeTreeLimits &limits)
{
    applyShareRule(root, limits);
    applyNodeCap(root, limits.maxNodes);

    SizeTree tree;
    // Breadth first, so the kept folders of each node land next to each other.
    std::vector<const MeasuredFolder *> order{&root};
    tree.m_nodes.push_back({});
    for (std::size_t i = 0; i < order.size(); ++i) {
        const MeasuredFolder &folder = *order[i];
        Node &node = tree.m_nodes[i];
        node.bytes = folder.bytes;
        node.nameOffset = quint32(tree.m_names.size());
        node.nameLength = quint16(std::min<std::size_t>(folder.name.size(), std::numeric_limits<quint16>::max()));
        tree.m_names.append(folder.name, 0, node.nameLength);
        node.foldersKept = folder.foldersKept;
        if (!folder.foldersKept)
            continue;
        tree.packFiles(node, folder, limits);
        node.firstChild = quint32(tree.m_nodes.size());
        node.childCount = quint32(folder.folders.size());
        for (const auto &child : folder.folders) {
            order.push_back(child.get());
            tree.m_nodes.push_back({});
        }
    }
    tree.m_nodes.shrink_to_fit();
    tree.m_files.shrink_to_fit();
    tree.m_names.shrink_to_fit();
    return tree;
}

// A folder's files as far as the share rule keeps them; they come largest first.
void SizeTree::packFiles(Node &node, const MeasuredFolder &folder, const SizeTreeLimits &limits)
{
    node.firstFile = quint32(m_files.size());
    for (const LargeFile &file : folder.files) {
        if (node.fileCount == std::numeric_limits<quint8>::max() || !limits.keepsFoldersOf(file.bytes, folder.bytes))
            break;
        File packed{file.bytes, quint32(m_names.size()),
                    quint16(std::min<std::size_t>(file.path.size(), std::numeric_limits<quint16>::max()))};
        m_names.append(file.path, 0, packed.nameLength);
        m_files.push_back(packed);
        ++node.fileCount;
    }
}

std::size_t SizeTree::memoryBytes() const
{
    return sizeof(SizeTree) + m_nodes.capacity() * sizeof(Node) + m_files.capacity() * sizeof(File) + m_names.capacity();
}

std::string_view SizeTree::text(quint32 offset, quint16 length) const
{
    return std::string_view(m_names).substr(offset, length);
}

std::string_view SizeTree::name(Index node) const
{
    return text(m_nodes[node].nameOffset, m_nodes[node].nameLength);
}

std::string_view SizeTree::fileName(Index node, Index i) const
{
    const File &file = m_files[m_nodes[node].firstFile + i];
    return text(file.nameOffset, file.nameLength);
}

std::optional<SizeTree::Index> SizeTree::find(Index parent, std::string_view name) const
{
    const Node &n = m_nodes[parent];
    for (Index i = 0; i < n.childCount; ++i) {
        if (this->name(n.firstChild + i) == name)
            return n.firstChild + i;
    }
    return std::nullopt;
}

std::optional<SizeTree::Index> SizeTree::find(const std::vector<std::string> &components) const
{
    if (isEmpty())
        return std::nullopt;
    Index node = rootIndex;
    for (const std::string &component : components) {
        const auto next = find(node, component);
        if (!next)
            return std::nullopt;
        node = *next;
    }
    return node;
}

} // namespace kavo
