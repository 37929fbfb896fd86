// SPDX-License-Identifier: GPL-3.0-or-later
#include "care/Office.h"

#include "engine/platform/Platform.h"

#include <QFileInfo>

namespace kavo {

bool Engine::mauInstalled()
{
    return QFileInfo::exists(Platform::current().systemPath(QStringLiteral("/Library/Application Support/Microsoft/MAU2.0")));
}

QStringList Engine::microsoftAppsInstalled()
{
    return {};
}

QStringList Engine::autoRecoverFiles()
{
    return {};
}

} // namespace kavo
