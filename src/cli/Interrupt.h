// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavo::cli {

// Ctrl+C asks every walk and listing to stop (they poll the process-wide stop flag) and
// makes the command end with exit code 130 once the item in hand is done. Whatever the
// command waits on, it ends within a second: if it has not ended by itself by then, the
// process exits with 130 at once. A second Ctrl+C ends the process at once, as if Kavo had
// never caught the first.
void catchInterrupt();

// True once Ctrl+C was pressed.
bool interrupted();

// A descriptor that becomes readable on Ctrl+C, for an event loop to watch; -1 before
// catchInterrupt().
int interruptDescriptor();

} // namespace kavo::cli
