// SPDX-License-Identifier: GPL-3.0-or-later
// Walks a folder once and ranks what fills it, as the space map's drill-down does.
#include "cli/Map.h"

#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/NamedFolder.h"
#include "cli/Table.h"
#include "cli/Terminal.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "space/KeptSizes.h"
#include "space/MapLevelReader.h"

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

QString measuringLine(const QString &path)
{
    return kavo::tr(u"Mengukur %1"_s, u"Measuring %1"_s).arg(readablePath(path)).left(78);
}

struct Reading {
    KeptSizes &kept;
    int depth;
    Progress &progress;
    QString root; // the ranked folder: below it no link is followed
};

// The entries of `folder`, which stands at `level` (1 for the ranked folder's own entries),
// with its folders opened while the depth allows. Sizes come from the kept trees; a folder
// they lack is walked here, and kept for the level below it.
QList<RankedEntry> rankEntries(const Reading &reading, const QString &folder, int level, int &more)
{
    const auto showWalk = [&](double, const QString &name) {
        reading.progress.show(measuringLine(folder + u'/' + name));
    };
    Engine::MapLevelRead read = Engine::readMapLevel(folder, reading.kept, showWalk, reading.root);
    for (KeptTree &measured : read.measured)
        reading.kept.keep(std::move(measured), false);
    QList<MapEntry> &entries = read.level.entries;
    more = 0;
    if (level > 1 && entries.size() > deepEntriesShown) {
        more = int(entries.size()) - deepEntriesShown;
        entries.resize(deepEntriesShown);
    }
    QList<RankedEntry> ranked;
    for (const MapEntry &entry : entries) {
        RankedEntry node{entry};
        if (entry.opens() && level < reading.depth && !interrupted()) {
            node.opened = true;
            node.entries = rankEntries(reading, entry.path, level + 1, node.more);
        }
        ranked.append(std::move(node));
    }
    return ranked;
}

// The one walk of the folder a person named, its line on the terminal meanwhile.
Engine::Measured walkNamed(const QString &folder, const SizeTreeLimits &limits, Progress &progress)
{
    progress.show(measuringLine(folder));
    return Engine::measure(folder, limits, Engine::Start::namedFolder);
}

// Nullopt when Ctrl+C cut it short.
std::optional<SpaceRanking> rank(const QString &folder, int depth)
{
    Progress progress;
    // Every level that will be opened keeps its folders, so the levels below are read
    // from this one walk.
    const SizeTreeLimits limits{.keepDepth = depth};
    const Engine::Measured measured = walkNamed(folder, limits, progress);
    if (interrupted())
        return std::nullopt;
    KeptSizes kept;
    if (measured.folder)
        kept.keep({folder, std::make_shared<const SizeTree>(SizeTree::pack(*measured.folder, limits))}, true);
    SpaceRanking ranking{folder, measured.bytes, depth};
    int more = 0; // the folder's own entries are all shown
    ranking.entries = rankEntries({kept, depth, progress, folder}, folder, 1, more);
    if (interrupted())
        return std::nullopt;
    return ranking;
}

// The largest files of one walk; nullopt when Ctrl+C cut it short.
std::optional<LargestFilesBelow> largestFiles(const QString &folder, int count)
{
    Progress progress;
    const Engine::Measured measured = walkNamed(folder, {.filesPerFolder = 0, .largestFiles = count}, progress);
    if (interrupted())
        return std::nullopt;
    LargestFilesBelow largest{folder};
    if (measured.folder)
        largest.files = Engine::fileEntries(measured.folder->largestBelow, folder);
    return largest;
}

// Prints what was found as JSON or as text; nothing when Ctrl+C cut it short.
template <typename Found>
int print(const std::optional<Found> &found, const Options &options, QJsonObject (*json)(const Found &),
          QString (*text)(const Found &))
{
    if (!found)
        return exitInterrupted;
    if (options.json)
        printJson(json(*found));
    else
        Terminal::out(text(*found));
    return exitDone;
}

} // namespace

int runMap(const Options &options)
{
    const QString folder = absoluteFolder(options.path);
    if (const QString why = whyNotOpenable(folder); !why.isEmpty()) {
        Terminal::err(why);
        return exitFailed;
    }
    if (options.largest > 0)
        return print(largestFiles(folder, options.largest), options, largestJson, largestText);
    return print(rank(folder, options.depth), options, rankingJson, rankingText);
}

} // namespace kavo::cli
