// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TreeRemover.h"

#include "engine/DirStream.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kavo {

namespace {

constexpr int openDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t listingBufferBytes = 32 * 1024;

struct Child {
    std::string name;
    bool isFolder;
};

class Remover {
public:
    Remover(QString top, ReadOnlyFolders readOnly) : m_top(std::move(top)), m_readOnly(readOnly) {}

    Status status() const { return m_firstFailure.isEmpty() ? Status::success() : Status::failure(m_firstFailure); }

    void removeAt(int parentFd, const std::string &name, bool isFolder, const std::string &relative)
    {
        if (isFolder) {
            clearFolder(parentFd, name, relative);
            check(::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR), relative);
        } else {
            check(::unlinkat(parentFd, name.c_str(), 0), relative);
        }
    }

private:
    // Reads the whole listing before deleting, so removing entries never disturbs the read.
    std::vector<Child> children(int dirFd)
    {
        std::vector<Child> found;
        auto buffer = std::make_unique<char[]>(listingBufferBytes);
        DirStream stream(dirFd, buffer.get(), listingBufferBytes);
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

    void clearFolder(int parentFd, const std::string &name, const std::string &relative)
    {
        if (m_readOnly == ReadOnlyFolders::makeWritable)
            makeWritable(parentFd, name);
        const int fd = ::openat(parentFd, name.c_str(), openDirFlags);
        if (fd < 0) {
            check(-1, relative);
            return;
        }
        for (const Child &child : children(fd))
            removeAt(fd, child.name, child.isFolder, relative + '/' + child.name);
        ::close(fd);
    }

    static void makeWritable(int parentFd, const std::string &name)
    {
        struct stat st;
        if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            ::fchmodat(parentFd, name.c_str(), (st.st_mode & 07777) | S_IRWXU, 0);
    }

    void check(int result, const std::string &relative)
    {
        if (result == 0 || !m_firstFailure.isEmpty())
            return;
        const int error = errno;
        if (relative.empty())
            m_firstFailure = failureText(error);
        else if (error != ENOENT) // an inner entry that vanished meanwhile needs no removal
            m_firstFailure = failureText(error, m_top + QFile::decodeName(relative.c_str()));
    }

    QString m_top;
    ReadOnlyFolders m_readOnly;
    QString m_firstFailure;
};

} // namespace

QString failureText(int errorNumber, const QString &innerPath)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    return innerPath.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, innerPath);
}

Status removeTree(const QString &path, ReadOnlyFolders readOnly)
{
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return Status::failure(failureText(errno));

    const auto slash = native.lastIndexOf('/');
    const QByteArray parent = slash > 0 ? native.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return Status::failure(failureText(errno));
    Remover remover(QFile::decodeName(native), readOnly);
    remover.removeAt(parentFd, native.mid(slash + 1).toStdString(), S_ISDIR(st.st_mode), {});
    ::close(parentFd);
    return remover.status();
}

} // namespace kavo
