// SPDX-License-Identifier: GPL-3.0-or-later
// The report as one JSON document: sizes in bytes, paths absolute.
#include "cli/Report.h"

#include "cli/Json.h"
#include "core/NativePath.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Turns the findings into one JSON object: reportJson hands each list to arrayOf with the
// converter for its kind of item, and writes the disk, trash and restart figures as nested objects
// directly. Sizes stay plain numbers, unlike the formatted text of the other report. The
// converters share no state, so their order does not matter.
QJsonObject cacheJson(const CacheFinding &cache)
{
    QJsonArray places, placesHex;
    bool undecodable = false;
    for (const QString &place : cache.places) {
        places.append(displayPath(place));
        // The hex of the path's own bytes sits at the same index as its readable form in places.
        placesHex.append(QString::fromLatin1(nativePath(place).toHex()));
        undecodable |= hasInvalidBytes(place);
    }
    QJsonObject object{{u"id"_s, cache.target.id},
                       {u"name"_s, cache.target.name},
                       {u"bytes"_s, cache.bytes},
                       {u"places"_s, places},
                       {u"skipped"_s, cache.blocker.has_value()}};
    // One undecodable place brings in the hex of all of them, decodable ones included, so the
    // indexes still match.
    if (undecodable)
        object.insert(u"placesHex"_s, placesHex);
    return object;
}

QJsonObject leftoverJson(const LeftoverFinding &leftover)
{
    // lastUsed is written in UTC, so its day can differ from the local date in the text report.
    QJsonObject object{{u"bytes"_s, leftover.item.size},
                       {u"place"_s, leftover.item.place},
                       {u"name"_s, displayPath(leftover.item.name)},
                       {u"lastUsed"_s, leftover.lastUsed.toUTC().toString(Qt::ISODate)},
                       {u"why"_s, leftoverReason(leftover)}};
    putPath(object, u"path"_s, leftover.item.url);
    return object;
}

QJsonObject mapJson(const SpaceItem &item)
{
    QJsonObject object{{u"bytes"_s, item.size}, {u"place"_s, item.place}, {u"name"_s, displayPath(item.name)}};
    putPath(object, u"path"_s, item.url);
    return object;
}

QJsonObject fileJson(const FileItem &item)
{
    QJsonObject object{{u"bytes"_s, item.size}};
    putPath(object, u"path"_s, item.url);
    return object;
}

QJsonObject applicationJson(const FileItem &app)
{
    // Extends fileJson, so an application has the same bytes and path keys as a download.
    QJsonObject object = fileJson(app);
    object.insert(u"name"_s, applicationName(app));
    return object;
}

QJsonObject appDataJson(const AdvItem &item)
{
    // An item without a size is written as 0 bytes, where the text report shows a dash.
    return {{u"id"_s, item.id}, {u"title"_s, item.title}, {u"bytes"_s, item.size.value_or(0)}};
}

} // namespace

QJsonObject reportJson(const Findings &found)
{
    return {
        {u"disk"_s, QJsonObject{{u"free"_s, found.free}, {u"capacity"_s, found.capacity}}},
        {u"caches"_s, arrayOf(found.caches, cacheJson)},
        {u"leftovers"_s, arrayOf(found.leftovers, leftoverJson)},
        {u"map"_s, arrayOf(found.map, mapJson)},
        {u"downloads"_s, arrayOf(found.downloads, fileJson)},
        {u"trash"_s, QJsonObject{{u"bytes"_s, found.trash}}},
        {u"applications"_s, arrayOf(found.applications, applicationJson)},
        {u"appData"_s, arrayOf(found.appData, appDataJson)},
        {u"restart"_s,
         QJsonObject{{u"suggested"_s, found.restartSuggested},
                     {u"swapBytes"_s, found.swapBytes},
                     {u"uptimeSeconds"_s, qint64(found.uptimeSeconds)}}},
    };
}

} // namespace kavo::cli
