// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MapLevel.h"
#include "space/KeptSizes.h"
#include "space/SpaceScan.h"

namespace kavo::Engine {

struct MapLevelRead {
    MapLevel level;
    std::vector<KeptTree> measured; // the folders that had to be walked, to keep
    bool complete = true;           // false when a stop cut the walks short: sizes are partial
    bool opened = false;            // false when the folder could not be opened
};

// Lists `folder` and sizes each entry: a file by its own blocks, a folder from `kept` or,
// when the folder was not kept, by walking it (each walk reported through `progress`
// before it starts). Links are not followed and folders of another file system than
// `folder` are not entered. With an `anchor` that holds `folder`, the way from the anchor
// down is taken one folder at a time without following links, so a folder swapped for a
// link since it was listed lists nothing. Blocks: call it on a worker.
MapLevelRead readMapLevel(const QString &folder, const KeptSizes &kept, const SpaceProgress &progress = {},
                          const QString &anchor = {});

// Files a walk kept as entries of the map, their paths below `folder`; with no folder the
// paths are absolute already.
QList<MapEntry> fileEntries(const std::vector<LargeFile> &files, const QString &folder = {});

// The kept folders inside `folder` and the largest files kept beside them, largest first,
// at most `limit` of them. Memory only.
QList<MapEntry> keptEntriesIn(const QString &folder, const KeptSizes &kept, int limit);

} // namespace kavo::Engine
