// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavo {

// Where the Home screen's scan-and-clean cycle stands.
enum class Phase { idle, scanning, results, done };

} // namespace kavo
