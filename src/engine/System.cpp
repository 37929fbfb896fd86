// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's questions to the rest of the system: programs, running applications,
// installed command-line tools.
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include "core/NativePath.h"
#include "engine/Places.h"

#include <unistd.h>

namespace kavo::Engine {

// Puts questions to the system through Platform::current(), asking afresh on each call and caching
// nothing here.
ShellResult shell(const QString &program, const QStringList &arguments)
{
    const ProcessResult result = Platform::current().runProcess(program, arguments);
    return {result.code, result.out};
}

QSet<QString> runningAppNames()
{
    QSet<QString> names;
    for (const RunningApp &app : Platform::current().runningApplications()) {
        // Nameless applications are left out, and several sharing one name become one entry.
        if (!app.name.isEmpty())
            names.insert(app.name);
    }
    return names;
}

// Stops at the first hit: commands a, b with folders /x, /y probe /x/a, /y/a, /x/b, /y/b. An empty
// list gives false.
bool cliExists(const QStringList &commands)
{
    const PlaceTable table = Platform::current().placeTable();
    const QStringList folders = placeFolders(table.commandFolders, table);
    for (const QString &command : commands) {
        for (const QString &folder : std::as_const(folders)) {
            // F_OK tests existence, not permission to execute, and follows links.
            if (::access(nativePath(folder + u'/' + command).constData(), F_OK) == 0)
                return true;
        }
    }
    return false;
}

} // namespace kavo::Engine
