// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/KeptSizes.h"

#include "core/NativePath.h"

#include <QList>

namespace kavo {

namespace {

// The names from `folder` down to `path`, as the system's bytes; nothing when `path` is
// not `folder` or below it.
std::optional<std::vector<std::string>> componentsBelow(const QString &folder, const QString &path)
{
    if (path == folder)
        return std::vector<std::string>{};
    // The closing slash keeps /home/ann from matching /home/anna; the root folder "/" already has
    // it.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix))
        return std::nullopt;
    std::vector<std::string> components;
    for (const QByteArray &name : nativePath(path.mid(prefix.size())).split('/')) {
        // A doubled or trailing slash leaves an empty part, which names no folder.
        if (!name.isEmpty())
            components.push_back(name.toStdString());
    }
    return components;
}

} // namespace

void KeptSizes::keep(KeptTree kept, bool fromScan)
{
    // Every root therefore has a tree, which the other methods use without a null check.
    if (!kept.tree || kept.tree->isEmpty())
        return;
    // Newest goes in front: find() meets it first, and trimSession() counts it first.
    m_roots.insert(m_roots.begin(), {std::move(kept), fromScan});
    trimSession();
}

void KeptSizes::keepLevel(const QString &folder)
{
    m_levels.insert(folder);
}

void KeptSizes::clear()
{
    m_roots.clear();
    m_levels.clear();
}

// Adds up session trees from newest to oldest, passing over scan trees. With 60,000, 30,000 and
// 20,000 nodes the third brings the sum to 110,000 and is dropped. The sum is not lowered again,
// so every older session tree goes too, however small.
void KeptSizes::trimSession()
{
    int sessionTotal = 0;
    for (auto root = m_roots.begin(); root != m_roots.end();) {
        if (!root->fromScan) {
            sessionTotal += root->kept.tree->nodeCount();
            // The front root is spared even when it alone passes the limit, so a level just
            // measured can still be shown.
            if (sessionTotal > sessionNodes && root != m_roots.begin()) {
                // Its level is no longer known whole.
                m_levels.clear();
                root = m_roots.erase(root);
                continue;
            }
        }
        ++root;
    }
}

std::optional<KeptSizes::Found> KeptSizes::find(const QString &path) const
{
    std::optional<Found> found;
    for (const Root &root : m_roots) {
        const auto components = componentsBelow(root.kept.folder, path);
        if (!components)
            continue;
        const auto node = root.kept.tree->find(*components);
        if (!node)
            continue;
        // The newest tree that kept this folder's own folders wins at once; failing that, the
        // newest tree that knows the folder at all is returned.
        if (root.kept.tree->foldersKept(*node))
            return Found{root.kept.tree, *node};
        if (!found)
            found = Found{root.kept.tree, *node};
    }
    return found;
}

bool KeptSizes::keepsLevel(const QString &folder) const
{
    if (m_levels.contains(folder))
        return true;
    const auto found = find(folder);
    return found && found->tree->foldersKept(found->node);
}

int KeptSizes::nodeCount() const
{
    int total = 0;
    for (const Root &root : m_roots)
        total += root.kept.tree->nodeCount();
    return total;
}

std::size_t KeptSizes::memoryBytes() const
{
    std::size_t total = sizeof(KeptSizes);
    for (const Root &root : m_roots)
        total += root.kept.tree->memoryBytes() + sizeof(Root);
    return total;
}

} // namespace kavo
