// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/HomeTree.h"

#include "core/NativePath.h"
#include "engine/Files.h"
#include "space/MapLevelReader.h"

#include <algorithm>

namespace kavo::Engine {

HomeTree::HomeTree(QString home, QStringList areas, const SizeTreeLimits &limits)
    : m_home(std::move(home))
    , m_areas(std::move(areas))
    , m_limits(limits)
    , m_largest(std::size_t(std::max(0, limits.largestFiles)))
{
}

void HomeTree::add(const QString &path, Measured measured)
{
    if (measured.folder)
        keepLargestOf(path, *measured.folder);
    m_walks.insert_or_assign(path, std::move(measured));
}

void HomeTree::keepLargestOf(const QString &path, MeasuredFolder &walked)
{
    m_largest.addAll(std::move(walked.largestBelow), nativePath(path).toStdString() + '/');
    walked.largestBelow.clear();
}

// A walk of its own, which gathers only files that can still enter the largest files.
Measured HomeTree::measureKeepingLargest(const QString &path)
{
    SizeTreeLimits limits = m_limits;
    limits.largestAbove = m_largest.floor();
    Measured measured = measure(path, limits);
    if (measured.folder)
        keepLargestOf(path, *measured.folder);
    return measured;
}

QList<MapEntry> HomeTree::takeLargestFiles()
{
    return fileEntries(m_largest.takeLargestFirst());
}

bool HomeTree::holdsArea(const QString &path) const
{
    return std::any_of(m_areas.begin(), m_areas.end(), [&](const QString &area) { return within(area, path); });
}

// A folder on the way to a data area: what the scan walked is taken, the rest walked now.
// A link is left out even where the scan measured what it points to, since a level shows
// it as a link: the folder's total stays what its own walk would give.
std::unique_ptr<MeasuredFolder> HomeTree::compose(const QString &folder)
{
    auto node = std::make_unique<MeasuredFolder>();
    node->name = nativePath(fileName(folder)).toStdString();
    node->pinned = true;
    LargestFiles files(std::size_t(std::max(0, m_limits.filesPerFolder)));
    qint64 total = 0;
    for (const FolderEntry &entry : listFolder(folder)) {
        if (entry.kind == ItemKind::link)
            continue;
        Measured measured;
        if (auto walked = m_walks.find(entry.path); walked != m_walks.end()) {
            measured = std::move(walked->second);
        } else if (entry.kind == ItemKind::folder && holdsArea(entry.path)) {
            measured.folder = compose(entry.path);
        } else {
            measured = measureKeepingLargest(entry.path);
        }
        if (entry.kind == ItemKind::file) {
            const std::string native = nativePath(entry.path).toStdString();
            if (m_largest.admits(measured.bytes))
                m_largest.add({native, measured.bytes});
            if (measured.bytes >= m_limits.fileAboveBytes && files.admits(measured.bytes))
                files.add({nativePath(entry.name).toStdString(), measured.bytes});
        }
        if (measured.folder) {
            total += measured.folder->bytes;
            node->folders.push_back(std::move(measured.folder));
        } else {
            total += measured.bytes;
        }
    }
    node->bytes = total;
    node->files = files.takeLargestFirst();
    return node;
}

std::vector<KeptTree> HomeTree::build()
{
    std::vector<KeptTree> trees;
    QStringList roots{m_home};
    for (const QString &area : std::as_const(m_areas)) {
        if (!within(area, m_home))
            roots.append(area);
    }
    for (const QString &root : roots) {
        const std::unique_ptr<MeasuredFolder> folder = compose(root);
        trees.push_back({root, std::make_shared<const SizeTree>(SizeTree::pack(*folder, m_limits))});
    }
    m_walks.clear();
    return trees;
}

} // namespace kavo::Engine
