// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <sys/types.h>

namespace kavo {

// The hard links of files seen so far by a dry run: a file with several links frees its
// blocks only when the last of them goes, so it counts once, when that last one is seen.
class LinkTally {
public:
    // The bytes that removing this link would free now that `seen` of its links are counted.
    qint64 count(dev_t device, ino_t inode, nlink_t links, qint64 bytes);

private:
    QHash<QPair<dev_t, ino_t>, nlink_t> m_seen;
};

// Deletes a file, a link or a folder with everything in it, working on descriptors only:
// every folder is opened with O_NOFOLLOW relative to the one that holds it, so a link is
// removed as a link and nothing outside the item is ever reached, even when the tree
// changes while it is removed. A folder on another file system (a mount point inside the
// item, or the item itself being one) is not entered: it stays and is reported.
//
// Keeps going after a failure and reports the first one, naming the entry that stayed and
// the system's reason; `freedBytes` counts the allocated bytes of the files really removed
// (a file with other hard links frees nothing).
//
// The item is reached from `root` (the home folder or an XDG root, resolved as the user set
// it up) one component at a time with O_NOFOLLOW: a link planted on the way (a sandboxed
// application can make its own folders point anywhere) is refused, never followed. A path
// outside `root` is refused. An empty root takes the item's folder as given.
Status removeTree(const QString &path, const QString &root, ReadOnlyFolders readOnly = ReadOnlyFolders::keep);

// The same for the entry `name` of the open folder `parentFd` (which stays open and
// borrowed). `shownPath` is the item's path as messages name it.
Status removeEntryAt(int parentFd, const QByteArray &name, const QString &shownPath,
                     ReadOnlyFolders readOnly = ReadOnlyFolders::keep);

// What removing the item would free, removing nothing: the same walk and the same rules (no
// link followed, no other file system entered), every file counted once through `tally`.
qint64 removableBytes(const QString &path, const QString &root, LinkTally &tally);
qint64 removableBytesAt(int parentFd, const QByteArray &name, LinkTally &tally);

// The folder holding `path`, opened from `root` down one component at a time with
// O_NOFOLLOW, and the item's own name; the descriptor is -1 (errno set) when the way there
// is not a chain of real folders.
struct OpenedParent {
    int fd = -1;
    QByteArray name;
};
OpenedParent openParentFrom(const QString &root, const QString &path);

// The system's description of `errorNumber`, in the user's language; for a failure inside
// a folder being removed, followed by the entry that stayed.
QString failureText(int errorNumber, const QString &innerPath = {});

} // namespace kavo
