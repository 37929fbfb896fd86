// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking as one JSON document: sizes in bytes, paths absolute, opened folders nested.
#include "cli/Map.h"

#include "cli/Json.h"
#include "core/NativePath.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Builds the documents for both forms of `kavo map`. rankingJson hands the top entries to
// entryJson, which calls itself for the entries of each opened folder, so the nesting follows the
// levels that were opened; largestJson gives a flat list. The kind names are fixed words that do
// not change with the language, unlike the labels in the text output.
QString kindName(MapEntryKind kind)
{
    switch (kind) {
    case MapEntryKind::folder: return u"folder"_s;
    case MapEntryKind::file: return u"file"_s;
    case MapEntryKind::link: return u"link"_s;
    case MapEntryKind::mountPoint: return u"mountPoint"_s;
    case MapEntryKind::unreadable: return u"unreadable"_s;
    case MapEntryKind::other: return u"other"_s;
    }
    // Reached only by a value outside the enum; without a default case a compiler can warn when a
    // new kind is not handled above.
    return u"other"_s;
}

QJsonObject entryJson(const RankedEntry &ranked)
{
    const MapEntry &entry = ranked.entry;
    // The name is for reading only; the exact bytes of an odd name are found through "path".
    QJsonObject object{{u"name"_s, displayPath(entry.name())},
                       {u"size"_s, entry.size},
                       {u"kind"_s, kindName(entry.kind)}};
    putPath(object, u"path"_s, entry.path);
    if (entry.kind == MapEntryKind::link)
        putPath(object, u"linkTarget"_s, entry.linkTarget);
    // An opened folder with nothing in it still gets an empty "entries"; a missing key means it
    // was not opened.
    if (ranked.opened)
        object.insert(u"entries"_s, arrayOf(ranked.entries, entryJson));
    // With 14 entries in a nested folder and 10 shown, this is 4.
    if (ranked.more > 0)
        object.insert(u"more"_s, ranked.more);
    return object;
}

} // namespace

QJsonObject rankingJson(const SpaceRanking &ranking)
{
    QJsonObject object{{u"size"_s, ranking.size},
                       {u"depth"_s, ranking.depth},
                       {u"entries"_s, arrayOf(ranking.entries, entryJson)}};
    putPath(object, u"path"_s, ranking.path);
    return object;
}

QJsonObject largestJson(const LargestFilesBelow &largest)
{
    const auto fileJson = [](const MapEntry &file) {
        QJsonObject object{{u"size"_s, file.size}};
        putPath(object, u"path"_s, file.path);
        return object;
    };
    QJsonObject object{{u"largest"_s, arrayOf(largest.files, fileJson)}};
    putPath(object, u"path"_s, largest.path);
    return object;
}

} // namespace kavo::cli
