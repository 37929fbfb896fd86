// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the space scan on the home folder of the environment ($HOME) and prints what it
// found, one item per line, tab-separated: "map" or "leftover", bytes, place, name, path.
// Map lines come first; each list keeps its own order.
#include "space/SpaceScan.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const kavo::Engine::SpaceScanResult result = kavo::Engine::spaceScan();
    QTextStream out(stdout);
    const auto print = [&out](const char *kind, const QList<kavo::SpaceItem> &items) {
        for (const kavo::SpaceItem &item : items)
            out << kind << '\t' << item.size << '\t' << item.place << '\t' << item.name << '\t' << item.url << '\n';
    };
    print("map", result.map);
    print("leftover", result.leftovers);
    return 0;
}
