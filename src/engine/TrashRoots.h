// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/UniqueFd.h"
#include "engine/platform/Platform.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavo {

// One Trash folder of the user, opened and judged.
//
// Only what the freedesktop.org Trash specification calls a Trash is taken. A Trash on
// another volume is trusted only when it is what the user or the desktop made:
// "$top/.Trash" a real folder (not a link) with the sticky bit and in it a real folder
// "$uid" owned by the user, or "$top/.Trash-$uid" a real folder owned by the user.
// Anything else carries the reason it is not taken: a world-writable volume (/dev/shm,
// /tmp, a stick prepared elsewhere) can hold a ".Trash-1000" whose "files" points into a
// home. The home Trash itself must be a real folder of the user: a link there is refused,
// not followed.
struct TrashRoot {
    UniqueFd folder;                // open when it may be used
    QString shown;                  // its path, as messages name it
    QString top;                    // the volume's top folder; empty for the home Trash
    std::optional<QString> problem; // why it may not be used

    bool home() const { return top.isEmpty(); }
};

// Every Trash of the user: the home Trash first, then each volume's. One that was never
// made is left out, and so is the same folder reached a second time (a bind mount, the home
// Trash on the root volume).
std::vector<TrashRoot> trashRoots(const TrashPlaces &places);

} // namespace kavo
