// SPDX-License-Identifier: GPL-3.0-or-later
// The space map's way down on the home folder of the environment ($HOME): runs the space
// scan, then opens every level the scan kept (largest first, at most KAVO_BENCH_LEVELS of
// them, 200 by default) the way the map does, and prints how long the scan took, how
// large the kept tree is, and how long opening a kept level takes.
#include "space/MapLevelReader.h"
#include "space/SpaceScan.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace kavo;

namespace {

struct Level {
    QString folder;
    qint64 bytes;
};

void collectLevels(const SizeTree &tree, SizeTree::Index node, const QString &path, QList<Level> &levels)
{
    if (!tree.foldersKept(node))
        return;
    levels.append({path, tree.bytes(node)});
    for (SizeTree::Index i = 0; i < tree.folderCount(node); ++i) {
        const SizeTree::Index child = tree.folder(node, i);
        const std::string_view name = tree.name(child);
        collectLevels(tree, child, path + u'/' + QString::fromUtf8(name.data(), qsizetype(name.size())), levels);
    }
}

double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(qsizetype(fraction * double(values.size() - 1)));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    Engine::SpaceScanResult scan = Engine::spaceScan();
    const double scanSeconds = double(clock.nsecsElapsed()) / 1e9;

    KeptSizes kept;
    QList<Level> levels;
    for (KeptTree &tree : scan.kept) {
        collectLevels(*tree.tree, SizeTree::rootIndex, tree.folder, levels);
        kept.keep(std::move(tree), true);
    }
    std::stable_sort(levels.begin(), levels.end(), [](const Level &a, const Level &b) { return a.bytes > b.bytes; });
    levels = levels.mid(0, qEnvironmentVariableIntValue("KAVO_BENCH_LEVELS") > 0 ? qEnvironmentVariableIntValue("KAVO_BENCH_LEVELS") : 200);

    QList<double> millis;
    qsizetype walked = 0;
    qsizetype mostEntries = 0;
    for (const Level &level : std::as_const(levels)) {
        clock.restart();
        const Engine::MapLevelRead read = Engine::readMapLevel(level.folder, kept);
        millis.append(double(clock.nsecsElapsed()) / 1e6);
        walked += qsizetype(read.measured.size());
        mostEntries = std::max(mostEntries, read.level.entries.size());
    }
    std::printf("scan            %.3f s, %lld map items\n", scanSeconds, qlonglong(scan.map.size()));
    std::printf("kept tree       %d nodes, %.2f MiB\n", kept.nodeCount(), double(kept.memoryBytes()) / (1024.0 * 1024.0));
    std::printf("levels opened   %lld (largest has %lld entries), %lld folders walked again\n", qlonglong(levels.size()),
                qlonglong(mostEntries), qlonglong(walked));
    std::printf("open a level    median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms\n", percentile(millis, 0.5),
                percentile(millis, 0.95), percentile(millis, 1.0));
    return walked == 0 ? 0 : 1;
}
