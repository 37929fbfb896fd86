// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace kavo {

// What a freedesktop.org desktop entry of type Application says about its program. Every
// text is as written in the entry's main group; translations are not read.
struct DesktopEntry {
    QString name;
    // The program Exec starts, as written (an absolute path or a name for the search path),
    // past an "env VAR=value" prefix and, for "flatpak run --command=X", X.
    QString program;
    // The program that must exist for the entry to count; empty when it names none.
    QString tryExec;
    QString wmClass;
    // Hidden=true: the user or a package deleted the entry.
    bool hidden = false;
};

// Reads one desktop entry with the desktop's own parser. Nullopt when the file cannot be
// read, is larger than an entry ever is, is no valid entry or describes no application.
// Reads the disk: call it off the interface thread.
std::optional<DesktopEntry> readDesktopEntry(const QString &path);

} // namespace kavo
