// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

namespace kavo {

enum class ReadOnlyFolders {
    keep,        // a folder the user cannot write to stops the removal of what it holds
    makeWritable // give the owner write access first, as emptying a Trash must
};

// Deletes a file, a link or a folder with everything in it. Links are removed as links,
// never followed, so nothing outside the item is touched. Keeps going after a failure and
// reports the first one, naming the entry that stayed and the system's reason.
Status removeTree(const QString &path, ReadOnlyFolders readOnly = ReadOnlyFolders::keep);

// The system's description of `errorNumber`, in the user's language; for a failure inside
// a folder being removed, followed by the entry that stayed.
QString failureText(int errorNumber, const QString &innerPath = {});

} // namespace kavo
