// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the synthetic tree that the benchmarks time the tools on: about ten files per
// folder, 50,000 folders unless told otherwise, mostly around seven levels deep, with what real home
// folders hold: many tiny and empty files, hidden entries, links to folders (one of them
// back to the top), hard links and sparse files. The same seed gives the same tree.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int targetFolders = 50'000;
constexpr int filesPerFolderMax = 20; // 0..20, about 10 on average

std::mt19937_64 rng(20261216);

int uniform(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

std::string entryName(const char *stem, int index)
{
    std::string name = uniform(0, 9) == 0 ? "." : ""; // one in ten is hidden
    return name + stem + std::to_string(index);
}

void writeFile(const std::string &path, std::size_t bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    static const std::string filler(256 * 1024, 'k');
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t chunk = std::min(left, filler.size());
        if (::write(fd, filler.data(), chunk) < 0)
            std::exit(1);
        left -= chunk;
    }
    ::close(fd);
}

std::size_t fileSize()
{
    const int roll = uniform(0, 999);
    if (roll < 400)
        return 0;                  // empty
    if (roll < 850)
        return uniform(1, 300);    // tiny
    if (roll < 995)
        return uniform(1, 32'768); // small
    return uniform(32'768, 1'000'000);
}

void makeSparse(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, 200LL * 1024 * 1024) != 0 || ::pwrite(fd, "x", 1, 100LL * 1024 * 1024) != 1)
        std::exit(1);
    ::close(fd);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: kavo-make-tree DIR [FOLDERS]\n", stderr);
        return 2;
    }
    if (argc == 3)
        targetFolders = std::atoi(argv[2]);
    const std::string root = argv[1];
    if (::mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }

    // Breadth first, so the tree fills out to the wanted depth before it runs out of folders.
    std::vector<std::pair<std::string, int>> queue{{root, 0}};
    std::vector<std::string> folders;
    std::vector<std::string> files;
    int made = 1;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const auto [dir, depth] = queue[next];
        folders.push_back(dir);
        const int children = depth < 7 ? uniform(3, 6) : (uniform(0, 3) == 0 ? 1 : 0);
        for (int i = 0; i < children && made < targetFolders; ++i, ++made) {
            const std::string child = dir + "/" + entryName("d", i);
            ::mkdir(child.c_str(), 0755);
            queue.emplace_back(child, depth + 1);
        }
    }
    for (const std::string &dir : folders) {
        const int count = uniform(0, filesPerFolderMax);
        for (int i = 0; i < count; ++i) {
            files.push_back(dir + "/" + entryName("f", i));
            writeFile(files.back(), fileSize());
        }
    }

    int links = 0;
    for (std::size_t i = 0; i < folders.size(); i += 97, ++links) {
        const std::string &target = folders[uniform(0, int(folders.size()) - 1)];
        ::symlink(target.c_str(), (folders[i] + "/link" + std::to_string(i)).c_str());
    }
    ::symlink(root.c_str(), (folders.back() + "/back-to-top").c_str());
    int hardLinks = 0;
    for (std::size_t i = 0; i < files.size(); i += 211, ++hardLinks)
        ::link(files[i].c_str(), (files[i] + ".hard").c_str());
    for (int i = 0; i < 20; ++i)
        makeSparse(folders[uniform(0, int(folders.size()) - 1)] + "/sparse" + std::to_string(i) + ".img");

    std::printf("%zu folders, %zu files, %d hard links, %d links to folders, 20 sparse files\n",
                folders.size(), files.size() + hardLinks + 20, hardLinks, links + 1);
    return 0;
}
