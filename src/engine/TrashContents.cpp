// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TrashContents.h"

#include "core/NativePath.h"
#include "engine/DirStream.h"
#include "engine/Engine.h"
#include "engine/TrashRoots.h"

#include <QSet>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t listingBufferBytes = 32 * 1024;
constexpr QByteArrayView infoSuffix = ".trashinfo";
// An info file without its item is a trash in progress (the desktop writes the info file
// first) unless it is older than this; an older one is stale and goes.
constexpr time_t staleInfoSeconds = 60;

std::vector<QByteArray> namesIn(const UniqueFd &folder)
{
    std::vector<QByteArray> names;
    if (!folder.isOpen())
        return names;
    auto buffer = std::make_unique<char[]>(listingBufferBytes);
    // The stream reads from the descriptor's offset: each listing gets its own descriptor.
    const UniqueFd listing(::openat(folder.fd(), ".", folderFlags));
    if (!listing.isOpen())
        return names;
    DirStream stream(listing.fd(), buffer.get(), listingBufferBytes);
    DirEntry entry;
    while (stream.next(entry))
        names.emplace_back(entry.name);
    return names;
}

void refuse(const QString &where, const QString &why)
{
    Engine::log(u"trash: dilewati %1: %2"_s.arg(displayPath(where), why));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// An item's name as its info file gives it; names that would reach the Trash's own folders
// ("...trashinfo" names "..") are no item.
bool isItemName(QByteArrayView name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

} // namespace

struct TrashContents::Root {
    UniqueFd folder;
    QString shown;
    UniqueFd files;
    UniqueFd info;
    UniqueFd expunged;
};

struct TrashContents::Item {
    enum class Kind { pair, orphan, staleInfo, expunged, sizes, refusal };
    Kind kind = Kind::refusal;
    std::size_t root = 0;
    QByteArray name;     // in files, expunged or the root
    QByteArray infoName; // in info, for a pair and a stale info file
    dev_t device = 0;
    ino_t inode = 0;
};

TrashContents::TrashContents(const TrashPlaces &places)
{
    if (places.refusal) {
        addRefusal(places.homeTrash, *places.refusal);
        return;
    }
    for (TrashRoot &found : trashRoots(places)) {
        if (found.problem) {
            // A broken home Trash is the user's to know about; a volume's may be planted,
            // and is not theirs to fix from here.
            if (found.home())
                addRefusal(found.shown, *found.problem);
            else
                refuse(found.shown, *found.problem);
            continue;
        }
        m_roots.push_back({std::move(found.folder), found.shown, {}, {}, {}});
        listRoot(m_roots.size() - 1, found.home());
    }
}

TrashContents::~TrashContents() = default;

void TrashContents::addRefusal(const QString &shown, const QString &why)
{
    m_items.push_back({Item::Kind::refusal, 0, {}, {}, 0, 0});
    m_entries.push_back({shown, why});
}

// Each trashed item with its info file, then items without one, the expunged leftovers
// and the cached folder sizes. A Trash whose "files" or "info" cannot be read is refused
// whole: removing info files without their items would lose them from view.
void TrashContents::listRoot(std::size_t index, bool home)
{
    Root &root = m_roots[index];
    const auto openPart = [&root, home, this](const char *name, UniqueFd &part) {
        part = UniqueFd(::openat(root.folder.fd(), name, folderFlags));
        if (part.isOpen() || errno == ENOENT)
            return true;
        const QString where = root.shown + u'/' + QString::fromLatin1(name);
        if (home)
            addRefusal(where, systemReason(errno));
        else // planted, or broken: not the user's to fix from here
            refuse(where, systemReason(errno));
        return false;
    };
    if (!openPart("files", root.files) || !openPart("info", root.info))
        return;
    const QString filesShown = root.shown + u"/files/"_s;
    const auto add = [&](Item::Kind kind, const QByteArray &name, const QByteArray &infoName, const UniqueFd &folder,
                         const QString &shown) {
        struct stat st {};
        if (kind != Item::Kind::staleInfo && ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        m_items.push_back({kind, index, name, infoName, st.st_dev, st.st_ino});
        const bool housekeeping = kind != Item::Kind::pair && kind != Item::Kind::orphan;
        m_entries.push_back({shown + pathFromNative(name), std::nullopt, housekeeping});
    };

    QSet<QByteArray> described;
    const std::vector<QByteArray> files = namesIn(root.files);
    const QSet<QByteArray> inFiles(files.begin(), files.end());
    const time_t now = ::time(nullptr);
    for (const QByteArray &infoName : namesIn(root.info)) {
        if (!infoName.endsWith(infoSuffix))
            continue;
        const QByteArray item = infoName.chopped(infoSuffix.size());
        if (!isItemName(item))
            continue;
        described.insert(item);
        struct stat info;
        if (inFiles.contains(item))
            add(Item::Kind::pair, item, infoName, root.files, filesShown);
        else if (::fstatat(root.info.fd(), infoName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
                 && now - info.st_mtime > staleInfoSeconds)
            add(Item::Kind::staleInfo, item, infoName, root.info, filesShown);
    }
    for (const QByteArray &name : files) {
        if (!described.contains(name))
            add(Item::Kind::orphan, name, {}, root.files, filesShown);
    }
    root.expunged = UniqueFd(::openat(root.folder.fd(), "expunged", folderFlags));
    for (const QByteArray &name : namesIn(root.expunged))
        add(Item::Kind::expunged, name, {}, root.expunged, root.shown + u"/expunged/"_s);
    add(Item::Kind::sizes, "directorysizes", {}, root.folder, root.shown + u'/');
}

namespace {

const UniqueFd &folderOf(const auto &root, auto kind)
{
    using Kind = decltype(kind);
    if (kind == Kind::expunged)
        return root.expunged;
    if (kind == Kind::sizes)
        return root.folder;
    return root.files;
}

} // namespace

std::optional<Status> TrashContents::remove(std::size_t index)
{
    const Item &item = m_items[index];
    if (item.kind == Item::Kind::refusal)
        return Status::failure(*m_entries[index].refused);
    const Root &root = m_roots[item.root];
    // The info file goes by the same descriptor-based remover as the item itself; one that is
    // already gone needs nothing.
    const auto dropInfo = [&]() -> Status {
        struct stat info;
        if (item.infoName.isEmpty()
            || (::fstatat(root.info.fd(), item.infoName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT))
            return Status::success();
        const QString shown = root.shown + u"/info/"_s + pathFromNative(item.infoName);
        const Status dropped = removeEntryAt(root.info.fd(), item.infoName, shown);
        return dropped.ok ? Status::success() : Status::failure(u"%1 (%2)"_s.arg(dropped.error, displayPath(shown)));
    };
    if (item.kind == Item::Kind::staleInfo)
        return dropInfo();
    const UniqueFd &folder = folderOf(root, item.kind);
    struct stat st;
    if (::fstatat(folder.fd(), item.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? dropInfo() : Status::failure(failureText(errno));
    if (st.st_dev != item.device || st.st_ino != item.inode)
        return std::nullopt;
    Status removed = removeEntryAt(folder.fd(), item.name, m_entries[index].shown, ReadOnlyFolders::makeWritable);
    if (!removed.ok)
        return removed; // an item that stays keeps its info file, so it stays restorable
    const Status info = dropInfo();
    if (!info.ok)
        removed = Status{false, info.error, removed.freedBytes};
    return removed;
}

qint64 TrashContents::removableBytes(std::size_t index, LinkTally &tally) const
{
    const Item &item = m_items[index];
    if (item.kind == Item::Kind::refusal || item.kind == Item::Kind::staleInfo)
        return 0;
    return removableBytesAt(folderOf(m_roots[item.root], item.kind).fd(), item.name, tally);
}

} // namespace kavo
