// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QStringList>

// Microsoft Office housekeeping: the AutoRecovery copies Office never cleans up, and the
// AutoUpdate that outlives the last Microsoft application.
namespace kavo::Engine {

// Office sandbox container suffix -> the application's name. The keys are spelled as the
// containers are ("Powerpoint", lower-case p); the order carries no meaning.
const QMap<QString, QString> &officeApps();

// Where Microsoft AutoUpdate lives, as an absolute system path (not yet rooted by the platform).
QString mauDir();

// The Microsoft applications that still need AutoUpdate, in the order they are reported.
const QStringList &microsoftApps();

// Every direct entry, hidden ones included, of the Office AutoRecovery folders, as absolute
// paths. A missing or unreadable folder contributes nothing.
QStringList autoRecoverFiles();

// Whether anything exists at mauDir().
bool mauInstalled();

// The names of microsoftApps() whose bundle exists in the Applications folder, in table order.
QStringList microsoftAppsInstalled();

// Stops the per-user update agent, removes AutoUpdate and its helpers with administrator
// rights (the system asks for them), then the per-user traces whatever happened before.
// Returns the message for the user. Blocks while the system's prompt is open, so it runs
// on a worker.
QString removeMAU();

} // namespace kavo::Engine
