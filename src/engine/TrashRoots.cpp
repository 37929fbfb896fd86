// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TrashRoots.h"

#include "core/NativePath.h"

#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens a candidate; one that does not exist (nothing was ever trashed there) is no candidate.
void addOpened(std::vector<TrashRoot> &candidates, int parent, const char *name, QString shown, QString top)
{
    const int fd = ::openat(parent, name, folderFlags);
    const int error = errno;
    if (fd < 0 && error == ENOENT)
        return;
    candidates.push_back({UniqueFd(fd), std::move(shown), std::move(top), std::nullopt});
    if (fd < 0)
        candidates.back().problem = systemReason(error);
}

// The Trashes a volume may hold. The shared "$top/.Trash" needs its sticky bit, or anybody
// could have made the user's folder in it.
void addVolumeCandidates(const QString &top, uint userId, std::vector<TrashRoot> &candidates)
{
    const UniqueFd topFolder(::open(nativePath(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder.isOpen())
        return;
    const QString base = top == u'/' ? QString() : top;
    const QByteArray uid = QByteArray::number(userId);
    struct stat st;
    if (::fstatat(topFolder.fd(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0) {
        const QString shared = base + u"/.Trash"_s;
        const UniqueFd sharedFolder(::openat(topFolder.fd(), ".Trash", folderFlags));
        struct stat folder;
        if (!sharedFolder.isOpen() || ::fstat(sharedFolder.fd(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            candidates.push_back({UniqueFd(), shared, top, u"bukan folder"_s});
        else if (!(folder.st_mode & S_ISVTX))
            candidates.push_back({UniqueFd(), shared, top, u"tanpa sticky bit"_s});
        else if (::fstatat(sharedFolder.fd(), uid.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            addOpened(candidates, sharedFolder.fd(), uid.constData(), shared + u'/' + QString::fromLatin1(uid), top);
    }
    const QByteArray own = ".Trash-" + uid;
    if (::fstatat(topFolder.fd(), own.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        addOpened(candidates, topFolder.fd(), own.constData(), base + u'/' + QString::fromLatin1(own), top);
}

} // namespace

std::vector<TrashRoot> trashRoots(const TrashPlaces &places)
{
    std::vector<TrashRoot> candidates;
    // The home Trash is the user's own: its path is resolved as the user set it up, only
    // its last step must not be a link.
    addOpened(candidates, AT_FDCWD, nativePath(places.homeTrash).constData(), places.homeTrash, {});
    for (const QString &top : places.mountTops)
        addVolumeCandidates(top, places.userId, candidates);

    std::vector<TrashRoot> roots;
    QSet<QPair<dev_t, ino_t>> seen;
    for (TrashRoot &root : candidates) {
        struct stat st;
        if (root.folder.isOpen()) {
            if (::fstat(root.folder.fd(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != places.userId) {
                root.folder = UniqueFd();
                root.problem = root.home() ? systemReason(EPERM) : u"bukan folder milik pengguna"_s;
            } else if (seen.contains({st.st_dev, st.st_ino})) {
                continue;
            } else {
                seen.insert({st.st_dev, st.st_ino});
            }
        }
        roots.push_back(std::move(root));
    }
    return roots;
}

} // namespace kavo
