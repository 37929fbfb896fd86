// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TreeRemover.h"

#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/DirStream.h"
#include "engine/Files.h"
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
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Child {
    std::string name;
    bool isFolder;
};

// Removing for real, or only adding up what removing would free.
enum class Mode { remove, count };

// Removes (or counts) a tree of any depth without recursion: the folders on the way down form a stack
// of levels, each with its listing read whole before anything in it is deleted (so deleting
// never disturbs the read). Only the deepest `maxOpenLevels` keep their descriptor; a level
// above them is reopened through ".." of the level below once that one is gone, and used
// only when its device and inode are the ones it had.
class Remover {
public:
    Remover(QString top, ReadOnlyFolders readOnly, MountIdentity home, Mode mode, LinkTally *tally = nullptr)
        : m_top(std::move(top)), m_readOnly(readOnly), m_mount(home), m_mode(mode), m_tally(tally)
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
        if (m_mode == Mode::count) {
            if (known && S_ISREG(st.st_mode))
                m_freed += m_tally->count(st.st_dev, st.st_ino, st.st_nlink, qint64(st.st_blocks) * 512);
            return;
        }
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

    // Opens the folder for listing without following a link; -1 with errno EXDEV when it
    // lies on another file system. With makeWritable, a folder the owner cannot list or
    // change is given owner access through a descriptor of that very folder, and only once
    // it is known to be on the item's file system: nothing beyond a mount point is touched.
    int openFolder(int parentFd, const std::string &name)
    {
        UniqueFd handle(::openat(parentFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!handle.isOpen())
            return -1;
        if (!(mountIdentityOf(handle.fd()) == m_mount)) {
            errno = EXDEV;
            return -1;
        }
        struct stat st;
        if (m_mode == Mode::remove && m_readOnly == ReadOnlyFolders::makeWritable && ::fstat(handle.fd(), &st) == 0
            && (st.st_mode & S_IRWXU) != S_IRWXU && st.st_uid == ::geteuid()) {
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
            if (errno == EXDEV)
                noteFailure(kavo::tr(QStringLiteral("titik kait sistem file lain"), QStringLiteral("mount point")), name);
            else if (errno == ELOOP || errno == ENOTDIR) // it became a link or a file meanwhile
                removeFile(parentFd, name);
            else
                check(-1, name);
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
        if (m_mode == Mode::count)
            return;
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
    Mode m_mode;
    LinkTally *m_tally;
    int m_parentFd = -1;
    std::vector<Level> m_levels;
    std::unique_ptr<char[]> m_buffer = std::make_unique<char[]>(listingBufferBytes);
    QString m_firstFailure;
    qint64 m_freed = 0;
};

Status walkEntryAt(int parentFd, const QByteArray &name, const QString &shownPath, ReadOnlyFolders readOnly,
                   Mode mode, LinkTally *tally)
{
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Status::failure(failureText(errno));
    // The item's folder is where removal may act: a folder mounted at the item or below
    // it belongs to another file system and is left alone.
    Remover remover(shownPath, readOnly, mountIdentityOf(parentFd), mode, tally);
    remover.removeAt(parentFd, name.toStdString(), S_ISDIR(st.st_mode));
    return remover.status();
}

QByteArray withoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

qint64 LinkTally::count(dev_t device, ino_t inode, nlink_t links, qint64 bytes)
{
    if (links <= 1)
        return bytes;
    nlink_t &seen = m_seen[{device, inode}];
    return ++seen == links ? bytes : 0;
}

QString failureText(int errorNumber, const QString &innerPath)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    return innerPath.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, displayPath(innerPath));
}

OpenedParent openParentFrom(const QString &root, const QString &path)
{
    const QByteArray item = withoutTrailingSlashes(nativePath(QDir::cleanPath(path)));
    const qsizetype slash = item.lastIndexOf('/');
    OpenedParent opened{-1, item.mid(slash + 1)};
    if (opened.name.isEmpty() || opened.name == "." || opened.name == "..") {
        errno = EINVAL;
        return opened;
    }
    if (root.isEmpty()) {
        const QByteArray parent = slash > 0 ? item.left(slash) : QByteArray(slash == 0 ? "/" : ".");
        opened.fd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return opened;
    }
    const QString top = QDir::cleanPath(root);
    if (!Engine::within(path, top) || QDir::cleanPath(path) == top) {
        errno = EACCES;
        return opened;
    }
    // The root itself is resolved as configured; below it, nothing may be a link.
    UniqueFd folder(::open(nativePath(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray below = item.mid(nativePath(top).size(), slash - nativePath(top).size());
    for (const QByteArray &component : below.split('/')) {
        if (component.isEmpty() || !folder.isOpen())
            continue;
        folder = UniqueFd(::openat(folder.fd(), component.constData(), folderFlags));
    }
    opened.fd = folder.isOpen() ? ::dup(folder.fd()) : -1;
    return opened;
}

Status removeEntryAt(int parentFd, const QByteArray &name, const QString &shownPath, ReadOnlyFolders readOnly)
{
    return walkEntryAt(parentFd, name, shownPath, readOnly, Mode::remove, nullptr);
}

Status removeTree(const QString &path, const QString &root, ReadOnlyFolders readOnly)
{
    const OpenedParent parent = openParentFrom(root, path);
    if (parent.fd < 0)
        return Status::failure(failureText(errno));
    const UniqueFd parentFd(parent.fd);
    return removeEntryAt(parentFd.fd(), parent.name, QDir::cleanPath(path), readOnly);
}

qint64 removableBytesAt(int parentFd, const QByteArray &name, LinkTally &tally)
{
    return walkEntryAt(parentFd, name, {}, ReadOnlyFolders::keep, Mode::count, &tally).freedBytes;
}

qint64 removableBytes(const QString &path, const QString &root, LinkTally &tally)
{
    const OpenedParent parent = openParentFrom(root, path);
    if (parent.fd < 0)
        return 0;
    const UniqueFd parentFd(parent.fd);
    return removableBytesAt(parentFd.fd(), parent.name, tally);
}

} // namespace kavo
