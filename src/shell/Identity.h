// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavo {

// Names the running application (name, organisation, version, window icon). The
// preferences, the log and the desktop all go by these names, so everything that starts
// Kavo's interface calls this right after creating the QApplication.
void describeApplication();

} // namespace kavo
