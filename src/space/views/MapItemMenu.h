// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MapLevel.h"

class QMenu;
class QWidget;

namespace kavo {

class Model;

// The actions on one item of the space map, for its row, its block and the largest files
// alike: Open, Show in file manager, Copy path, and Move to Trash where the map may move
// it, or for a cache target or a leftover the page where it has a clean of its own. The
// menu deletes itself once closed; the caller pops it up.
QMenu *mapItemMenu(Model &model, const MapEntry &entry, QWidget *parent);

// Puts the path on the clipboard: as text a person can paste, and as a file address with
// the name's exact bytes for file managers.
void copyPath(const QString &path);

} // namespace kavo
