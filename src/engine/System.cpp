// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's questions to the rest of the system: programs, running applications,
// installed command-line tools.
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <QFileInfo>

namespace kavo::Engine {

ShellResult shell(const QString &program, const QStringList &arguments)
{
    const ProcessResult result = Platform::current().runProcess(program, arguments);
    return {result.code, result.out};
}

QSet<QString> runningAppNames()
{
    QSet<QString> names;
    for (const RunningApp &app : Platform::current().runningApplications()) {
        if (!app.name.isEmpty())
            names.insert(app.name);
    }
    return names;
}

bool cliExists(const QStringList &commands)
{
    const Platform &platform = Platform::current();
    const QStringList folders{platform.systemPath(QStringLiteral("/opt/homebrew/bin")),
                              platform.systemPath(QStringLiteral("/usr/local/bin")),
                              url(QStringLiteral("~/.local/bin"))};
    for (const QString &command : commands) {
        for (const QString &folder : folders) {
            if (QFileInfo::exists(folder + u'/' + command))
                return true;
        }
    }
    return false;
}

} // namespace kavo::Engine
