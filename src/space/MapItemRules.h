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

// Where the space map stands: what it must never move away.
struct MapGround {
    QString home;
    QStringList dataAreas;
    QString trash; // the folder of the user's Trash
};

// The ground of this platform. Reads the place table: call it once and keep it.
MapGround mapGround();

// Pure: decides from the path and what the map knows of the entry, reads nothing.
TrashRefusal trashRefusal(const MapEntry &entry, const MapGround &ground);

} // namespace kavo::Engine
