// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QByteArray>

namespace kavo {

// Deletes a file, a link or a folder with everything in it, working on descriptors only:
// every folder is opened with O_NOFOLLOW relative to the one that holds it, so a link is
// removed as a link and nothing outside the item is ever reached, even when the tree
// changes while it is removed. A folder on another file system (a mount point inside the
// item, or the item itself being one) is not entered: it stays and is reported.
//
// Keeps going after a failure and reports the first one, naming the entry that stayed and
// the system's reason; `freedBytes` counts the allocated bytes of the files really removed
// (a file with other hard links frees nothing).
Status removeTree(const QString &path, ReadOnlyFolders readOnly = ReadOnlyFolders::keep);

// The same for the entry `name` of the open folder `parentFd` (which stays open and
// borrowed). `shownPath` is the item's path as messages name it.
Status removeEntryAt(int parentFd, const QByteArray &name, const QString &shownPath,
                     ReadOnlyFolders readOnly = ReadOnlyFolders::keep);

// The system's description of `errorNumber`, in the user's language; for a failure inside
// a folder being removed, followed by the entry that stayed.
QString failureText(int errorNumber, const QString &innerPath = {});

} // namespace kavo
