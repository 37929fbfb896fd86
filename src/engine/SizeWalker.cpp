// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SizeWalker.h"

#include "engine/DirStream.h"
#include "engine/MountIdentity.h"
#include "engine/Stop.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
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

// Folders waiting for a thread, and the bookkeeping that tells when the walk is over.
// A folder is handed over as an open descriptor, and only when a thread is idle, so the
// queue never holds more folders than there are threads.
class WorkQueue {
public:
    explicit WorkQueue(int threads) : m_threads(threads) {}

    bool someoneIsIdle() const { return m_idle.load(std::memory_order_relaxed) > 0; }

    void give(int dirFd)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(dirFd);
        }
        m_wake.notify_one();
    }

    // Blocks until a folder is available (returns it) or every thread is idle with
    // nothing left (returns -1 to all of them).
    int take()
    {
        std::unique_lock lock(m_mutex);
        m_idle.fetch_add(1, std::memory_order_relaxed);
        for (;;) {
            if (!m_pending.empty()) {
                const int fd = m_pending.front();
                m_pending.pop_front();
                m_idle.fetch_sub(1, std::memory_order_relaxed);
                return fd;
            }
            if (m_finished || m_idle.load(std::memory_order_relaxed) == m_activeThreads) {
                m_finished = true;
                m_wake.notify_all();
                return -1;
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
    std::deque<int> m_pending;
    std::atomic<int> m_idle{0};
    int m_activeThreads = 1;
    bool m_finished = false;
};

// What every thread of one walk shares and only reads.
struct WalkBounds {
    MountIdentity mount;              // the file system of the starting folder
    const std::atomic<bool> *stop;    // the flag of the work that asked, or null
};

class Walker {
public:
    Walker(WorkQueue &queue, const WalkBounds &bounds) : m_queue(queue), m_bounds(bounds) {}

    qint64 total() const { return m_total; }

    void walk(int dirFd, std::size_t depth)
    {
        if (stopRequested(m_bounds.stop))
            return;
        DirStream stream(dirFd, bufferFor(depth), listingBufferBytes);
        DirEntry entry;
        while (stream.next(entry)) {
            if ((++m_entries & 1023) == 0 && stopRequested(m_bounds.stop))
                return;
            switch (entry.kind) {
            case EntryKind::file: addFile(dirFd, entry.name); break;
            case EntryKind::directory: enter(dirFd, entry.name, depth); break;
            case EntryKind::unknown: classifyAndVisit(dirFd, entry.name, depth); break;
            case EntryKind::symlink:
            case EntryKind::other: break;
            }
        }
    }

    // Takes handed-over folders until the whole tree is done.
    void serve()
    {
        for (int fd = m_queue.take(); fd >= 0; fd = m_queue.take()) {
            walk(fd, 0);
            ::close(fd);
        }
    }

    long entries() const { return m_entries; }

    // Lets the calling thread start helpers at its next folder once the tree proves large.
    std::function<void()> onFolder;

private:
    char *bufferFor(std::size_t depth)
    {
        while (m_buffers.size() <= depth)
            m_buffers.push_back(std::make_unique<char[]>(listingBufferBytes));
        return m_buffers[depth].get();
    }

    void addFile(int dirFd, const char *name)
    {
        struct stat st;
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            m_total += allocatedBytes(st);
    }

    void classifyAndVisit(int dirFd, const char *name, std::size_t depth)
    {
        struct stat st;
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISREG(st.st_mode))
            m_total += allocatedBytes(st);
        else if (S_ISDIR(st.st_mode))
            enter(dirFd, name, depth);
    }

    void enter(int parentFd, const char *name, std::size_t depth)
    {
        // O_NOFOLLOW: a folder swapped for a link between listing and opening is not followed.
        const int fd = ::openat(parentFd, name, openDirFlags);
        if (fd < 0)
            return;
        // Like du -x: a disk or share mounted below holds none of the bytes measured here,
        // and a slow one would stall the walk.
        if (!(mountIdentityOf(fd) == m_bounds.mount)) {
            ::close(fd);
            return;
        }
        if (onFolder)
            onFolder();
        if (m_queue.someoneIsIdle()) {
            m_queue.give(fd);
            return;
        }
        walk(fd, depth + 1);
        ::close(fd);
    }

    WorkQueue &m_queue;
    const WalkBounds &m_bounds;
    std::vector<std::unique_ptr<char[]>> m_buffers;
    qint64 m_total = 0;
    long m_entries = 0;
};

class ParallelWalk {
public:
    ParallelWalk(const SizeWalkOptions &options, int dirFd)
        : m_options(options),
          m_stop(currentStopFlag()),
          m_bounds{mountIdentityOf(dirFd), m_stop.get()},
          m_queue(std::max(1, options.maxThreads)),
          m_caller(m_queue, m_bounds)
    {
        if (m_options.maxThreads > 1)
            m_caller.onFolder = [this] { startHelpersWhenLarge(); };
    }

    qint64 run(int dirFd)
    {
        m_caller.walk(dirFd, 0);
        m_caller.onFolder = nullptr;
        if (!m_helpers.empty())
            m_caller.serve();
        qint64 total = m_caller.total();
        for (auto &helper : m_helpers) {
            helper.thread.join();
            total += helper.walker->total();
        }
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

} // namespace kavo
