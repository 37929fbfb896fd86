// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SizeWalker.h"

#include "engine/DirStream.h"
#include "engine/LargestFiles.h"
#include "engine/MountIdentity.h"
#include "engine/SizeTree.h"
#include "engine/Stop.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kavo {

namespace {

constexpr std::size_t listingBufferBytes = 32 * 1024;
constexpr int openDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

qint64 allocatedBytes(const struct stat &st)
{
    return static_cast<qint64>(st.st_blocks) * 512;
}

// A folder handed to another thread: its open descriptor and, when the walk keeps a tree,
// its node.
struct Handover {
    int fd = -1;
    MeasuredFolder *node = nullptr;
};

// Folders waiting for a thread, and the bookkeeping that tells when the walk is over.
// A folder is handed over only when a thread is idle, so the queue never holds more
// folders than there are threads.
class WorkQueue {
public:
    explicit WorkQueue(int threads) : m_threads(threads) {}

    bool someoneIsIdle() const { return m_idle.load(std::memory_order_relaxed) > 0; }

    void give(Handover folder)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(folder);
        }
        m_wake.notify_one();
    }

    // Blocks until a folder is available (returns it) or every thread is idle with
    // nothing left (returns fd -1 to all of them).
    Handover take()
    {
        std::unique_lock lock(m_mutex);
        m_idle.fetch_add(1, std::memory_order_relaxed);
        for (;;) {
            if (!m_pending.empty()) {
                const Handover folder = m_pending.front();
                m_pending.pop_front();
                m_idle.fetch_sub(1, std::memory_order_relaxed);
                return folder;
            }
            if (m_finished || m_idle.load(std::memory_order_relaxed) == m_activeThreads) {
                m_finished = true;
                m_wake.notify_all();
                return {};
            }
            m_wake.wait(lock);
        }
    }

    // A helper announces itself before it starts taking work.
    void addThread()
    {
        std::lock_guard lock(m_mutex);
        ++m_activeThreads;
    }

    int maxThreads() const { return m_threads; }

private:
    const int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Handover> m_pending;
    std::atomic<int> m_idle{0};
    int m_activeThreads = 1;
    bool m_finished = false;
};

// What every thread of one walk shares and only reads.
struct WalkBounds {
    MountIdentity mount;              // the file system of the starting folder
    const std::atomic<bool> *stop;    // the flag of the work that asked, or null
    const SizeTreeLimits *tree;       // set when the walk keeps a tree
};

// A folder's walk is over once its own listing and every subfolder handed elsewhere are
// done; whichever thread finishes last totals it, prunes the levels below it that are not
// worth keeping, and tells its parent.
void finishOne(MeasuredFolder *folder, const SizeTreeLimits &limits)
{
    while (folder && folder->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        qint64 total = folder->ownBytes.load(std::memory_order_relaxed);
        for (const auto &child : folder->folders)
            total += child->bytes;
        folder->bytes = total;
        for (auto &child : folder->folders) {
            if (!child->pinned && child->depth >= limits.keepDepth && !limits.keepsFoldersOf(child->bytes, total)) {
                child->foldersKept = false;
                child->folders.clear();
                child->folders.shrink_to_fit();
                child->files.clear();
                child->files.shrink_to_fit();
            }
        }
        folder = folder->parent;
    }
}

// Walks folder trees of any depth without recursion. The folders on the way down from the
// folder in hand form a stack of levels; the deepest `maxOpenLevels` keep their descriptor
// and their listing open. A level that falls out of that window first reads the rest of its
// listing (its files counted, its folders' names kept) and closes; on the way back up it is
// reopened through ".." of the level below it and accepted only when its device and inode
// are the ones it had, so a tree moved meanwhile is not walked as if it were the same.
class Walker {
public:
    Walker(WorkQueue &queue, const WalkBounds &bounds)
        : m_queue(queue)
        , m_bounds(bounds)
        , m_largest(bounds.tree ? std::size_t(std::max(0, bounds.tree->largestFiles)) : 0)
        , m_fileAbove(bounds.tree ? bounds.tree->fileAboveBytes : 0)
        , m_largestAbove(bounds.tree ? bounds.tree->largestAbove : 0)
        , m_filesPerFolder(bounds.tree ? std::size_t(std::max(0, bounds.tree->filesPerFolder)) : 0)
    {
    }

    qint64 total() const { return m_total; }
    // The largest files this thread met, paths from the walk's folder.
    LargestFiles &largest() { return m_largest; }

    // Walks the folder open as `dirFd` (borrowed). When the walk keeps a tree, `node` is the
    // folder's node, which this call finishes once (see finishOne).
    void walk(int dirFd, MeasuredFolder *node)
    {
        m_levels.clear();
        push(dirFd, false, node);
        while (!m_levels.empty()) {
            const char *name = stopRequested(m_bounds.stop) ? nullptr : nextFolder(m_levels.back());
            if (name)
                enter(name);
            else
                pop();
        }
    }

    // Takes handed-over folders until the whole tree is done.
    void serve()
    {
        for (Handover folder = m_queue.take(); folder.fd >= 0; folder = m_queue.take()) {
            walk(folder.fd, folder.node);
            ::close(folder.fd);
        }
    }

    long entries() const { return m_entries; }

    // Lets the calling thread start helpers at its next folder once the tree proves large.
    std::function<void()> onFolder;

private:
    // Open levels of each thread of the walk, so that even eight threads stay far below the
    // 1024 descriptors a process commonly gets; trees are rarely deeper.
    static constexpr std::size_t maxOpenLevels = 32;

    struct Level {
        int fd = -1;
        bool ownsFd = true;
        dev_t device = 0;
        ino_t inode = 0; // device and inode are read when the level closes
        MeasuredFolder *node = nullptr;
        qint64 ownFiles = 0;
        LargestFiles largest; // its own largest files, when the walk keeps a tree
        std::unique_ptr<char[]> buffer; // while the listing is open
        std::optional<DirStream> stream;
        std::vector<std::string> folders; // names still to walk once the listing is read
    };

    void push(int fd, bool ownsFd, MeasuredFolder *node)
    {
        Level &level = m_levels.emplace_back();
        level.fd = fd;
        level.ownsFd = ownsFd;
        level.node = node;
        if (node)
            level.largest = LargestFiles(m_filesPerFolder);
        level.buffer = takeBuffer();
        level.stream.emplace(fd, level.buffer.get(), listingBufferBytes);
        keepWithinBudget();
    }

    // The name of the level's next folder to walk into, counting its files on the way;
    // null at the end. Valid until the next call for the same level.
    const char *nextFolder(Level &level)
    {
        if (level.stream) {
            DirEntry entry;
            while (level.stream->next(entry)) {
                if ((++m_entries & 1023) == 0 && stopRequested(m_bounds.stop))
                    return nullptr;
                if (isFolder(level, entry))
                    return entry.name;
            }
            closeListing(level);
        }
        if (level.folders.empty())
            return nullptr;
        m_drainedName = std::move(level.folders.back());
        level.folders.pop_back();
        return m_drainedName.c_str();
    }

    // Counts a file's bytes into the level; true for a folder.
    bool isFolder(Level &level, const DirEntry &entry)
    {
        switch (entry.kind) {
        case EntryKind::directory: return true;
        case EntryKind::file: countFile(level, entry.name, fileBytes(level.fd, entry.name)); return false;
        case EntryKind::unknown: break;
        case EntryKind::symlink:
        case EntryKind::other: return false;
        }
        struct stat st;
        if (::fstatat(level.fd, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISREG(st.st_mode))
            countFile(level, entry.name, allocatedBytes(st));
        return S_ISDIR(st.st_mode);
    }

    // A file's bytes go to its level; a large one is remembered by name for the level and
    // by path for the walk. Most files fail both comparisons and cost nothing more.
    void countFile(Level &level, const char *name, qint64 bytes)
    {
        level.ownFiles += bytes;
        if (bytes >= m_fileAbove && level.largest.admits(bytes))
            level.largest.add({name, bytes});
        if (bytes > m_largestAbove && m_largest.admits(bytes))
            m_largest.add({pathBelowRoot(level.node, name), bytes});
    }

    // The path from the walk's folder: the names of the folders on the way, which stay
    // while a folder below them is walked.
    static std::string pathBelowRoot(const MeasuredFolder *folder, const char *name)
    {
        std::vector<const std::string *> names;
        for (; folder && folder->parent; folder = folder->parent)
            names.push_back(&folder->name);
        std::string path;
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            path.append(**it).push_back('/');
        return path.append(name);
    }

    void closeListing(Level &level)
    {
        level.stream.reset();
        if (level.buffer)
            m_spareBuffers.push_back(std::move(level.buffer));
    }

    // Past the window, the shallowest open level below the walk's own folder reads the rest
    // of its listing and lets go of its descriptor.
    void keepWithinBudget()
    {
        if (m_levels.size() <= maxOpenLevels + 1)
            return;
        Level &level = m_levels[m_levels.size() - maxOpenLevels - 1];
        struct stat st;
        if (level.fd < 0 || !level.ownsFd || ::fstat(level.fd, &st) != 0)
            return;
        level.device = st.st_dev;
        level.inode = st.st_ino;
        while (level.stream) {
            const char *name = nextFolder(level);
            if (!name)
                break;
            level.folders.emplace_back(name);
        }
        closeListing(level);
        ::close(level.fd);
        level.fd = -1;
    }

    void enter(const char *name)
    {
        Level &parent = m_levels.back();
        // O_NOFOLLOW: a folder swapped for a link between listing and opening is not followed.
        const int fd = ::openat(parent.fd, name, openDirFlags);
        if (fd < 0)
            return;
        // Like du -x: a disk or share mounted below holds none of the bytes measured here,
        // and a slow one would stall the walk.
        if (!(mountIdentityOf(fd) == m_bounds.mount)) {
            ::close(fd);
            return;
        }
        MeasuredFolder *node = parent.node ? adopt(*parent.node, name) : nullptr;
        if (onFolder)
            onFolder();
        if (m_queue.someoneIsIdle()) {
            m_queue.give({fd, node});
            return;
        }
        push(fd, true, node);
    }

    // The level is done: its bytes go to its folder, and the level above is reopened when
    // the window had closed it.
    void pop()
    {
        Level done = std::move(m_levels.back());
        m_levels.pop_back();
        closeListing(done);
        m_total += done.ownFiles;
        if (done.node) {
            if (!done.largest.isEmpty())
                done.node->files = done.largest.takeLargestFirst();
            done.node->ownBytes.fetch_add(done.ownFiles, std::memory_order_relaxed);
            finishOne(done.node, *m_bounds.tree);
        }
        if (!m_levels.empty() && m_levels.back().fd < 0 && !stopRequested(m_bounds.stop))
            reopenParent(done.fd, m_levels.back());
        if (done.ownsFd && done.fd >= 0)
            ::close(done.fd);
    }

    void reopenParent(int childFd, Level &parent)
    {
        struct stat st;
        const int fd = childFd < 0 ? -1 : ::openat(childFd, "..", openDirFlags);
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == parent.device && st.st_ino == parent.inode) {
            parent.fd = fd;
            return;
        }
        if (fd >= 0)
            ::close(fd);
        parent.folders.clear(); // moved away while walked: what is left of it is not this tree
    }

    std::unique_ptr<char[]> takeBuffer()
    {
        if (m_spareBuffers.empty())
            return std::make_unique<char[]>(listingBufferBytes);
        std::unique_ptr<char[]> buffer = std::move(m_spareBuffers.back());
        m_spareBuffers.pop_back();
        return buffer;
    }

    static qint64 fileBytes(int dirFd, const char *name)
    {
        struct stat st;
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            return allocatedBytes(st);
        return 0;
    }

    // Only the thread listing `parent` adds to its folders, and it holds one of the
    // parent's pending counts while it does, so nobody reads them yet.
    static MeasuredFolder *adopt(MeasuredFolder &parent, const char *name)
    {
        auto child = std::make_unique<MeasuredFolder>();
        child->name = name;
        child->parent = &parent;
        child->depth = parent.depth + 1;
        parent.pending.fetch_add(1, std::memory_order_relaxed);
        parent.folders.push_back(std::move(child));
        return parent.folders.back().get();
    }

    WorkQueue &m_queue;
    const WalkBounds &m_bounds;
    std::vector<Level> m_levels;
    std::vector<std::unique_ptr<char[]>> m_spareBuffers;
    std::string m_drainedName;
    LargestFiles m_largest;
    qint64 m_fileAbove; // the smallest file a level keeps for its picture
    qint64 m_largestAbove;
    std::size_t m_filesPerFolder;
    qint64 m_total = 0;
    long m_entries = 0;
};

class ParallelWalk {
public:
    ParallelWalk(const SizeWalkOptions &options, int dirFd, const SizeTreeLimits *tree = nullptr)
        : m_options(options),
          m_stop(currentStopFlag()),
          m_bounds{mountIdentityOf(dirFd), m_stop.get(), tree},
          m_queue(std::max(1, options.maxThreads)),
          m_caller(m_queue, m_bounds)
    {
        if (m_options.maxThreads > 1)
            m_caller.onFolder = [this] { startHelpersWhenLarge(); };
    }

    qint64 run(int dirFd, MeasuredFolder *root = nullptr)
    {
        m_caller.walk(dirFd, root);
        m_caller.onFolder = nullptr;
        if (!m_helpers.empty())
            m_caller.serve();
        qint64 total = m_caller.total();
        LargestFiles &largest = m_caller.largest();
        for (auto &helper : m_helpers) {
            helper.thread.join();
            total += helper.walker->total();
            largest.addAll(helper.walker->largest().takeLargestFirst());
        }
        if (root)
            root->largestBelow = largest.takeLargestFirst();
        return total;
    }

private:
    struct Helper {
        std::unique_ptr<Walker> walker;
        std::thread thread;
    };

    void startHelpersWhenLarge()
    {
        if (m_caller.entries() < m_options.entriesBeforeHelpers)
            return;
        m_caller.onFolder = nullptr;
        for (int i = 1; i < m_options.maxThreads; ++i) {
            m_queue.addThread();
            auto walker = std::make_unique<Walker>(m_queue, m_bounds);
            Walker *raw = walker.get();
            m_helpers.push_back({std::move(walker), std::thread([raw] { raw->serve(); })});
        }
    }

    SizeWalkOptions m_options;
    StopFlag m_stop; // kept alive for the helpers
    WalkBounds m_bounds;
    WorkQueue m_queue;
    Walker m_caller;
    std::vector<Helper> m_helpers;
};

} // namespace

qint64 walkAllocatedBytes(int dirFd, const SizeWalkOptions &options)
{
    ParallelWalk walk(options, dirFd);
    return walk.run(dirFd);
}

std::unique_ptr<MeasuredFolder> walkMeasuredFolder(int dirFd, const SizeTreeLimits &limits, const SizeWalkOptions &options)
{
    auto root = std::make_unique<MeasuredFolder>();
    ParallelWalk walk(options, dirFd, &limits);
    walk.run(dirFd, root.get());
    return root;
}

} // namespace kavo
