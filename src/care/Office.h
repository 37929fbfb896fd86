// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace kavo::Engine {

// Whether Microsoft AutoUpdate is installed.
bool mauInstalled();

// The Microsoft applications that are installed.
QStringList microsoftAppsInstalled();

// The Office AutoRecovery copies that can go.
QStringList autoRecoverFiles();

} // namespace kavo::Engine
