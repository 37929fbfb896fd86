// SPDX-License-Identifier: GPL-3.0-or-later
// When anything inside a folder last changed. A program writes deep inside its folders
// (a browser's Cache_Data four levels down, a note in a project), so looking at the folder
// and its direct entries alone calls a folder in daily use untouched.
#include "space/SpaceScan.h"

#include "core/NativePath.h"
#include "engine/DirStream.h"
#include "engine/MountIdentity.h"
#include "engine/UniqueFd.h"

#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace kavo::Engine {

namespace {

// One open descriptor per level: a tree deeper than this is not walked to its end.
constexpr std::size_t maxDepth = 64;
// Enough for any program's data folder; a tree larger than this is not walked to its end.
constexpr qint64 maxEntries = 2'000'000;
constexpr std::size_t listingBytes = 32 * 1024;

qint64 modifiedMs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
}

QDateTime distantPast()
{
    return QDateTime::fromSecsSinceEpoch(0).addYears(-1000);
}

struct Level {
    explicit Level(UniqueFd folder)
        : fd(std::move(folder)), buffer(new char[listingBytes]), stream(fd.fd(), buffer.get(), listingBytes)
    {
    }
    UniqueFd fd;
    std::unique_ptr<char[]> buffer;
    DirStream stream;
};

// The walk itself, iterative, on descriptors opened with O_NOFOLLOW relative to their
// parents; links are looked at, never followed, and another file system is not entered.
class NewestChange {
public:
    NewestChange(qint64 newestMs, qint64 stopAtMs) : m_newest(newestMs), m_stopAt(stopAtMs) {}

    // The newest time in ms, or nullopt when the tree was too large or too deep to finish.
    std::optional<qint64> below(UniqueFd top)
    {
        const MountIdentity mount = mountIdentityOf(top.fd());
        std::vector<std::unique_ptr<Level>> levels;
        levels.push_back(std::make_unique<Level>(std::move(top)));
        qint64 seen = 0;
        while (!levels.empty() && m_newest < m_stopAt) {
            Level &level = *levels.back();
            DirEntry entry;
            if (!level.stream.next(entry)) {
                levels.pop_back();
                continue;
            }
            if (++seen > maxEntries)
                return std::nullopt;
            struct stat st;
            if (::fstatat(level.fd.fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            m_newest = std::max(m_newest, modifiedMs(st));
            if (!S_ISDIR(st.st_mode) || m_newest >= m_stopAt)
                continue;
            if (levels.size() >= maxDepth)
                return std::nullopt;
            UniqueFd inner(::openat(level.fd.fd(), entry.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (inner.isOpen() && mountIdentityOf(inner.fd()) == mount)
                levels.push_back(std::make_unique<Level>(std::move(inner)));
        }
        return m_newest;
    }

private:
    qint64 m_newest;
    qint64 m_stopAt;
};

} // namespace

QDateTime lastTouched(const QString &folder, const QDateTime &recentFrom)
{
    const QByteArray path = nativePath(folder);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return distantPast();
    UniqueFd top(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!top.isOpen())
        return QDateTime::fromMSecsSinceEpoch(modifiedMs(st));
    const qint64 stopAt = recentFrom.isValid() ? recentFrom.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    const std::optional<qint64> newest = NewestChange(modifiedMs(st), stopAt).below(std::move(top));
    // What could not be looked at in full may have changed a moment ago.
    return newest ? QDateTime::fromMSecsSinceEpoch(*newest) : QDateTime::currentDateTime();
}

} // namespace kavo::Engine
