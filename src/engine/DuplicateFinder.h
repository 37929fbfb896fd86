// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DuplicateGroup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Finding files with identical content below some folders.
//
// Finds:   groups of at least two regular files of at least `minSize` bytes whose content is
//          the same: first by size, then by an XXH3-128 hash of the first and last 4 KiB
//          (of the whole file up to 64 KiB), then by an XXH3-128 hash of the whole file.
//          Each file is read in full at most once, in large sequential reads, and only when
//          another file shares its size and its ends.
// Skips:   symbolic links (never followed below a starting folder; the starting folder itself
//          is taken as named), devices, sockets and pipes, empty files, folders on another
//          file system than their starting folder, `skippedFolders`, hidden entries when
//          `skipHidden` is set, and whatever cannot be opened or read; a starting folder
//          that cannot be opened is named in the result's `unreadable`. Hard links to one file
//          are one file: only one of its names is reported. A file that changed while it was
//          read (size or modification time) is left out.
// Opens:   every file with O_NOFOLLOW|O_NONBLOCK and only when it is still the regular file
//          the walk saw (device, inode and size), so a name swapped for a FIFO or a link
//          after the walk reads nothing.
// Stops:   with an empty result, within a fraction of a second, once stopRequested() holds
//          for the calling thread's flag (engine/Stop.h); the reading threads poll it between
//          blocks of 128 KiB.
// Threads: blocks the calling thread; the walk (folder by folder of each starting folder)
//          and the reads are shared with up to `threads - 1` helper threads it starts and
//          joins. `progress` is called from these threads, one call at
//          a time, at most ten times a second and once at the end of each step.
// Memory:  a record per file of at least `minSize` bytes and one read buffer per thread,
//          whatever the size of the files.
namespace kavo::Engine {

struct DuplicateProgress {
    enum class Step { walking, comparingEnds, comparingContent, done };
    Step step = Step::walking;
    qint64 filesFound = 0; // regular files of at least the minimum size, hard links once
    qint64 filesRead = 0;
    qint64 bytesRead = 0;
    // What the reads still planned will read, with what was read: shrinks as files drop out.
    qint64 bytesPlanned = 0;

    // How far the search has come, from 0 to 1: the walk counts for a tenth.
    double fraction() const;
    bool operator==(const DuplicateProgress &) const = default;
};

struct DuplicateSearch {
    QStringList folders;
    qint64 minSize = 1024 * 1024;
    // Never entered, at any depth (compared by device and inode, not by name).
    QStringList skippedFolders = {};
    bool skipHidden = false;
    // With a cold cache the walk and the reads wait on the disk, not on the cores: a few
    // requests in flight at once keep it busy, also on two cores.
    int threads = 4;
    std::function<void(const DuplicateProgress &)> progress = {};
    // Called on a reading thread before a file is read in full: a fixed point for tests.
    std::function<void(const QString &path)> beforeFullRead = {};
};

struct DuplicateResult {
    // The largest waste first (size × (copies − 1)), then the larger copy, then by path.
    QList<DuplicateGroup> groups;
    bool stopped = false;
    // Starting folders that could not be opened: nothing below them was searched.
    QStringList unreadable = {};
};

DuplicateResult findDuplicates(const DuplicateSearch &search);

} // namespace kavo::Engine
