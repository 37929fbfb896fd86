// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kavo {

// A regular file as the walk saw it. The path keeps the name's exact bytes.
struct GatheredFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
};

// A file's modification time in nanoseconds since the epoch.
inline qint64 modifiedNs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity &) const = default;
};

struct GatherOptions {
    qint64 minSize = 1;                   // smaller files, and empty ones, are not gathered
    bool skipHidden = false;              // entries whose name starts with "."
    std::vector<FolderIdentity> skipped;  // folders never entered
    const std::atomic<bool> *stop = nullptr;
    // How many more files were gathered, every few hundred entries, from any walking thread.
    std::function<void(qint64 more)> gathered = {};
    int threads = 1;
};

// Appends every regular file of at least `minSize` bytes below the folder `root` (taken as
// named: a link there is followed, none below it) to `files`, its folders shared among up
// to `threads` threads. Links, devices, pipes and
// sockets are skipped, and so are folders on another file system than `root` and folders
// that cannot be opened. Any depth, without recursion: the deepest 32 levels keep their
// descriptor, and a level above them is reopened through ".." and accepted only when its
// device and inode are the ones it had. False when `root` is no folder that can be opened.
bool gatherFiles(const std::string &root, const GatherOptions &options, std::vector<GatheredFile> &files);

// The identity of the folder at `path` (a link there is not followed); nothing when there is
// no such folder.
std::vector<FolderIdentity> folderIdentities(const std::vector<std::string> &paths);

} // namespace kavo
