// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/MapLevelReader.h"

#include "core/NativePath.h"
#include "engine/DirStream.h"
#include "engine/Files.h"
#include "engine/MountIdentity.h"
#include "engine/SizeWalker.h"
#include "engine/Stop.h"
#include "engine/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::Engine {

namespace {

// Turns one folder into map entries with sizes, in two passes: a listing that sizes files at once
// and folders from the kept trees, then a walk of each folder no tree knows. readMapLevel() works
// through descriptors: openLevel() opens the folder and examine() looks up each name below it, so
// a path changed meanwhile does not lead the read elsewhere. fileEntries() and keptEntriesIn()
// build the same kind of entries from figures already in memory.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t listingBufferBytes = 32 * 1024;
// A link's target is shown, never used: a longer one is cut.
constexpr std::size_t linkTargetMax = 4096;

// st_blocks counts units of 512 bytes whatever the file system's block size, so a file of one byte
// that takes 8 blocks counts as 4096.
qint64 allocatedBytes(const struct stat &st)
{
    return static_cast<qint64>(st.st_blocks) * 512;
}

// Only borrows the descriptor: readMapLevel() goes on using it after the listing.
std::vector<QByteArray> namesIn(int dirFd)
{
    std::vector<QByteArray> names;
    std::vector<char> buffer(listingBufferBytes);
    DirStream stream(dirFd, buffer.data(), buffer.size());
    DirEntry entry;
    while (stream.next(entry))
        names.emplace_back(entry.name);
    return names;
}

QString linkTarget(int dirFd, const QByteArray &name)
{
    QByteArray target(linkTargetMax, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(dirFd, name.constData(), target.data(), target.size());
    if (length < 0)
        return {};
    // readlinkat() writes no terminating zero, so the returned length alone says where the target
    // ends.
    target.truncate(length);
    return pathFromNative(target);
}

// Looks at one entry without following it; a folder comes back open (in `opened`) when it
// lies on the level's own file system.
MapEntry examine(int dirFd, const QByteArray &name, const MountIdentity &mount, UniqueFd &opened)
{
    MapEntry entry;
    struct stat st;
    // An entry that went away after the listing keeps MapEntry's defaults; the caller still adds
    // it under its path.
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return entry;
    entry.size = allocatedBytes(st);
    if (S_ISREG(st.st_mode)) {
        entry.kind = MapEntryKind::file;
    } else if (S_ISLNK(st.st_mode)) {
        entry.kind = MapEntryKind::link;
        entry.linkTarget = linkTarget(dirFd, name);
    } else if (S_ISDIR(st.st_mode)) {
        // The folder's own blocks are dropped: its size comes later from a kept tree or a walk.
        // One that cannot be opened, or is a mount point, stays at 0.
        entry.size = 0;
        // Opened without following links, then judged by the descriptor: a folder swapped for a
        // link since fstatat() fails to open and counts as unreadable.
        opened = UniqueFd(::openat(dirFd, name.constData(), folderFlags));
        if (!opened.isOpen())
            entry.kind = MapEntryKind::unreadable;
        else if (!(mountIdentityOf(opened.fd()) == mount))
            entry.kind = MapEntryKind::mountPoint;
        else
            entry.kind = MapEntryKind::folder;
    }
    return entry;
}

void largestFirst(QList<MapEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const MapEntry &a, const MapEntry &b) {
        // Equal sizes fall back to the path, since std::sort alone would leave their order open.
        return a.size != b.size ? a.size > b.size : a.path < b.path;
    });
}

// A folder no kept tree knows: what it is called and where it is in the level.
struct Unknown {
    QByteArray name;
    qsizetype index;
};

// The folder opened from the anchor down, never through a link below the anchor.
UniqueFd openLevel(const QString &folder, const QString &anchor)
{
    if (anchor.isEmpty() || !within(folder, anchor))
        return UniqueFd(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    UniqueFd dir(::open(nativePath(anchor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // From anchor /h to /h/a/b the rest is "/a/b", which splits into an empty part, a and b; the
    // empty part is skipped. A folder equal to the anchor takes no step. A failed step ends the
    // loop and returns a closed descriptor.
    for (const QByteArray &name : nativePath(folder.mid(anchor.size())).split('/')) {
        if (!dir.isOpen())
            break;
        if (!name.isEmpty())
            dir = UniqueFd(::openat(dir.fd(), name.constData(), folderFlags));
    }
    return dir;
}

} // namespace

MapLevelRead readMapLevel(const QString &folder, const KeptSizes &kept, const SpaceProgress &progress,
                          const QString &anchor)
{
    MapLevelRead read;
    read.level.folder = folder;
    const UniqueFd dir = openLevel(folder, anchor);
    if (!dir.isOpen())
        return read;
    read.opened = true;
    const MountIdentity mount = mountIdentityOf(dir.fd());
    // The root already ends in a slash; adding another would make paths like //x, which differ
    // from the plain /x.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';

    std::vector<Unknown> unknown;
    for (const QByteArray &name : namesIn(dir.fd())) {
        UniqueFd opened;
        MapEntry entry = examine(dir.fd(), name, mount, opened);
        entry.path = prefix + pathFromNative(name);
        if (entry.kind == MapEntryKind::folder) {
            if (const auto found = kept.find(entry.path))
                entry.size = found->tree->bytes(found->node);
            else
                unknown.push_back({name, read.level.entries.size()});
        }
        read.level.entries.append(std::move(entry));
    }

    const SizeTreeLimits limits;
    int done = 0;
    for (const Unknown &folder : unknown) {
        // Folders not reached keep size 0, which is why a stopped read is marked incomplete below.
        if (stopRequested())
            break;
        // The index still fits because the entries are sorted only after this loop.
        MapEntry &entry = read.level.entries[folder.index];
        // Counts the walks finished before this one: with four folders the reports are 0, 0.25,
        // 0.5 and 0.75.
        if (progress)
            progress(double(done++) / double(unknown.size()), displayPath(pathFromNative(folder.name)));
        // Opened again by name below the level's own descriptor, and checked again: it may
        // have been swapped since it was listed.
        UniqueFd opened;
        if (examine(dir.fd(), folder.name, mount, opened).kind != MapEntryKind::folder)
            continue;
        const std::unique_ptr<MeasuredFolder> measured = walkMeasuredFolder(opened.fd(), limits);
        entry.size = measured->bytes;
        read.measured.push_back({entry.path, std::make_shared<const SizeTree>(SizeTree::pack(*measured, limits))});
    }
    // Asked once more after the loop, because a stop during the last walk has no further round to
    // notice it.
    read.complete = !stopRequested();
    largestFirst(read.level.entries);
    return read;
}

QList<MapEntry> fileEntries(const std::vector<LargeFile> &files, const QString &folder)
{
    const QString prefix = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    QList<MapEntry> entries;
    entries.reserve(qsizetype(files.size()));
    for (const LargeFile &file : files)
        entries.append({prefix + pathFromNative(QByteArrayView(file.path.data(), qsizetype(file.path.size()))), file.bytes,
                        MapEntryKind::file});
    return entries;
}

QList<MapEntry> keptEntriesIn(const QString &folder, const KeptSizes &kept, int limit)
{
    QList<MapEntry> entries;
    const auto found = kept.find(folder);
    if (!found || !found->tree->foldersKept(found->node))
        return entries;
    const SizeTree &tree = *found->tree;
    const SizeTree::Index node = found->node;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    const auto pathOf = [&prefix](std::string_view name) {
        return prefix + pathFromNative(QByteArrayView(name.data(), qsizetype(name.size())));
    };
    // Both are kept largest first: the largest of all lie among the first `limit` of each.
    const SizeTree::Index most = SizeTree::Index(std::max(0, limit));
    for (SizeTree::Index i = 0; i < std::min(most, tree.folderCount(node)); ++i) {
        const SizeTree::Index child = tree.folder(node, i);
        entries.append({pathOf(tree.name(child)), tree.bytes(child), MapEntryKind::folder});
    }
    for (SizeTree::Index i = 0; i < std::min(most, tree.fileCount(node)); ++i)
        entries.append({pathOf(tree.fileName(node, i)), tree.fileBytes(node, i), MapEntryKind::file});
    largestFirst(entries);
    // With a limit of 10, up to 10 folders and 10 files were gathered, and the sorted list is cut
    // to 10. A negative limit counts as 0.
    entries.resize(std::min<qsizetype>(entries.size(), std::max(0, limit)));
    return entries;
}

} // namespace kavo::Engine
