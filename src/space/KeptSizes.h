// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/SizeTree.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kavo {

// A measured tree and the folder it was measured from.
struct KeptTree {
    QString folder;
    std::shared_ptr<const SizeTree> tree;
};

// The folder sizes measured in this session: the space scan's tree of the home folder,
// and the levels measured since when someone opened a folder the scan did not keep. A copy
// shares the trees, which never change, so a worker can read one while the interface
// thread keeps adding.
class KeptSizes {
public:
    struct Found {
        std::shared_ptr<const SizeTree> tree;
        SizeTree::Index node = 0;
    };

    // What the scan keeps is kept until the next scan; the levels measured later give way,
    // oldest first, once together they pass `sessionNodes`.
    void keep(KeptTree kept, bool fromScan);
    // Notes that every folder of `folder` was measured (and kept) when it was opened.
    void keepLevel(const QString &folder);
    void clear();

    // The folder at `path` in the trees, preferring a tree that kept its own folders.
    std::optional<Found> find(const QString &path) const;
    // True when the folders of `folder` are all known.
    bool keepsLevel(const QString &folder) const;

    int nodeCount() const;
    std::size_t memoryBytes() const;

    static constexpr int sessionNodes = 100'000;

private:
    struct Root {
        KeptTree kept;
        bool fromScan = false;
    };
    void trimSession();

    std::vector<Root> m_roots; // the most recently kept first
    QSet<QString> m_levels;    // opened levels whose folders are roots of their own
};

} // namespace kavo
