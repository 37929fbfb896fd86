// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/PackagePrograms.h"

#include "core/NativePath.h"
#include "core/BoundedRead.h"
#include "engine/platform/Platform.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// The package database is a few megabytes; anything far larger is not read.
constexpr qint64 maxStatusBytes = 64 * 1024 * 1024;
// The largest file lists (kernel images, TeX Live) are a few megabytes.
constexpr qint64 maxListBytes = 32 * 1024 * 1024;

// One field of a status stanza, as text.
void takeField(QByteArrayView line, QByteArrayView key, QString &into)
{
    if (line.startsWith(key))
        into = QString::fromUtf8(line.sliced(key.size()).trimmed());
}

// What a file list said when it was read, and the file as it was then: a list that has not
// changed since (same inode, size and time) is not read again.
struct ListVerdict {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool shipsProgram = true;
};

class ListCache {
public:
    // Whether the package of the list at `path` ships a program; nullopt when the list
    // cannot be found.
    std::optional<bool> shipsProgram(const QString &path, const PlaceTable &table)
    {
        struct stat st;
        if (::stat(nativePath(path).constData(), &st) != 0)
            return std::nullopt;
        const ListVerdict now{quint64(st.st_ino), qint64(st.st_size),
                              qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
        {
            QMutexLocker lock(&m_mutex);
            const auto known = m_verdicts.constFind(path);
            if (known != m_verdicts.constEnd() && known->inode == now.inode && known->size == now.size
                && known->modifiedNs == now.modifiedNs)
                return known->shipsProgram;
        }
        ListVerdict verdict = now;
        const std::optional<QByteArray> list = readBounded(path, maxListBytes);
        // A list too large or unreadable says nothing: the package keeps counting.
        verdict.shipsProgram = !list || listShipsProgram(*list, table.packageCommandFolders, table.packageEntryFolders);
        QMutexLocker lock(&m_mutex);
        m_verdicts.insert(path, verdict);
        return verdict.shipsProgram;
    }

private:
    QMutex m_mutex; // scans and uninstall questions may ask from two workers at once
    QHash<QString, ListVerdict> m_verdicts;
};

ListCache &listCache()
{
    static ListCache cache;
    return cache;
}

// A package's list is "name.list", or "name:arch.list" for a package installed for
// several architectures.
bool dpkgPackageShipsProgram(const InstalledPackage &package, const QString &infoFolder, const PlaceTable &table)
{
    const QString base = infoFolder + u'/' + package.name;
    if (const std::optional<bool> ships = listCache().shipsProgram(base + u".list"_s, table))
        return *ships;
    if (!package.architecture.isEmpty()) {
        if (const auto ships = listCache().shipsProgram(base + u':' + package.architecture + u".list"_s, table))
            return *ships;
    }
    return true;
}

QStringList dpkgProgramPackages(const QByteArray &status, const PlaceTable &table)
{
    const QString infoFolder = Platform::current().systemPath(table.dpkgInfo);
    QStringList names;
    for (const InstalledPackage &package : installedDpkgPackages(status)) {
        if (!isHelperPackage(package.name, package.section) && dpkgPackageShipsProgram(package, infoFolder, table))
            names.append(package.name);
    }
    return names;
}

// The programs on disk as the package manager knows them: the files of the command
// folders and the desktop entries, by their system paths.
QStringList programFiles(const PlaceTable &table)
{
    const Platform &platform = Platform::current();
    QStringList files;
    const auto add = [&](const QString &folder, const QStringList &filters) {
        const QDir dir(platform.systemPath(folder));
        for (const QString &name : dir.entryList(filters, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            files.append(folder + u'/' + name);
    };
    for (const QString &folder : table.packageCommandFolders)
        add(folder, {});
    for (const QString &folder : table.packageEntryFolders)
        add(folder, {u"*.desktop"_s});
    return files;
}

// rpm keeps no file lists to read: it is asked once which packages own the programs on disk.
QStringList rpmProgramPackages(const QString &rpm, const PlaceTable &table)
{
    const QStringList programs = programFiles(table);
    if (programs.isEmpty() || ::access(nativePath(Platform::current().systemPath(rpm)).constData(), X_OK) != 0)
        return {};
    // rpm fails when some file belongs to no package and says so in a sentence; a package
    // name has no spaces.
    const ProcessResult result = Platform::current().runProcess(
        Platform::current().systemPath(rpm), QStringList{u"-qf"_s, u"--qf"_s, u"%{NAME}\\n"_s} + programs);
    QStringList names;
    for (const QString &line : result.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.contains(u' ') && !names.contains(line) && !isHelperPackage(line))
            names.append(line);
    }
    return names;
}

} // namespace

QList<InstalledPackage> installedDpkgPackages(const QByteArray &status)
{
    QList<InstalledPackage> packages;
    InstalledPackage package;
    bool installed = false;
    const auto finish = [&] {
        if (installed && !package.name.isEmpty())
            packages.append(package);
        package = {};
        installed = false;
    };
    qsizetype start = 0;
    while (start <= status.size()) {
        qsizetype end = status.indexOf('\n', start);
        if (end < 0)
            end = status.size();
        const QByteArrayView line = QByteArrayView(status).sliced(start, end - start);
        if (line.isEmpty())
            finish();
        else if (line.startsWith("Status:"))
            installed = line.endsWith(" installed");
        takeField(line, "Package:", package.name);
        takeField(line, "Architecture:", package.architecture);
        takeField(line, "Section:", package.section);
        start = end + 1;
    }
    finish();
    return packages;
}

bool isHelperPackage(const QString &name, const QString &section)
{
    static const QStringList suffixes{u"-common"_s, u"-data"_s, u"-doc"_s,  u"-dev"_s,
                                      u"-dbg"_s,    u"-dbgsym"_s, u"-l10n"_s, u"-locale"_s};
    static const QStringList infixes{u"-l10n-"_s, u"-help-"_s, u"-locale-"_s, u"-i18n-"_s};
    static const QStringList librarySections{u"libs"_s, u"oldlibs"_s, u"libdevel"_s};
    const QString area = section.section(u'/', -1); // "non-free/libs" is a library section too
    return std::any_of(suffixes.begin(), suffixes.end(), [&](const QString &s) { return name.endsWith(s); })
        || std::any_of(infixes.begin(), infixes.end(), [&](const QString &s) { return name.contains(s); })
        || librarySections.contains(area);
}

bool listShipsProgram(const QByteArray &list, const QStringList &commandFolders, const QStringList &entryFolders)
{
    const auto bytes = [](const QStringList &folders) {
        QList<QByteArray> native;
        for (const QString &folder : folders)
            native.append(nativePath(folder));
        return native;
    };
    const QList<QByteArray> commands = bytes(commandFolders);
    const QList<QByteArray> entries = bytes(entryFolders);
    qsizetype start = 0;
    while (start < list.size()) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0)
            end = list.size();
        const QByteArrayView line = QByteArrayView(list).sliced(start, end - start);
        start = end + 1;
        const qsizetype slash = line.lastIndexOf('/');
        if (slash <= 0 || slash == line.size() - 1)
            continue;
        const QByteArrayView folder = line.first(slash);
        if (commands.contains(folder) || (entries.contains(folder) && line.endsWith(".desktop")))
            return true;
    }
    return false;
}

QStringList installedProgramPackages(const PlaceTable &table)
{
    const Platform &platform = Platform::current();
    if (!table.dpkgStatus.isEmpty()) {
        if (const auto status = readBounded(platform.systemPath(table.dpkgStatus), maxStatusBytes))
            return dpkgProgramPackages(*status, table);
    }
    return table.rpmProgram.isEmpty() ? QStringList() : rpmProgramPackages(table.rpmProgram, table);
}

} // namespace kavo::Engine
