// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

namespace kavo {

// The platform Kavo was built for; each platform folder defines it.
std::unique_ptr<Platform> makeNativePlatform();

} // namespace kavo
