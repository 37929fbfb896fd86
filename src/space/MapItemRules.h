// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MapLevel.h"

#include <QString>
#include <QStringList>

namespace kavo::Engine {

// Why the space map does not offer to move an item to the Trash; `none` when it does.
enum class TrashRefusal {
    none,
    homeFolder,  // the home folder itself
    holdsArea,   // a data area (~/.config, ~/.cache…) or a folder that holds one
    outsideHome, // not below the home folder
    inTrash,     // already in the Trash
    mountPoint,  // another file system: none of its bytes are the home's
    link,        // a link is shown, never followed: its target is not the user's pick
    notAnItem    // unreadable, or something that is no file nor folder
};

// Where the space map stands: what it must never move away. An empty ground (before the
// first space scan) refuses everything: nothing is known to be safe to move yet.
struct MapGround {
    QString home;
    QStringList dataAreas;
    QString trash; // the folder of the user's Trash
};

// The ground of this platform around its data areas as they exist here (the space scan's
// placeFolders of the place table, which it resolves on its worker).
MapGround mapGround(const QStringList &dataAreas);

// Pure: decides from the path and what the map knows of the entry, reads nothing.
TrashRefusal trashRefusal(const MapEntry &entry, const MapGround &ground);

} // namespace kavo::Engine
