// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Files.h"

#include "core/NativePath.h"
#include "engine/DirStream.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::Engine {

namespace {

// Answers questions about a path in two ways. kindOf, exists, modifiedAt and listFolder ask the
// file system on each call and describe a link itself, while fileName, folderOf and within work on
// the text alone. Paths go through nativePath on the way to the system, and names come back
// through pathFromNative.
constexpr std::size_t listingBufferBytes = 32 * 1024;

ItemKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return ItemKind::file;
    if (S_ISDIR(mode))
        return ItemKind::folder;
    if (S_ISLNK(mode))
        return ItemKind::link;
    return ItemKind::other;
}

QDateTime modifiedOf(const struct stat &st)
{
    // Cut to whole milliseconds: 12 s and 345678901 ns give 12345.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

} // namespace

ItemKind kindOf(const QString &path)
{
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return ItemKind::missing;
    return kindOfMode(st.st_mode);
}

bool exists(const QString &path)
{
    return kindOf(path) != ItemKind::missing;
}

QDateTime modifiedAt(const QString &path)
{
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return {};
    return modifiedOf(st);
}

QList<FolderEntry> listFolder(const QString &folder)
{
    QList<FolderEntry> entries;
    // No O_NOFOLLOW: a link given as the folder itself is listed through, unlike the links inside
    // it.
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    auto buffer = std::make_unique<char[]>(listingBufferBytes);
    DirStream stream(fd, buffer.get(), listingBufferBytes);
    DirEntry entry;
    while (stream.next(entry)) {
        FolderEntry found;
        found.name = pathFromNative(entry.name);
        found.path = prefix + found.name;
        struct stat st;
        // An entry that vanished since it was read stays in the list, with kind other and no date.
        if (::fstatat(fd, entry.name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            found.kind = kindOfMode(st.st_mode);
            found.modified = modifiedOf(st);
        }
        entries.append(std::move(found));
    }
    ::close(fd);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    return entries;
}

QString fileName(const QString &path)
{
    QString trimmed = path;
    // "/a/b//" becomes "/a/b" and gives "b"; a lone "/" is kept and gives an empty name.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b" gives "/a". Without a slash the index is -1, raised to 0 for an empty result.
    return slash == 0 ? QStringLiteral("/") : path.left(std::max<qsizetype>(0, slash));
}

bool within(const QString &path, const QString &folder)
{
    if (path == folder)
        return true;
    // A folder such as "/" already ends in a slash; a second one would match nothing below it.
    return folder.endsWith(u'/') ? path.startsWith(folder) : path.startsWith(folder + u'/');
}

} // namespace kavo::Engine
