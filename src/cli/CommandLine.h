// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace kavo::cli {

// True when the arguments (after the program name) ask for a command, not the window.
bool wantsCommandLine(int argc, char *argv[]);

// Runs the command on a QCoreApplication, without a display, and gives the exit code.
int runCommandLine(int argc, char *argv[]);

} // namespace kavo::cli
