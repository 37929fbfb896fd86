// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"

namespace kavo::cli {

// `kavo clean caches`: the quick clean. Every cache of the catalogue whose application is
// not running is deleted for good, the others are skipped; one cleanup-log line sums it up.
// With --dry-run it only measures and says what would go. Gives the exit code.
int runCleanCaches(const Options &options);

} // namespace kavo::cli
