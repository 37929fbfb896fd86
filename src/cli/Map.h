// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "core/MapLevel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace kavo::cli {

// Below the folder's own entries, each opened folder shows only its largest ones: a
// ranking a few levels deep would otherwise run to thousands of lines.
constexpr int deepEntriesShown = 10;

// An entry of the ranking; a folder above the last level shown carries its own entries.
struct RankedEntry {
    MapEntry entry;
    bool opened = false;
    QList<RankedEntry> entries = {}; // largest first
    int more = 0;                    // entries left out after the largest
};

// What `kavo map` shows: the space map's drill-down of one folder, `depth` levels deep.
struct SpaceRanking {
    QString path;
    qint64 size = 0;
    int depth = 1;
    QList<RankedEntry> entries = {};
};

// What `kavo map --largest N` shows: the largest files anywhere below one folder.
struct LargestFilesBelow {
    QString path;
    QList<MapEntry> files = {}; // largest first, allocated bytes
};

// `kavo map`: one walk of the folder, then its entries and those of its folders down to
// the depth, all sized from that walk; or, with --largest, the largest files that walk
// met. Read-only. Gives the exit code.
int runMap(const Options &options);

QJsonObject rankingJson(const SpaceRanking &ranking);
// The ranking for a person: a name column indented by level, a bar, the size.
QString rankingText(const SpaceRanking &ranking);

QJsonObject largestJson(const LargestFilesBelow &largest);
// The largest files for a person: their paths and sizes in a table.
QString largestText(const LargestFilesBelow &largest);

} // namespace kavo::cli
