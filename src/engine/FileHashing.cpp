// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileHashing.h"

#include "core/NativePath.h"
#include "engine/SharedIndices.h"
#include "engine/Stop.h"
#include "engine/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace kavo::Engine {

namespace {

// What the second step reads at each end of a file: a file system block, where headers and
// trailers (of archives, videos, installers) differ first.
constexpr qint64 endBytes = 4096;
// Files up to this size are read whole in the second step: one read costs less than two
// reads of their ends now and a whole read later, and the kernel's read-ahead brings in
// about this much after the first block anyway.
constexpr qint64 wholeUpTo = 64 * 1024;
// Large enough that a read costs the disk, not the system call (the kernel's read-ahead
// window), small enough that what was read is still in the processor's cache when it is
// hashed.
constexpr std::size_t blockBytes = 128 * 1024;
constexpr auto reportEvery = std::chrono::milliseconds(100);

// Still the very file the walk saw, unchanged.
bool sameAsGathered(int fd, const GatheredFile &file)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.device && st.st_ino == file.inode
           && st.st_size == file.size && modifiedNs(st) == file.modifiedNs;
}

// O_NONBLOCK: a name swapped for a FIFO since the walk never blocks the search.
UniqueFd openGathered(const GatheredFile &file)
{
    UniqueFd fd(::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.isOpen() && sameAsGathered(fd.fd(), file))
        return fd;
    return {};
}

bool readAt(int fd, char *into, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t got = ::pread(fd, into, std::size_t(length), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        offset += got;
        length -= got;
    }
    return true;
}

struct HashState {
    void operator()(XXH3_state_t *state) const { XXH3_freeState(state); }
};

} // namespace

ProgressMeter::ProgressMeter(std::function<void(const DuplicateProgress &)> callback)
    : m_callback(std::move(callback))
{
}

void ProgressMeter::addFound(qint64 files)
{
    m_found.fetch_add(files, std::memory_order_relaxed);
    report(false);
}

void ProgressMeter::setFound(qint64 files)
{
    m_found.store(files, std::memory_order_relaxed);
    report(false);
}

void ProgressMeter::startStep(DuplicateProgress::Step step)
{
    m_step.store(int(step), std::memory_order_relaxed);
    if (step == DuplicateProgress::Step::done)
        m_bytesPlanned.store(m_bytesRead.load());
    report(true);
}

void ProgressMeter::planMore(qint64 bytes)
{
    m_bytesPlanned.store(m_bytesRead.load() + bytes);
}

void ProgressMeter::addRead(qint64 bytes)
{
    m_bytesRead.fetch_add(bytes, std::memory_order_relaxed);
    report(false);
}

void ProgressMeter::fileRead()
{
    m_filesRead.fetch_add(1, std::memory_order_relaxed);
}

void ProgressMeter::report(bool force)
{
    if (!m_callback)
        return;
    std::unique_lock lock(m_reporting, std::defer_lock);
    if (force)
        lock.lock();
    else if (!lock.try_lock())
        return; // another thread is reporting right now
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastReport < reportEvery)
        return;
    m_lastReport = now;
    DuplicateProgress progress;
    progress.step = DuplicateProgress::Step(m_step.load());
    progress.filesFound = m_found.load();
    progress.filesRead = m_filesRead.load();
    progress.bytesRead = m_bytesRead.load();
    progress.bytesPlanned = std::max(progress.bytesRead, m_bytesPlanned.load());
    m_callback(progress);
}

FileHasher::FileHasher(ProgressMeter &meter, int threads, const std::atomic<bool> *stop,
                       std::function<void(const QString &)> beforeFullRead)
    : m_meter(meter), m_threads(threads), m_stop(stop), m_beforeFullRead(std::move(beforeFullRead))
{
}

std::vector<HashedFile> FileHasher::hashEnds(std::vector<HashedFile> files)
{
    // Until the ends tell, every file may have to be read whole too.
    qint64 planned = 0;
    for (const HashedFile &file : files)
        planned += file.file->size <= wholeUpTo ? file.file->size : 2 * endBytes + file.file->size;
    m_meter.planMore(planned);
    return inParallel(std::move(files), [this](HashedFile &file, char *buffer) { return hashEndsOf(file, buffer); });
}

std::vector<HashedFile> FileHasher::hashContent(std::vector<HashedFile> files)
{
    qint64 planned = 0;
    for (const HashedFile &file : files)
        planned += file.file->size;
    m_meter.planMore(planned);
    return inParallel(std::move(files), [this](HashedFile &file, char *buffer) { return hashContentOf(file, buffer); });
}

std::vector<HashedFile> FileHasher::inParallel(std::vector<HashedFile> files,
                                               const std::function<bool(HashedFile &, char *)> &hashOne)
{
    std::sort(files.begin(), files.end(), [](const HashedFile &a, const HashedFile &b) {
        return std::tie(a.file->device, a.file->inode) < std::tie(b.file->device, b.file->inode);
    });
    std::vector<char> kept(files.size(), 0);
    const std::size_t helpers = std::min<std::size_t>(std::size_t(m_threads - 1), files.size() / 2);
    SharedIndices::share(files.size(), helpers, m_stop, [&](SharedIndices &indices) {
        const std::unique_ptr<char[]> buffer(new char[blockBytes]); // not zeroed: only ever read into
        for (std::size_t i = 0; indices.take(i);) {
            kept[i] = hashOne(files[i], buffer.get()) ? 1 : 0;
            m_meter.fileRead();
        }
    });
    std::vector<HashedFile> hashed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (kept[i])
            hashed.push_back(files[i]);
    }
    return hashed;
}

bool FileHasher::hashEndsOf(HashedFile &hashed, char *buffer)
{
    const GatheredFile &file = *hashed.file;
    const UniqueFd fd = openGathered(file);
    if (!fd.isOpen())
        return false;
    hashed.whole = file.size <= wholeUpTo;
    const qint64 length = hashed.whole ? file.size : 2 * endBytes;
    const bool read = hashed.whole ? readAt(fd.fd(), buffer, file.size, 0)
                                   : readAt(fd.fd(), buffer, endBytes, 0)
                                         && readAt(fd.fd(), buffer + endBytes, endBytes, file.size - endBytes);
    m_meter.addRead(length);
    // A whole read is the file's final word, so it must not have changed meanwhile; the
    // ends of a larger file are checked again when it is read whole.
    if (!read || (hashed.whole && !sameAsGathered(fd.fd(), file)))
        return false;
    hashed.hash = XXH3_128bits(buffer, std::size_t(length));
    return true;
}

bool FileHasher::hashContentOf(HashedFile &hashed, char *buffer)
{
    const GatheredFile &file = *hashed.file;
    const UniqueFd fd = openGathered(file);
    if (!fd.isOpen())
        return false;
    if (m_beforeFullRead)
        m_beforeFullRead(pathFromNative(file.path));
    if (file.size > 4 * qint64(blockBytes))
        ::posix_fadvise(fd.fd(), 0, 0, POSIX_FADV_SEQUENTIAL); // a larger read-ahead window
    const std::unique_ptr<XXH3_state_t, HashState> state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK)
        return false;
    qint64 total = 0;
    for (;;) {
        if (stopRequested(m_stop))
            return false;
        const ssize_t got = ::read(fd.fd(), buffer, blockBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += got;
        m_meter.addRead(got);
        if (total > file.size)
            return false; // grown while read: not the content of the walk's file
        XXH3_128bits_update(state.get(), buffer, std::size_t(got));
    }
    if (total != file.size || !sameAsGathered(fd.fd(), file))
        return false;
    hashed.hash = XXH3_128bits_digest(state.get());
    return true;
}

} // namespace kavo::Engine
