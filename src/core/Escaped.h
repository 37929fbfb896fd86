// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavo {

// Text from outside (a file name, a desktop entry's name) as one line that says only what it
// says, for the cleanup log and for a terminal: line feeds, carriage returns, tabs, the other
// C0 and C1 controls and DEL, the line and paragraph separators and the bidirectional
// controls (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069) are written as escapes
// ("\n", "\x1b", "\u202e"), so no escape sequence reaches a terminal and no name reads as
// another. A backslash is written "\\", so every escape reads one way, and a byte of a name
// that is not UTF-8 (core/NativePath.h) as "\xff".
QString escapedControls(const QString &text);

} // namespace kavo
