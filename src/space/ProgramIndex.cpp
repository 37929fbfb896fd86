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

#include <QSet>
#include <dirent.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// The package database is a few megabytes; anything far larger is not read.
constexpr qint64 maxStatusBytes = 64 * 1024 * 1024;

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
void addDesktopEntry(const QString &path, const QString &id, const QSet<QString> &commands, OwnerIndex &index)
{
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    // A deleted entry, or one whose program is gone, is what an uninstall leaves behind.
    if (!entry || entry->hidden || (!entry->tryExec.isEmpty() && !programExists(entry->tryExec, commands)))
        return;
    index.ids << id.toLower();
    index.names << norm(entry->name) << norm(baseName(entry->program)) << norm(baseName(entry->tryExec))
                << norm(entry->wmClass) << norm(id.section(u'.', -1));
}

// One folder of applications: ".app" bundles and ".desktop" entries at the top and one
// folder down, where "Utilities", vendors' folders and old KDE menus keep theirs.
class ApplicationsFolder {
public:
    ApplicationsFolder(const QSet<QString> &commands, OwnerIndex &index) : m_commands(commands), m_index(index) {}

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
            addDesktopEntry(dir + u'/' + name, idPrefix + name.chopped(entrySuffix.size()), m_commands, m_index);
        else
            return false;
        return true;
    }

    const QSet<QString> &m_commands;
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

// The installed packages of a dpkg status file: stanzas of "Field: value" lines, one per
// package, whose Status ends in "installed" once the package is fully unpacked and set up.
QStringList installedDpkgPackages(const QByteArray &status)
{
    QStringList packages;
    QByteArrayView package;
    bool installed = false;
    qsizetype start = 0;
    while (start <= status.size()) {
        qsizetype end = status.indexOf('\n', start);
        if (end < 0)
            end = status.size();
        const QByteArrayView line = QByteArrayView(status).sliced(start, end - start);
        if (line.isEmpty()) {
            if (installed && !package.isEmpty())
                packages.append(QString::fromUtf8(package));
            package = {};
            installed = false;
        } else if (line.startsWith("Package:")) {
            package = line.sliced(8).trimmed();
        } else if (line.startsWith("Status:")) {
            installed = line.endsWith(" installed");
        }
        start = end + 1;
    }
    if (installed && !package.isEmpty())
        packages.append(QString::fromUtf8(package));
    return packages;
}

QStringList installedRpmPackages(const QString &rpm)
{
    if (::access(nativePath(rpm).constData(), X_OK) != 0)
        return {};
    const ProcessResult result = Platform::current().runProcess(rpm, {u"-qa"_s, u"--qf"_s, u"%{NAME}\\n"_s});
    return result.code == 0 ? result.out.split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

void addPackages(const PlaceTable &table, OwnerIndex &index)
{
    const Platform &platform = Platform::current();
    const std::optional<QByteArray> status =
        table.dpkgStatus.isEmpty() ? std::nullopt : readBounded(platform.systemPath(table.dpkgStatus), maxStatusBytes);
    const QStringList packages = status ? installedDpkgPackages(*status)
        : table.rpmProgram.isEmpty()    ? QStringList()
                                        : installedRpmPackages(platform.systemPath(table.rpmProgram));
    for (const QString &package : packages)
        index.names << norm(package);
}

void addAppImages(const PlaceTable &table, OwnerIndex &index)
{
    for (const QString &folder : placeFolders(table.portableAppFolders, table)) {
        for (const QString &name : entryNames(folder, false)) {
            if (isAppImageName(name))
                index.names << norm(appImageTitle(name));
        }
    }
}

// The names of every installed command, each folder listed once.
QSet<QString> installedCommands(const QStringList &commandFolders)
{
    QSet<QString> commands;
    for (const QString &folder : commandFolders) {
        for (const QString &name : entryNames(folder, false))
            commands.insert(name);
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

OwnerIndex installedOwners()
{
    const PlaceTable table = Platform::current().placeTable();
    const QSet<QString> commands = installedCommands(placeFolders(table.commandFolders, table));
    OwnerIndex index;
    ApplicationsFolder applications(commands, index);
    for (const QString &folder : placeFolders(table.applicationFolders, table))
        applications.read(folder);
    addFlatpaks(table, index);
    addSnaps(table, index);
    addPackages(table, index);
    addAppImages(table, index);
    for (const QString &command : commands)
        index.names << norm(command);
    addRunning(index);
    index.names.removeIf([](const QString &name) { return characterCount(name) <= 2; });
    return index;
}

} // namespace kavo::Engine
