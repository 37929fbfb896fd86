// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the size Kavo measures for each path given, one byte count per line.
//   kavo-size [--threads N] PATH...
// With --threads the folder is walked with at most N threads instead of the engine's
// default, so the benchmarks can compare counts.
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/SizeWalker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

long long walkWithThreads(const char *path, int threads)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    kavo::SizeWalkOptions options;
    options.maxThreads = threads;
    const long long bytes = kavo::walkAllocatedBytes(fd, options);
    ::close(fd);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    int threads = 0;
    if (argc > 2 && std::strcmp(argv[1], "--threads") == 0) {
        threads = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc || (first == 3 && threads < 1)) {
        std::fputs("usage: kavo-size [--threads N] PATH...\n", stderr);
        return 2;
    }
    for (int i = first; i < argc; ++i) {
        const long long bytes = threads > 0 ? walkWithThreads(argv[i], threads)
                                            : kavo::Engine::size(kavo::pathFromNative(argv[i]));
        std::printf("%lld\n", bytes);
    }
    return 0;
}
