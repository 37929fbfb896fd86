// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/LinuxTrash.h"

#include "core/NativePath.h"
#include "engine/DirStream.h"
#include "engine/Engine.h"
#include "engine/TreeRemover.h"
#include "engine/UniqueFd.h"

#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t listingBufferBytes = 32 * 1024;
constexpr QByteArrayView infoSuffix = ".trashinfo";

using Folder = UniqueFd;

Folder openChild(const Folder &parent, const char *name)
{
    return Folder(parent.isOpen() ? ::openat(parent.fd(), name, folderFlags) : -1);
}

std::vector<QByteArray> namesIn(const Folder &folder)
{
    std::vector<QByteArray> names;
    if (!folder.isOpen())
        return names;
    auto buffer = std::make_unique<char[]>(listingBufferBytes);
    // The stream reads from the descriptor's offset: a second listing of the same folder
    // needs its own descriptor, so it gets one.
    const int listing = ::openat(folder.fd(), ".", folderFlags);
    if (listing < 0)
        return names;
    DirStream stream(listing, buffer.get(), listingBufferBytes);
    DirEntry entry;
    while (stream.next(entry))
        names.emplace_back(entry.name);
    ::close(listing);
    return names;
}

struct Root {
    Folder folder;
    QString shown;
    int openError = 0;
};

Root openRoot(int fd, QString shown)
{
    const int error = fd < 0 ? errno : 0;
    return {Folder(fd), std::move(shown), error};
}

bool isRealFolderOf(const struct stat &st, uint userId)
{
    return S_ISDIR(st.st_mode) && st.st_uid == userId;
}

void refuse(const QString &where, const QString &why)
{
    Engine::log(u"trash: dilewati %1: %2"_s.arg(displayPath(where), why));
}

// The per-user Trash below a volume's top folder, when the rules accept one.
std::vector<Root> volumeTrashes(const QString &top, uint userId)
{
    std::vector<Root> roots;
    const Folder topFolder(::open(nativePath(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder.isOpen())
        return roots;
    const QByteArray uid = QByteArray::number(userId);
    const QString base = top == u'/' ? QString() : top;
    struct stat st;

    if (::fstatat(topFolder.fd(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0) {
        const QString shared = base + u"/.Trash"_s;
        Folder sharedFolder = openChild(topFolder, ".Trash");
        struct stat opened;
        if (!sharedFolder.isOpen() || ::fstat(sharedFolder.fd(), &opened) != 0 || !S_ISDIR(opened.st_mode))
            refuse(shared, u"bukan folder"_s);
        else if (!(opened.st_mode & S_ISVTX))
            refuse(shared, u"tanpa sticky bit"_s);
        else if (::fstatat(sharedFolder.fd(), uid.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            roots.push_back(openRoot(::openat(sharedFolder.fd(), uid.constData(), folderFlags),
                                     shared + u'/' + QString::fromLatin1(uid)));
    }
    const QByteArray own = ".Trash-" + uid;
    if (::fstatat(topFolder.fd(), own.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        roots.push_back(openRoot(::openat(topFolder.fd(), own.constData(), folderFlags), base + u'/' + QString::fromLatin1(own)));
    return roots;
}

// Keeps the first failure of a series of steps that all go on regardless.
struct FirstFailure {
    Status status;
    void note(const Status &step)
    {
        status.freedBytes += step.freedBytes;
        if (status.ok && !step.ok) {
            status.ok = false;
            status.error = step.error;
        }
    }
};

Status removeIn(const Folder &folder, const QByteArray &name, const QString &shownFolder)
{
    return removeEntryAt(folder.fd(), name, shownFolder + u'/' + pathFromNative(name), ReadOnlyFolders::makeWritable);
}

bool existsIn(const Folder &folder, const QByteArray &name)
{
    struct stat st;
    return folder.isOpen() && ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Each trashed item with its info file, then items without one, the expunged leftovers
// and the cached folder sizes. An item that stays keeps its info file, so it stays
// restorable and listed.
Status emptyRoot(const Root &root)
{
    const Folder files = openChild(root.folder, "files");
    const Folder info = openChild(root.folder, "info");
    const QString filesShown = root.shown + u"/files"_s;
    const QString infoShown = root.shown + u"/info"_s;
    FirstFailure failures;
    for (const QByteArray &infoName : namesIn(info)) {
        if (!infoName.endsWith(infoSuffix))
            continue;
        const QByteArray item = infoName.chopped(infoSuffix.size());
        if (existsIn(files, item)) {
            const Status removed = removeIn(files, item, filesShown);
            failures.note(removed);
            if (!removed.ok)
                continue;
        }
        failures.note(removeIn(info, infoName, infoShown));
    }
    for (const QByteArray &orphan : namesIn(files))
        failures.note(removeIn(files, orphan, filesShown));
    const Folder expunged = openChild(root.folder, "expunged");
    for (const QByteArray &name : namesIn(expunged))
        failures.note(removeIn(expunged, name, root.shown + u"/expunged"_s));
    if (existsIn(root.folder, "directorysizes"))
        failures.note(removeIn(root.folder, "directorysizes", root.shown));
    return failures.status;
}

// Accepts a root only when it is a real folder owned by the user; the same folder reached
// twice (a bind mount, the home Trash on the root volume) is emptied once.
bool accept(const Root &root, uint userId, QSet<QPair<dev_t, ino_t>> &seen)
{
    struct stat st;
    if (!root.folder.isOpen()) {
        if (root.openError != ENOENT) // a link (ELOOP), a file, or closed to the user
            refuse(root.shown, QString::fromLocal8Bit(std::strerror(root.openError)));
        return false;
    }
    if (::fstat(root.folder.fd(), &st) != 0)
        return false;
    if (!isRealFolderOf(st, userId)) {
        refuse(root.shown, u"bukan folder milik pengguna"_s);
        return false;
    }
    const QPair<dev_t, ino_t> identity{st.st_dev, st.st_ino};
    if (seen.contains(identity))
        return false;
    seen.insert(identity);
    return true;
}

Root homeRoot(const QString &homeTrash)
{
    // The home Trash is the user's own: its path is resolved as the user set it up, only
    // its last step must not be a link.
    return openRoot(::open(nativePath(homeTrash).constData(), folderFlags), homeTrash);
}

} // namespace

Status emptyTrashes(const TrashPlaces &places)
{
    std::vector<Root> roots;
    roots.push_back(homeRoot(places.homeTrash));
    for (const QString &top : places.mountTops) {
        for (Root &root : volumeTrashes(top, places.userId))
            roots.push_back(std::move(root));
    }
    FirstFailure failures;
    QSet<QPair<dev_t, ino_t>> seen;
    for (const Root &root : roots) {
        if (accept(root, places.userId, seen))
            failures.note(emptyRoot(root));
    }
    return failures.status;
}

} // namespace kavo
