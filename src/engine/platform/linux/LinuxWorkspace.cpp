// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's file manager: icons for items, and showing items in their folder.
#include "engine/platform/linux/LinuxPlatform.h"

#include <QMimeDatabase>

namespace kavo {

QStringList LinuxPlatform::iconNames(const QString &path) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    return {type.iconName(), type.genericIconName()};
}

void LinuxPlatform::reveal(const QStringList &) {}

} // namespace kavo
