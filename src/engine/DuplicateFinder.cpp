// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DuplicateFinder.h"

#include "core/NativePath.h"
#include "engine/FileGatherer.h"
#include "engine/FileHashing.h"
#include "engine/Stop.h"

#include <algorithm>
#include <tuple>

namespace kavo::Engine {

namespace {

// Runs of equal key in `items`, sorted by it, with at least two members each.
template <typename T, typename Key>
std::vector<std::vector<T>> runsOfTwoOrMore(std::vector<T> items, Key key)
{
    // Equal keys end up side by side; their order inside a run is unspecified, so callers that
    // need one sort again.
    std::sort(items.begin(), items.end(), [&](const T &a, const T &b) { return key(a) < key(b); });
    std::vector<std::vector<T>> runs;
    // `start` jumps to the end of each run: keys 3 3 5 7 7 give the runs 0 to 2 and 3 to 5, end
    // excluded, and the lone 5 is dropped.
    for (std::size_t start = 0, end = 0; start < items.size(); start = end) {
        for (end = start + 1; end < items.size() && key(items[end]) == key(items[start]); ++end) {
        }
        if (end - start >= 2)
            runs.emplace_back(items.begin() + std::ptrdiff_t(start), items.begin() + std::ptrdiff_t(end));
    }
    return runs;
}

// Hard links to one file are one file: the first of its names by path stays.
std::vector<GatheredFile> oneNamePerFile(std::vector<GatheredFile> files)
{
    // std::unique drops neighbours only, so the names of one file must stand together first.
    std::sort(files.begin(), files.end(), [](const GatheredFile &a, const GatheredFile &b) {
        return std::tie(a.device, a.inode, a.path) < std::tie(b.device, b.inode, b.path);
    });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const GatheredFile &a, const GatheredFile &b) {
                                return a.device == b.device && a.inode == b.inode;
                            }),
                files.end());
    return files;
}

// The files below the starting folders; those that cannot be opened go to `unreadable`.
std::vector<GatheredFile> gatherAll(const DuplicateSearch &search, ProgressMeter &meter, const std::atomic<bool> *stop,
                                    QStringList &unreadable)
{
    std::vector<std::string> skipped;
    for (const QString &folder : search.skippedFolders)
        skipped.push_back(nativePath(folder).toStdString());
    // A minimum size of 0 or less becomes 1, which leaves empty files out; a thread count below 1
    // becomes 1.
    GatherOptions options{std::max<qint64>(1, search.minSize), search.skipHidden, folderIdentities(skipped), stop,
                          [&meter](qint64 more) { meter.addFound(more); }, std::max(1, search.threads)};
    std::vector<GatheredFile> files;
    for (const QString &folder : search.folders) {
        if (!gatherFiles(nativePath(folder).toStdString(), options, files))
            unreadable.append(folder);
    }
    // Starting folders may overlap: a file reached through two of them has the same device and
    // inode and is merged here.
    return oneNamePerFile(std::move(files));
}

// Files that share their size with another, as hashing candidates.
std::vector<HashedFile> sameSizeCandidates(const std::vector<GatheredFile> &files)
{
    std::vector<HashedFile> candidates;
    // Only pointers are sorted, not the records. They point into `files`, and so do the
    // candidates, so that vector must outlive them and stay unchanged.
    std::vector<const GatheredFile *> pointers;
    pointers.reserve(files.size());
    for (const GatheredFile &file : files)
        pointers.push_back(&file);
    for (const auto &run : runsOfTwoOrMore(std::move(pointers), [](const GatheredFile *file) { return file->size; })) {
        for (const GatheredFile *file : run)
            candidates.push_back({file});
    }
    return candidates;
}

// The size is part of the key, so files of different size never share a group and groupOf may take
// the size from the first member.
auto hashKey(const HashedFile &file)
{
    return std::make_tuple(file.file->size, file.hash.high64, file.hash.low64);
}

DuplicateGroup groupOf(const std::vector<HashedFile> &run)
{
    DuplicateGroup group{run.front().file->size, {}};
    for (const HashedFile &member : run) {
        // Nanoseconds are cut to milliseconds, so times within the same millisecond compare equal
        // below and the path decides.
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(member.file->modifiedNs / 1000000);
        group.copies.append({pathFromNative(member.file->path), modified});
    }
    std::sort(group.copies.begin(), group.copies.end(), [](const DuplicateCopy &a, const DuplicateCopy &b) {
        return std::tie(a.modified, a.path) < std::tie(b.modified, b.path);
    });
    return group;
}

void sortByWaste(QList<DuplicateGroup> &groups)
{
    // Reading the first copy needs a group that is not empty, which runs of two or more ensure.
    std::sort(groups.begin(), groups.end(), [](const DuplicateGroup &a, const DuplicateGroup &b) {
        if (a.wasted() != b.wasted())
            return a.wasted() > b.wasted();
        if (a.size != b.size)
            return a.size > b.size;
        return a.copies.front().path < b.copies.front().path;
    });
}

} // namespace

double DuplicateProgress::fraction() const
{
    switch (step) {
    case Step::walking: return 0;
    case Step::done: return 1;
    default: break;
    }
    // With no plan yet, the walk's tenth stands and a division by zero is avoided. Later, 25 of
    // 100 planned bytes give 0.1 + 0.9 × 0.25 = 0.325.
    if (bytesPlanned <= 0)
        return 0.1;
    return 0.1 + 0.9 * std::clamp(double(bytesRead) / double(bytesPlanned), 0.0, 1.0);
}

DuplicateResult findDuplicates(const DuplicateSearch &search)
{
    const StopFlag flag = currentStopFlag(); // kept alive for the reading threads
    const std::atomic<bool> *stop = flag.get();
    ProgressMeter meter(search.progress);
    QStringList unreadable;
    const std::vector<GatheredFile> files = gatherAll(search, meter, stop, unreadable);
    // The walk counted every name it gathered; this sets the count after hard links were merged.
    meter.setFound(qint64(files.size()));

    FileHasher hasher(meter, std::max(1, search.threads), stop, search.beforeFullRead);
    meter.startStep(DuplicateProgress::Step::comparingEnds);
    std::vector<HashedFile> ends = hasher.hashEnds(sameSizeCandidates(files));
    QList<DuplicateGroup> groups;
    std::vector<HashedFile> unsettled;
    for (auto &run : runsOfTwoOrMore(std::move(ends), hashKey)) {
        // Members of a run have equal size, and the size decides whether the first pass read them
        // whole, so the first member speaks for the run.
        if (run.front().whole)
            groups.append(groupOf(run)); // read whole already: the ends were everything
        else
            unsettled.insert(unsettled.end(), run.begin(), run.end());
    }

    meter.startStep(DuplicateProgress::Step::comparingContent);
    for (const auto &run : runsOfTwoOrMore(hasher.hashContent(std::move(unsettled)), hashKey))
        groups.append(groupOf(run));
    // Groups found before the stop are dropped, and so is the list of unreadable folders.
    if (stopRequested(stop))
        return {{}, true};
    sortByWaste(groups);
    meter.startStep(DuplicateProgress::Step::done);
    return {groups, false, unreadable};
}

} // namespace kavo::Engine
