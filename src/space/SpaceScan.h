// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Clock.h"
#include "core/MapLevel.h"
#include "core/SpaceItem.h"
#include "space/KeptSizes.h"
#include "space/MapItemRules.h"

#include <QDateTime>
#include <QList>
#include <functional>

namespace kavo::Engine {

// A candidate smaller than this is never a leftover.
inline constexpr qint64 leftoverMin = 100'000'000;
// A candidate changed within this many days is never a leftover.
inline constexpr double recentDays = 14;
// An entry of a data area (a Library folder, ~/.config…) smaller than this is left out of
// the space map.
inline constexpr qint64 libraryMin = 20'000'000;

struct SpaceScanResult {
    QList<SpaceItem> map;       // every sizeable folder, largest first
    QList<SpaceItem> leftovers; // the unowned, untouched, large ones among them, largest first
    std::vector<KeptTree> kept; // the home folder's tree of folder sizes (and of areas outside it)
    QList<MapEntry> largestFiles; // the largest files anywhere in the home, largest first
    QStringList cacheFolders;     // the folders of the cache targets, which have a clean of their own (cleaned paths)
    MapGround ground;             // what the map must never move away, read here off the interface thread
};

// How many of the largest files the space scan keeps.
inline constexpr int largestFilesKept = 200;

// Called on the scanning worker before each entry is measured: the fraction done and the
// name of the entry.
using SpaceProgress = std::function<void(double fraction, const QString &name)>;

// Measures every entry of the home folder and of the platform's data areas once (a home
// entry that holds an area is measured area by area instead), and finds the leftovers of
// removed applications among them. The walks are kept as a tree of the home folder (see
// HomeTree), and the largest files they met are kept too. Blocks; never fails.
// `now` is when the leftover pass starts; only tests give another.
SpaceScanResult spaceScan(const SpaceProgress &progress = {}, const QDateTime &now = Clock::now());

// Leftovers split by a second look right before they are removed: a list may be half an
// hour old, and in the meantime an owner may have been installed or the folder used again.
struct LeftoverRecheck {
    QList<SpaceItem> still;   // still unowned and untouched for recentDays
    QList<SpaceItem> changed; // no longer leftovers: to be left alone
};
LeftoverRecheck recheckLeftovers(const QList<SpaceItem> &items, const QDateTime &now = Clock::now());

// The latest modification time of a folder and of everything below it, walked iteratively
// without following links or entering another file system. With `recentFrom`, the walk
// stops at the first entry changed at or after it and gives that entry's time. A tree too
// large or too deep to walk in full counts as changed now; a folder that does not exist
// as changed in the distant past.
QDateTime lastTouched(const QString &folder, const QDateTime &recentFrom = {});

} // namespace kavo::Engine
