// SPDX-License-Identifier: GPL-3.0-or-later
// The installed-program index: every trace of an installed or running program that the
// platform's table names, read afresh for each scan. Each source is skipped silently when
// it is absent, so one reader serves every platform: macOS has bundles only, Linux has
// desktop entries, Flatpaks, Snaps, packages, AppImages and commands.
#include "space/Ownership.h"

#include "core/NativePath.h"
#include "engine/AppImage.h"
#include "core/BoundedRead.h"
#include "engine/Bundle.h"
#include "engine/Places.h"
#include "engine/platform/DesktopEntry.h"
#include "engine/platform/Platform.h"
#include "space/PackagePrograms.h"

#include <QFileInfo>
#include <QSet>
#include <dirent.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// The names in a folder, in a fixed order, read without looking at any entry; nothing when the
// folder cannot be listed.
QStringList entryNames(const QString &dir, bool withHidden)
{
    DIR *stream = ::opendir(nativePath(dir).constData());
    if (!stream)
        return {};
    QStringList names;
    while (const dirent *entry = ::readdir(stream)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (!withHidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        names.append(pathFromNative(name));
    }
    ::closedir(stream);
    names.sort();
    return names;
}

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The program an index is built without (an AppImage about to be removed), reached by
// its path or through a link to it.
class LeftOut {
public:
    explicit LeftOut(const QString &path) : m_path(path), m_canonical(canonical(path)) {}

    bool is(const QString &path) const
    {
        return !m_path.isEmpty() && (path == m_path || (!m_canonical.isEmpty() && canonical(path) == m_canonical));
    }

private:
    static QString canonical(const QString &path) { return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath(); }

    QString m_path;
    QString m_canonical;
};

// ---- Application bundles

void addBundle(const QString &bundlePath, OwnerIndex &index)
{
    index.names << norm(baseName(bundlePath).chopped(4));
    const auto info = readBundleInfo(bundlePath);
    if (!info)
        return;
    if (!info->identifier.isEmpty())
        index.ids << info->identifier.toLower();
    for (const QString &key : {u"CFBundleName"_s, u"CFBundleExecutable"_s, u"CFBundleDisplayName"_s}) {
        const auto found = info->strings.constFind(key);
        if (found != info->strings.cend())
            index.names << norm(*found);
    }
}

// ---- Desktop entries

// Whether a program an entry names is installed: an absolute path as a system path, a
// bare name among the installed commands.
bool programExists(const QString &program, const QSet<QString> &commands)
{
    if (program.startsWith(u'/'))
        return ::access(nativePath(Platform::current().systemPath(program)).constData(), F_OK) == 0;
    return !program.contains(u'/') && commands.contains(program);
}

// A desktop entry's id: its file name without ".desktop", with the subfolder it lies in
// joined by "-" (a "kde4/foo.desktop" has the id "kde4-foo").
void addDesktopEntry(const QString &path, const QString &id, const LeftOut &leftOut, OwnerIndex &index)
{
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    // A deleted entry, or one whose program is gone, is what an uninstall leaves behind.
    if (!entry || entry->hidden || (!entry->tryExec.isEmpty() && !programExists(entry->tryExec, index.commands)))
        return;
    // The entry an integration tool wrote for the program being left out is that program.
    if (entry->program.startsWith(u'/') && leftOut.is(entry->program))
        return;
    index.ids << id.toLower();
    index.names << norm(entry->name) << norm(baseName(entry->program)) << norm(baseName(entry->tryExec))
                << norm(entry->wmClass) << norm(id.section(u'.', -1));
}

// One folder of applications: ".app" bundles and ".desktop" entries at the top and one
// folder down, where "Utilities", vendors' folders and old KDE menus keep theirs.
class ApplicationsFolder {
public:
    ApplicationsFolder(const LeftOut &leftOut, OwnerIndex &index) : m_leftOut(leftOut), m_index(index) {}

    void read(const QString &dir)
    {
        for (const QString &name : entryNames(dir, false)) {
            if (!add(dir, name, {})) {
                for (const QString &inner : entryNames(dir + u'/' + name, true))
                    add(dir + u'/' + name, inner, name + u'-');
            }
        }
    }

private:
    // False when the name is neither a bundle nor an entry.
    bool add(const QString &dir, const QString &name, const QString &idPrefix)
    {
        constexpr QStringView entrySuffix = u".desktop";
        if (isBundleFileName(name))
            addBundle(dir + u'/' + name, m_index);
        else if (name.endsWith(entrySuffix))
            addDesktopEntry(dir + u'/' + name, idPrefix + name.chopped(entrySuffix.size()), m_leftOut, m_index);
        else
            return false;
        return true;
    }

    const LeftOut &m_leftOut;
    OwnerIndex &m_index;
};

// ---- Packaged programs

void addFlatpaks(const PlaceTable &table, OwnerIndex &index)
{
    for (const FlatpakInstallation &installation : table.flatpaks) {
        for (const QString &folder : placeFolders({installation.place + u"/app"_s}, table)) {
            for (const QString &id : entryNames(folder, false))
                index.ids << id.toLower();
        }
    }
}

// Snap keeps its own runtime and commands beside the installed snaps.
bool isSnapMachinery(const QString &name)
{
    return name == u"bin"_s || name == u"snapd"_s || name.startsWith(u"core"_s);
}

void addSnaps(const PlaceTable &table, OwnerIndex &index)
{
    for (const QString &folder : placeFolders(table.snapFolders, table)) {
        for (const QString &name : entryNames(folder, false)) {
            if (!isSnapMachinery(name))
                index.names << norm(name);
        }
    }
}

void addPackages(const PlaceTable &table, OwnerIndex &index)
{
    for (const QString &package : installedProgramPackages(table))
        index.names << norm(package);
}

void addAppImages(const PlaceTable &table, const LeftOut &leftOut, OwnerIndex &index)
{
    for (const QString &folder : placeFolders(table.portableAppFolders, table)) {
        for (const QString &name : entryNames(folder, false)) {
            if (isAppImageName(name) && !leftOut.is(folder + u'/' + name))
                index.names << norm(appImageTitle(name));
        }
    }
}

// The names of every installed command, each folder listed once.
QSet<QString> installedCommands(const QStringList &commandFolders, const LeftOut &leftOut)
{
    QSet<QString> commands;
    for (const QString &folder : commandFolders) {
        for (const QString &name : entryNames(folder, false)) {
            if (!leftOut.is(folder + u'/' + name))
                commands.insert(name);
        }
    }
    return commands;
}

void addRunning(OwnerIndex &index)
{
    for (const RunningApp &app : Platform::current().runningApplications()) {
        if (!app.bundleId.isEmpty())
            index.ids << app.bundleId.toLower();
        if (!app.name.isEmpty())
            index.names << norm(app.name);
    }
}

} // namespace

OwnerIndex installedOwners(const QString &leftOutProgram)
{
    const PlaceTable table = Platform::current().placeTable();
    const LeftOut leftOut(leftOutProgram);
    OwnerIndex index;
    index.commands = installedCommands(placeFolders(table.commandFolders, table), leftOut);
    ApplicationsFolder applications(leftOut, index);
    for (const QString &folder : placeFolders(table.applicationFolders, table))
        applications.read(folder);
    addFlatpaks(table, index);
    addSnaps(table, index);
    addPackages(table, index);
    addAppImages(table, leftOut, index);
    for (const QString &command : std::as_const(index.commands))
        index.names << norm(command);
    addRunning(index);
    index.names.removeIf([](const QString &name) { return characterCount(name) <= 2; });
    return index;
}

} // namespace kavo::Engine
