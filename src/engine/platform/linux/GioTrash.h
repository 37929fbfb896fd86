// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

namespace kavo {

// Moves one item to the user's Trash through GIO, which writes the freedesktop.org Trash
// as every desktop reads it: the info file with a percent-encoded path and the deletion
// date, the Trash of the item's own volume, unique names. Links are trashed as links.
Status trashWithGio(const QString &path);

} // namespace kavo
