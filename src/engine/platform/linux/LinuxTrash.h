// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QStringList>

namespace kavo {

// Emptying the user's Trashes the way the freedesktop.org Trash specification allows, and
// no further. A Trash on another volume is trusted only when it is what the user or the
// desktop made: "$top/.Trash" a real folder (not a link) with the sticky bit and in it a
// real folder "$uid" owned by the user, or "$top/.Trash-$uid" a real folder owned by the
// user. Anything else is skipped and logged: a world-writable volume (/dev/shm, /tmp, a
// stick prepared elsewhere) can hold a ".Trash-1000" whose "files" points into a home.
//
// From each accepted root down, every folder is opened with O_NOFOLLOW relative to its
// parent's descriptor and entries are removed by descriptor, never by a path string.
struct TrashPlaces {
    QString homeTrash;        // $XDG_DATA_HOME/Trash
    QStringList mountTops;    // the mount points of the volumes to look at
    uint userId = 0;
};

// Empties every accepted Trash; success, or the first failure naming the item that stayed.
Status emptyTrashes(const TrashPlaces &places);

} // namespace kavo
