// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AccessProbe.h"

#include <QFile>
#include <QFileInfo>

namespace kavo::Access {

bool firstByteReadable(const QString &path)
{
    if (!QFileInfo(path).isReadable())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char byte = 0;
    return file.read(&byte, 1) == 1;
}

} // namespace kavo::Access
