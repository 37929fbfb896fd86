// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/PlaceTable.h"

// The Linux place table's caches, kept apart from its other places for their number.
namespace kavo {

// The caches of Linux programs, cleaned after the eleven of the catalogue.
QList<PlatformCache> linuxCaches();

// The cache folders inside a Chromium-based browser's user-data folder `userData` (a place).
QStringList chromiumProfileCaches(const QString &userData);

} // namespace kavo
