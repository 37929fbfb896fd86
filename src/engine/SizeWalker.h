// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <memory>

namespace kavo {

struct MeasuredFolder;
struct SizeTreeLimits;

// The one walk every size in Kavo comes from.
//
// Counts:  st_blocks × 512 of every regular file below the folder, hidden entries and
//          bundle contents included; a file reached through several hard links counts
//          every time, as `find -type f` lists it.
// Skips:   symbolic links (never followed below the starting folder), devices, sockets and
//          pipes, folders on another file system than the starting folder (like du -x),
//          and anything it cannot open or stat: an unreadable folder is left out and the
//          walk goes on with its siblings.
// Stops:   early, with what it counted so far, once stopRequested() holds for the calling
//          thread's flag (engine/Stop.h); the helpers poll the same flag.
// Threads: the walk runs on the calling thread and blocks it. A large tree is shared with
//          up to `maxThreads - 1` helper threads that it starts itself once the tree has
//          proven big; they are joined before the call returns. No callback, no shared state.
// Memory:  one open descriptor and one listing buffer per level of depth and thread,
//          whatever the number of entries; a walk that keeps a tree adds the folders it
//          keeps and those still waiting for the share rule.
struct SizeWalkOptions {
    // The first scan after a boot waits on the disk, not on the cores: with a cold cache
    // (500,000 files, two cores) eight threads walked in 3.02 s against 3.65 s for four and
    // 2.90 s for sixteen, while a warm walk costs the same from four to sixteen (1.03 s).
    int maxThreads = 8;
    // Entries the calling thread visits alone before helpers are started; small trees
    // never pay for a thread.
    int entriesBeforeHelpers = 2000;
};

// Allocated bytes below the open directory `dirFd`, which the walk borrows and leaves open.
qint64 walkAllocatedBytes(int dirFd, const SizeWalkOptions &options = {});

// The same walk, keeping the size of every folder it entered while `limits` say the level
// is worth keeping (engine/SizeTree.h); the root's name is left empty and its `bytes` is
// what walkAllocatedBytes returns. Pruned levels are freed as the walk goes, so memory
// follows what is kept, not the size of the tree.
std::unique_ptr<MeasuredFolder> walkMeasuredFolder(int dirFd, const SizeTreeLimits &limits,
                                                   const SizeWalkOptions &options = {});

} // namespace kavo
