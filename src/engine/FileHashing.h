// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/DuplicateFinder.h"
#include "engine/FileGatherer.h"

#include <xxhash.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

// The reading half of the duplicate search (engine/DuplicateFinder.h): hashing files that
// share their size, on a few threads, with progress.
namespace kavo::Engine {

struct HashedFile {
    const GatheredFile *file = nullptr;
    XXH128_hash_t hash{0, 0};
    bool whole = false; // the hash covers the whole file
};

// The search's progress, fed from every reading thread and handed on at most ten times a
// second, one call at a time.
class ProgressMeter {
public:
    explicit ProgressMeter(std::function<void(const DuplicateProgress &)> callback);

    void addFound(qint64 files);
    // Hard links counted once.
    void setFound(qint64 files);
    // Reports the step at once.
    void startStep(DuplicateProgress::Step step);
    // The reads to come: `bytes` more than what was read so far.
    void planMore(qint64 bytes);
    void addRead(qint64 bytes);
    void fileRead();

private:
    void report(bool force);

    std::function<void(const DuplicateProgress &)> m_callback;
    std::atomic<int> m_step{int(DuplicateProgress::Step::walking)};
    std::atomic<qint64> m_found{0};
    std::atomic<qint64> m_filesRead{0};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytesPlanned{0};
    std::mutex m_reporting;
    std::chrono::steady_clock::time_point m_lastReport{};
};

class FileHasher {
public:
    FileHasher(ProgressMeter &meter, int threads, const std::atomic<bool> *stop,
               std::function<void(const QString &)> beforeFullRead);

    // The files whose first and last 4 KiB could be read, with their hash; a file that small
    // is read whole and marked so.
    std::vector<HashedFile> hashEnds(std::vector<HashedFile> files);
    // The files that could be read whole and did not change meanwhile, with their hash.
    std::vector<HashedFile> hashContent(std::vector<HashedFile> files);

private:
    // Runs `hashOne(file, buffer)` over the files on the threads, in the order of their
    // inodes (roughly their order on the disk); keeps those for which it returned true.
    std::vector<HashedFile> inParallel(std::vector<HashedFile> files,
                                       const std::function<bool(HashedFile &, char *)> &hashOne);
    bool hashEndsOf(HashedFile &file, char *buffer);
    bool hashContentOf(HashedFile &file, char *buffer);

    ProgressMeter &m_meter;
    int m_threads;
    const std::atomic<bool> *m_stop;
    std::function<void(const QString &)> m_beforeFullRead;
};

} // namespace kavo::Engine
