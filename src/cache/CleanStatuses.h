// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Removal.h"

#include <QMap>
#include <QString>

namespace kavo {

// The status line of each cache target after a clean, by target id: skipped for an open
// application, partly failed with the system's first reason, or stopped before it was
// done. A target that went without trouble has no line.
QMap<QString, QString> cacheStatuses(const QMap<QString, QString> &skippedFor, const Engine::RemovalReport &report);

// How many targets of the report have a failed entry.
int failedTargets(const Engine::RemovalReport &report);

} // namespace kavo
