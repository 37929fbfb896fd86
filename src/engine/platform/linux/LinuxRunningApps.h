// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

namespace kavo {

// Where the scan of running applications looks; production uses the real system folders,
// tests point both at fixtures.
struct RunningAppSources {
    QString procDir = QStringLiteral("/proc");
    // Folders holding desktop entries ("applications" folders of the XDG data dirs), most
    // important first.
    QStringList applicationDirs;
};

// The folders the desktop itself reads desktop entries from, most important first.
QStringList defaultApplicationDirs();

// The running applications of the current user, one per application (not per process).
QList<RunningApp> scanRunningApps(const RunningAppSources &sources);

} // namespace kavo
