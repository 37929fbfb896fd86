// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/NamedFolder.h"

#include "core/Escaped.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/UniqueFd.h"

#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Turns the folder a person typed into an absolute path, and finds out whether it can be opened.
// absoluteFolder works on the text and does not check that the folder exists; whyNotOpenable makes
// the real test by opening the result, so it is called second.
QString workingFolder()
{
    // Given no buffer, getcwd allocates one that the caller must free; free() accepts the null of
    // a failure.
    char *cwd = ::getcwd(nullptr, 0);
    const QString folder = cwd ? pathFromNative(cwd) : QString();
    std::free(cwd);
    return folder;
}

} // namespace

QString absoluteFolder(const QString &given)
{
    if (given.isEmpty())
        return Engine::url(u"~"_s);
    const QString path = given.startsWith(u'/') ? given : workingFolder() + u'/' + given;
    QStringList components;
    // From /home/u, "./a//b/../c/" becomes "/home/u/a/b/../c"; "/" has no components left and
    // stays "/".
    for (const QString &component : path.split(u'/')) {
        if (!component.isEmpty() && component != u"."_s)
            components.append(component);
    }
    return u'/' + components.join(u'/');
}

QString whyNotOpenable(const QString &folder)
{
    // O_DIRECTORY makes a plain file fail with ENOTDIR, and opening for reading also tests the
    // permission to list.
    const UniqueFd opened(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Copied at once, before a later call can change errno; it means something only when the open
    // failed.
    const int error = errno;
    if (opened.isOpen())
        return {};
    const QString shown = escapedControls(displayPath(folder));
    if (error == ENOENT)
        return kavo::tr(u"kavo: %1 tidak ada.\n"_s, u"kavo: %1 does not exist.\n"_s).arg(shown);
    if (error == ENOTDIR)
        return kavo::tr(u"kavo: %1 bukan folder.\n"_s, u"kavo: %1 is not a folder.\n"_s).arg(shown);
    return kavo::tr(u"kavo: %1 tidak bisa dibuka: %2\n"_s, u"kavo: %1 cannot be opened: %2\n"_s)
        .arg(shown, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace kavo::cli
