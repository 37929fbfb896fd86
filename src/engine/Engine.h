// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Kavo's file-system operations: synchronous, stateless, callable from any thread. They
// reach the operating system only through the platform layer (engine/platform) or through
// plain POSIX calls that every supported system shares. Nothing here reports an error by
// throwing: what cannot be measured counts as zero.
namespace kavo::Engine {

// A path with a leading "~" (alone, or followed by "/") expanded to the home folder;
// any other path is returned unchanged.
QString url(const QString &path);

// Allocated bytes of the regular files at or below `path`, hidden files and bundle contents
// included, links below the starting point never followed, unreadable parts left out.
// The starting point itself is followed when it is a link to a folder; any other item that
// is not a folder measures its own allocated bytes. Nothing there measures 0.
qint64 size(const QString &path);

struct DiskSpace {
    qint64 free = 0;
    qint64 total = 0;
};

// Space available to the user and total capacity of the home folder's volume; 0 and 0
// when the volume cannot be read.
DiskSpace disk();

} // namespace kavo::Engine
