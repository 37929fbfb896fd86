// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/LinuxRunningApps.h"

namespace kavo {

QStringList defaultApplicationDirs()
{
    return {};
}

QList<RunningApp> scanRunningApps(const RunningAppSources &)
{
    return {};
}

} // namespace kavo
