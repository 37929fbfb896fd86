// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop session's services: administrator rights and restarting the computer.
#include "engine/platform/linux/LinuxPlatform.h"

namespace kavo {

ProcessResult LinuxPlatform::runAsAdministrator(const QString &)
{
    return {-1, QStringLiteral("This operation is not available on this system yet.")};
}

Status LinuxPlatform::requestRestart()
{
    return Status::failure(QStringLiteral("This operation is not available on this system yet."));
}

} // namespace kavo
