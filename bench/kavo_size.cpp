// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the size Kavo measures for each path given, one byte count per line.
#include "engine/Engine.h"

#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: kavo-size PATH...\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("%lld\n", static_cast<long long>(kavo::Engine::size(QFile::decodeName(argv[i]))));
    return 0;
}
