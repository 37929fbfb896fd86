// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TreeRemover.h"

#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/DirStream.h"
#include "engine/MountIdentity.h"
#include "engine/UniqueFd.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kavo {

namespace {

constexpr std::size_t listingBufferBytes = 32 * 1024;

struct Child {
    std::string name;
    bool isFolder;
};

// Removes a tree of any depth without recursion: the folders on the way down form a stack
// of levels, each with its listing read whole before anything in it is deleted (so deleting
// never disturbs the read). Only the deepest `maxOpenLevels` keep their descriptor; a level
// above them is reopened through ".." of the level below once that one is gone, and used
// only when its device and inode are the ones it had.
class Remover {
public:
    Remover(QString top, ReadOnlyFolders readOnly, MountIdentity home)
        : m_top(std::move(top)), m_readOnly(readOnly), m_mount(home)
    {
    }

    Status status() const
    {
        Status result = m_firstFailure.isEmpty() ? Status::success() : Status::failure(m_firstFailure);
        result.freedBytes = m_freed;
        return result;
    }

    // Removes `name` of the open folder `parentFd` (borrowed).
    void removeAt(int parentFd, const std::string &name, bool isFolder)
    {
        m_parentFd = parentFd;
        if (!isFolder) {
            removeFile(parentFd, name);
            return;
        }
        if (!enter(parentFd, name))
            return;
        while (!m_levels.empty()) {
            Level &level = m_levels.back();
            if (level.next == level.children.size()) {
                leave();
                continue;
            }
            const Child &child = level.children[level.next++];
            if (!child.isFolder)
                removeFile(level.fd.fd(), child.name);
            else
                enter(level.fd.fd(), child.name);
        }
    }

private:
    static constexpr std::size_t maxOpenLevels = 32;

    struct Level {
        UniqueFd fd;
        dev_t device = 0;
        ino_t inode = 0;
        std::string name; // in the folder above
        std::vector<Child> children;
        std::size_t next = 0;
    };

    // The path below the item of the entry `name` of the deepest level (empty: the item
    // itself), as failures name it. Built only for a failure: it is as long as the tree is deep.
    std::string relativeOf(const std::string &name) const
    {
        std::string relative;
        for (std::size_t i = 1; i < m_levels.size(); ++i)
            relative += m_levels[i].name + '/';
        if (name.empty() && !relative.empty())
            relative.pop_back();
        return m_levels.empty() ? std::string() : relative + name;
    }

    void removeFile(int parentFd, const std::string &name)
    {
        struct stat st;
        const bool known = ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (::unlinkat(parentFd, name.c_str(), 0) != 0) {
            check(-1, name);
            return;
        }
        // Unlinking one of several hard links gives no space back.
        if (known && S_ISREG(st.st_mode) && st.st_nlink == 1)
            m_freed += static_cast<qint64>(st.st_blocks) * 512;
    }

    // Reads the whole listing before deleting, so removing entries never disturbs the read.
    std::vector<Child> children(int dirFd)
    {
        std::vector<Child> found;
        DirStream stream(dirFd, m_buffer.get(), listingBufferBytes);
        DirEntry entry;
        while (stream.next(entry))
            found.push_back({entry.name, isFolder(dirFd, entry)});
        return found;
    }

    static bool isFolder(int dirFd, const DirEntry &entry)
    {
        if (entry.kind != EntryKind::unknown)
            return entry.kind == EntryKind::directory;
        struct stat st;
        return ::fstatat(dirFd, entry.name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }

    // Opens the folder for listing without following a link. With makeWritable, a folder
    // the owner cannot list or change is first given owner access through a descriptor
    // of that very folder, never through a second path lookup.
    int openFolder(int parentFd, const std::string &name)
    {
        const int flags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        if (m_readOnly == ReadOnlyFolders::keep)
            return ::openat(parentFd, name.c_str(), O_RDONLY | flags);
        UniqueFd handle(::openat(parentFd, name.c_str(), O_PATH | flags));
        if (handle.fd() < 0)
            return -1;
        struct stat st;
        if (::fstat(handle.fd(), &st) != 0)
            return -1;
        if ((st.st_mode & S_IRWXU) != S_IRWXU && st.st_uid == ::geteuid()) {
            // fchmod refuses an O_PATH descriptor; its /proc link names exactly this inode.
            const std::string self = "/proc/self/fd/" + std::to_string(handle.fd());
            ::chmod(self.c_str(), (st.st_mode & 07777) | S_IRWXU);
        }
        return ::openat(handle.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }

    // Opens the folder and lists it as a new level; false when it must stay (not entered,
    // or another file system).
    bool enter(int parentFd, const std::string &name)
    {
        UniqueFd folder(openFolder(parentFd, name));
        struct stat st;
        if (folder.fd() < 0 || ::fstat(folder.fd(), &st) != 0) {
            if (errno == ELOOP || errno == ENOTDIR) // it became a link or a file meanwhile
                removeFile(parentFd, name);
            else
                check(-1, name);
            return false;
        }
        if (!(mountIdentityOf(folder.fd()) == m_mount)) {
            noteFailure(kavo::tr(QStringLiteral("titik kait sistem file lain"), QStringLiteral("mount point")), name);
            return false;
        }
        std::vector<Child> listed = children(folder.fd());
        m_levels.push_back({std::move(folder), st.st_dev, st.st_ino, name, std::move(listed), 0});
        if (m_levels.size() > maxOpenLevels)
            m_levels[m_levels.size() - maxOpenLevels - 1].fd = UniqueFd();
        return true;
    }

    // The level is emptied: the folder itself goes, from the folder above it.
    void leave()
    {
        Level done = std::move(m_levels.back());
        m_levels.pop_back();
        if (!m_levels.empty() && !m_levels.back().fd.isOpen() && !reopen(done.fd.fd(), m_levels.back())) {
            noteFailure(QString::fromLocal8Bit(std::strerror(ESTALE)), {});
            m_levels.back().next = m_levels.back().children.size(); // what is left is not this tree
            return;
        }
        const int parentFd = m_levels.empty() ? m_parentFd : m_levels.back().fd.fd();
        done.fd = UniqueFd();
        check(::unlinkat(parentFd, done.name.c_str(), AT_REMOVEDIR), done.name);
    }

    static bool reopen(int childFd, Level &parent)
    {
        UniqueFd fd(::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (!fd.isOpen() || ::fstat(fd.fd(), &st) != 0 || st.st_dev != parent.device || st.st_ino != parent.inode)
            return false;
        parent.fd = std::move(fd);
        return true;
    }

    // `name` is an entry of the deepest level, or of the item's folder when there is none.
    void check(int result, const std::string &name)
    {
        if (result == 0)
            return;
        const int error = errno;
        if (m_levels.empty() || error != ENOENT) // an inner entry that vanished needs no removal
            noteFailure(QString::fromLocal8Bit(std::strerror(error)), name);
    }

    void noteFailure(const QString &reason, const std::string &name)
    {
        if (!m_firstFailure.isEmpty())
            return;
        const std::string relative = relativeOf(name);
        m_firstFailure = relative.empty()
            ? reason
            : QStringLiteral("%1 (%2)").arg(reason, displayPath(m_top + u'/' + pathFromNative(relative)));
    }

    QString m_top;
    ReadOnlyFolders m_readOnly;
    MountIdentity m_mount;
    int m_parentFd = -1;
    std::vector<Level> m_levels;
    std::unique_ptr<char[]> m_buffer = std::make_unique<char[]>(listingBufferBytes);
    QString m_firstFailure;
    qint64 m_freed = 0;
};

} // namespace

QString failureText(int errorNumber, const QString &innerPath)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    return innerPath.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, displayPath(innerPath));
}

Status removeEntryAt(int parentFd, const QByteArray &name, const QString &shownPath, ReadOnlyFolders readOnly)
{
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Status::failure(failureText(errno));
    // The item's folder is where removal may act: a folder mounted at the item or below
    // it belongs to another file system and is left alone.
    Remover remover(shownPath, readOnly, mountIdentityOf(parentFd));
    remover.removeAt(parentFd, name.toStdString(), S_ISDIR(st.st_mode));
    return remover.status();
}

Status removeTree(const QString &path, ReadOnlyFolders readOnly)
{
    const QByteArray native = nativePath(path);
    // Resolved once, here; from the item's folder down everything goes by descriptor.
    QByteArray clean = native;
    while (clean.size() > 1 && clean.endsWith('/'))
        clean.chop(1);
    const auto slash = clean.lastIndexOf('/');
    const QByteArray name = clean.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return Status::failure(failureText(EINVAL));
    const QByteArray parent = slash > 0 ? clean.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    UniqueFd parentFd(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentFd.fd() < 0)
        return Status::failure(failureText(errno));
    return removeEntryAt(parentFd.fd(), name, pathFromNative(clean), readOnly);
}

} // namespace kavo
