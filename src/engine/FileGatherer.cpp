// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileGatherer.h"

#include "engine/DirStream.h"
#include "engine/MountIdentity.h"
#include "engine/SharedIndices.h"
#include "engine/Stop.h"
#include "engine/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>

namespace kavo {

namespace {

// Walks a folder tree and records its regular files of sufficient size with path, device, inode
// and modification time. gatherFiles lists the starting folder on the calling thread, then
// gatherFolders deals its direct subfolders out to threads. Each subfolder gets its own Gatherer
// and result vector, so the walkers share no results, and the vectors are joined at the end. A
// Gatherer works depth first on a stack of levels, opening children relative to their parent's
// descriptor and entering only folders on the starting folder's mount.
std::string joined(const std::string &folder, const std::string &name)
{
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

constexpr int openDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t maxOpenLevels = 32;
constexpr std::size_t listingBufferBytes = 32 * 1024;

class Gatherer {
public:
    Gatherer(const GatherOptions &options, std::vector<GatheredFile> &files, MountIdentity mount)
        : m_options(options), m_files(files), m_mount(mount), m_buffer(std::make_unique<char[]>(listingBufferBytes)),
          m_reported(files.size()) // what earlier folders gathered into `files` was counted then
    {
    }

    // Reports what was gathered since the last regular report, which comes only at every 256th
    // entry.
    ~Gatherer() { reportGathered(); }

    // Gathers the files of the folder itself and gives the names of its folders.
    std::vector<std::string> listOnly(UniqueFd folder, const std::string &path)
    {
        push(std::move(folder), path);
        // There is no level when fstat failed or the folder itself is one of the skipped ones.
        return m_levels.empty() ? std::vector<std::string>{} : std::move(m_levels.back().folders);
    }

    void run(UniqueFd root, const std::string &path)
    {
        push(std::move(root), path);
        while (!m_levels.empty() && !stopRequested(m_options.stop)) {
            Level &top = m_levels.back();
            if (top.folders.empty()) {
                pop();
                continue;
            }
            // The name is moved out and the child's path built before push() adds a level: growing
            // m_levels can move its elements and leave `top` dangling.
            const std::string name = std::move(top.folders.back());
            top.folders.pop_back();
            // O_NOFOLLOW: a folder swapped for a link since the listing is not followed.
            UniqueFd child(::openat(top.fd.fd(), name.c_str(), openDirFlags));
            if (!child.isOpen() || !(mountIdentityOf(child.fd()) == m_mount))
                continue;
            push(std::move(child), joined(top.path, name));
        }
    }

private:
    struct Level {
        UniqueFd fd;
        std::string path;
        // Lets pop() check that a folder reopened through ".." is still the one that was listed.
        FolderIdentity identity;
        std::vector<std::string> folders; // still to walk
    };

    void reportGathered()
    {
        if (m_options.gathered && m_files.size() > m_reported)
            m_options.gathered(qint64(m_files.size() - m_reported));
        m_reported = m_files.size();
    }

    bool skipped(const FolderIdentity &identity) const
    {
        return std::find(m_options.skipped.begin(), m_options.skipped.end(), identity) != m_options.skipped.end();
    }

    // Lists the folder whole: its files are gathered, its folders' names kept for later.
    void push(UniqueFd fd, std::string path)
    {
        struct stat st;
        if (::fstat(fd.fd(), &st) != 0)
            return;
        const FolderIdentity identity{st.st_dev, st.st_ino};
        if (skipped(identity))
            return;
        Level level{std::move(fd), std::move(path), identity, {}};
        // The listing is finished before any child is opened, so one buffer serves all depths.
        list(level);
        m_levels.push_back(std::move(level));
        // Caps the open descriptors on deep trees. The 34th level closes the one at index 1, the
        // 35th that at index 2; index 0 stays open, so 33 remain. pop() reopens a closed level
        // when the walk returns to it.
        if (m_levels.size() > maxOpenLevels + 1)
            m_levels[m_levels.size() - maxOpenLevels - 1].fd = UniqueFd();
    }

    void list(Level &level)
    {
        DirStream stream(level.fd.fd(), m_buffer.get(), listingBufferBytes);
        DirEntry entry;
        while (stream.next(entry)) {
            // The counter runs on across folders, so many small folders also reach a report and a
            // stop check. A stop leaves this level half listed, and run() then ends.
            if ((++m_entries & 255) == 0) {
                if (stopRequested(m_options.stop))
                    return;
                reportGathered();
            }
            if (m_options.skipHidden && entry.name[0] == '.')
                continue;
            // A known folder needs no stat. Files need one for size and identity, unknown entries
            // also for their type; links and other kinds are dropped.
            if (entry.kind == EntryKind::directory)
                level.folders.emplace_back(entry.name);
            else if (entry.kind == EntryKind::file || entry.kind == EntryKind::unknown)
                look(level, entry.name);
        }
    }

    void look(Level &level, const char *name)
    {
        struct stat st;
        if (::fstatat(level.fd.fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISDIR(st.st_mode)) {
            level.folders.emplace_back(name);
            return;
        }
        // An entry of unknown kind that proves to be a link, pipe or device ends here, as fstatat
        // did not follow it.
        if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size < m_options.minSize)
            return;
        m_files.push_back({joined(level.path, name), st.st_dev, st.st_ino, qint64(st.st_size), modifiedNs(st)});
    }

    void pop()
    {
        // Kept until the end of the function because ".." is opened relative to its descriptor. If
        // that one is closed too, the parent is given up as well, and so on up to the nearest open
        // level.
        Level done = std::move(m_levels.back());
        m_levels.pop_back();
        if (m_levels.empty() || m_levels.back().fd.isOpen())
            return;
        Level &parent = m_levels.back();
        UniqueFd reopened(done.fd.isOpen() ? ::openat(done.fd.fd(), "..", openDirFlags) : -1);
        struct stat st;
        if (reopened.isOpen() && ::fstat(reopened.fd(), &st) == 0
            && FolderIdentity{st.st_dev, st.st_ino} == parent.identity) {
            parent.fd = std::move(reopened);
            return;
        }
        parent.folders.clear(); // moved away while walked: what is left of it is not this tree
    }

    const GatherOptions &m_options;
    std::vector<GatheredFile> &m_files;
    const MountIdentity m_mount;
    std::unique_ptr<char[]> m_buffer;
    std::vector<Level> m_levels;
    long m_entries = 0;
    std::size_t m_reported;
};

// The folders of the starting folder are shared among the threads, each walking its own.
void gatherFolders(int rootFd, const std::string &root, const std::vector<std::string> &folders,
                   const GatherOptions &options, MountIdentity mount, std::vector<GatheredFile> &files)
{
    // Sized before the threads start and never resized, so each can fill its own element without a
    // lock.
    std::vector<std::vector<GatheredFile>> found(folders.size());
    // No more threads than folders: 4 allowed and 2 folders give 2, the caller and one helper. The
    // result is at least 1, so `threads - 1` cannot wrap.
    const std::size_t threads =
        std::min<std::size_t>(std::size_t(std::max(1, options.threads)), std::max<std::size_t>(1, folders.size()));
    SharedIndices::share(folders.size(), threads - 1, options.stop, [&](SharedIndices &indices) {
        for (std::size_t i = 0; indices.take(i);) {
            UniqueFd child(::openat(rootFd, folders[i].c_str(), openDirFlags));
            if (child.isOpen() && mountIdentityOf(child.fd()) == mount)
                Gatherer(options, found[i], mount).run(std::move(child), joined(root, folders[i]));
        }
    });
    for (std::vector<GatheredFile> &part : found)
        files.insert(files.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
}

} // namespace

bool gatherFiles(const std::string &root, const GatherOptions &options, std::vector<GatheredFile> &files)
{
    UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        return false;
    const MountIdentity mount = mountIdentityOf(fd.fd());
    // listOnly closes the descriptor it is given, while gatherFolders still needs `fd`, hence the
    // duplicate.
    const std::vector<std::string> folders =
        Gatherer(options, files, mount).listOnly(UniqueFd(::fcntl(fd.fd(), F_DUPFD_CLOEXEC, 0)), root);
    gatherFolders(fd.fd(), root, folders, options, mount, files);
    return true;
}

std::vector<FolderIdentity> folderIdentities(const std::vector<std::string> &paths)
{
    std::vector<FolderIdentity> identities;
    for (const std::string &path : paths) {
        struct stat st;
        // A path that is missing, a link or not a folder adds nothing.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            identities.push_back({st.st_dev, st.st_ino});
    }
    return identities;
}

} // namespace kavo
