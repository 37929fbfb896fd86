// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"

namespace kavo::cli {

// `kavo empty-trash`: empties every Trash of the user for good, after a yes on the
// terminal or with --yes; without either it refuses. Gives the exit code.
int runEmptyTrash(const Options &options);

} // namespace kavo::cli
