// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the tree that bench/compare-dupes.sh times the duplicate finders on: about 4,000
// files in 60 folders, about 550 MB, made to defeat shortcuts. True copies of originals
// (one to three more each, in other folders); near twins that differ from an original in
// one byte only (the first, the last, or one in the middle); crowds of files of one size
// with different content, half of the crowds also sharing their first and last 4 KiB, as
// files of one format do; small files, some of them copies; empty files. The same seed
// gives the same tree.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::mt19937_64 rng(20261216);
std::string root;
int written = 0;

int uniform(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

std::vector<char> randomBytes(std::size_t size)
{
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t word = rng();
        for (std::size_t j = 0; j < 8 && i + j < size; ++j)
            bytes[i + j] = char(word >> (8 * j));
    }
    return bytes;
}

// Sizes spread evenly over orders of magnitude, from 1 KiB to 1 MiB.
std::size_t spreadSize()
{
    return std::size_t(1024.0 * std::pow(2.0, std::uniform_real_distribution<double>(0, 10)(rng)));
}

std::string folder()
{
    static const char *tops[] = {"Pictures", "Videos", "Downloads", "Documents", "Music", "Backup/2023", "Backup/2024",
                                 "Projects/site/assets", "Desktop", "Camera/DCIM"};
    const std::string path = root + "/" + tops[uniform(0, 9)] + "/set" + std::to_string(uniform(0, 5));
    for (std::size_t at = 0; at != std::string::npos;) {
        at = path.find('/', at + 1);
        ::mkdir(path.substr(0, at).c_str(), 0755);
    }
    return path;
}

void write(const std::vector<char> &bytes)
{
    const std::string path = folder() + "/file" + std::to_string(written++) + ".bin";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

void originalsWithCopiesAndTwins(int originals)
{
    for (int i = 0; i < originals; ++i) {
        const std::vector<char> original = randomBytes(spreadSize());
        write(original);
        if (i % 3 == 0) {
            for (int copies = uniform(1, 3); copies > 0; --copies)
                write(original);
        } else if (i % 3 == 1) {
            std::vector<char> twin = original;
            const std::size_t where[] = {0, twin.size() - 1, twin.size() / 2};
            twin[where[uniform(0, 2)]] ^= 1;
            write(twin);
        }
    }
}

void crowds(int count, int members)
{
    for (int crowd = 0; crowd < count; ++crowd) {
        const std::size_t size = std::size_t(uniform(16, 256)) * 1024;
        const std::vector<char> ends = randomBytes(8192);
        for (int i = 0; i < members; ++i) {
            std::vector<char> bytes = randomBytes(size);
            if (crowd % 2 == 0) { // one format: the same header and trailer
                std::copy(ends.begin(), ends.begin() + 4096, bytes.begin());
                std::copy(ends.begin() + 4096, ends.end(), bytes.end() - 4096);
            }
            write(bytes);
        }
    }
}

void smallAndEmpty(int small, int empty)
{
    for (int i = 0; i < small; ++i) {
        const std::vector<char> bytes = randomBytes(std::size_t(uniform(1, 8000)));
        write(bytes);
        if (i % 4 == 0)
            write(bytes);
    }
    for (int i = 0; i < empty; ++i)
        write({});
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    root = argv[1];
    ::mkdir(root.c_str(), 0755);
    originalsWithCopiesAndTwins(1200);
    crowds(20, 60);
    smallAndEmpty(250, 50);
    std::printf("%d files\n", written);
    return 0;
}
