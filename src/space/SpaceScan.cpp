// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/SpaceScan.h"

#include "cache/CacheCatalogue.h"
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Places.h"
#include "engine/platform/Platform.h"
#include "space/HomeTree.h"
#include "space/FolderClaims.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

constexpr qint64 recentSeconds = qint64(recentDays * 86'400);

struct Entry {
    QString path;
    QString area;  // the data area it lies in, written with "~"; empty outside the areas
    QString place; // the folder it lies in, written with "~"
};

// What the scan asks of the platform's table, read once per scan.
struct Areas {
    QStringList folders; // the data areas that exist as folders here, in the table's order
    QHash<QString, DotOwner> dotOwners;

    static Areas ofPlatform()
    {
        const PlaceTable table = Platform::current().placeTable();
        return {placeFolders(table.dataAreas, table), homeFolderOwners(table)};
    }
};

// A folder as people write it: "~" for the home folder and what lies in it.
QString tilde(const QString &folder, const QString &home)
{
    if (folder == home)
        return u"~"_s;
    return folder.startsWith(home + u'/') ? u'~' + folder.mid(home.size()) : folder;
}

// The home entries. A folder that holds a data area is not one entry: the areas are shown
// entry by entry, so a user sees the folder of each program and not one block of all of
// them, and the rest of such a folder (~/.local/bin, ~/.local/lib beside ~/.local/share) is
// shown entry by entry too, so that every byte of the home is in one entry.
QList<Entry> homeEntries(const QString &home, const QStringList &areas)
{
    const auto isArea = [&areas](const QString &path) {
        return std::any_of(areas.begin(), areas.end(), [&](const QString &area) { return QDir::cleanPath(area) == path; });
    };
    QList<Entry> entries;
    QStringList folders{home};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        for (const FolderEntry &entry : listFolder(folder)) {
            const QString &path = entry.path;
            const bool holdsArea = std::any_of(areas.begin(), areas.end(), [&](const QString &area) {
                return within(area, path);
            });
            if (!holdsArea)
                entries.append({path, {}, tilde(folder, home)});
            else if (entry.kind == ItemKind::folder && !isArea(path))
                folders.append(path);
        }
    }
    return entries;
}

// Every entry of each data area, hidden ones too: each byte of the home is in one entry.
QList<Entry> areaEntries(const QString &home, const QStringList &areas)
{
    QList<Entry> entries;
    for (const QString &folder : areas) {
        for (const FolderEntry &entry : listFolder(folder))
            entries.append({entry.path, tilde(folder, home), tilde(folder, home)});
    }
    return entries;
}

void explain(SpaceItem &leftover, const QDateTime &changed, const QDateTime &now)
{
    const QString name = leftover.name.startsWith(u'.') ? leftover.name.mid(1) : leftover.name;
    const QString days = QString::number(changed.secsTo(now) / 86'400);
    leftover.reasonIndonesian =
        u"Tidak ada program terpasang bernama %1; terakhir diubah %2 hari lalu"_s.arg(name, days);
    leftover.reasonEnglish = u"No installed program is called %1; last changed %2 days ago"_s.arg(name, days);
}

// Still a leftover: nothing installed owns it and nothing in it changed lately. `changed`
// receives when it last did.
bool unownedAndUntouched(const SpaceItem &candidate, const FolderClaims &claims, const QDateTime &cutOff,
                         QDateTime *changed = nullptr)
{
    if (claims.claimed(fileName(candidate.url)))
        return false;
    const QDateTime touched = lastTouched(candidate.url, cutOff);
    if (changed)
        *changed = touched;
    return touched < cutOff;
}

QList<SpaceItem> leftoversAmong(const QList<SpaceItem> &candidates, const QDateTime &now)
{
    const FolderClaims claims;
    const QDateTime cutOff = now.addSecs(-recentSeconds);
    QList<SpaceItem> leftovers;
    for (const SpaceItem &candidate : candidates) {
        QDateTime changed;
        if (candidate.size >= leftoverMin && unownedAndUntouched(candidate, claims, cutOff, &changed)) {
            leftovers.append(candidate);
            explain(leftovers.last(), changed, now);
        }
    }
    return leftovers;
}

// The folders the cache targets name, from their places alone: Codex's old releases are
// left out, since telling them needs the running processes.
QStringList cacheFolders()
{
    QStringList folders;
    for (const CacheTarget &target : quickTargets()) {
        if (target.codexReleases)
            continue;
        for (const QString &place : target.paths) {
            for (const QString &folder : placePaths(place, target.skipped))
                folders.append(QDir::cleanPath(folder));
        }
    }
    return folders;
}

void largestFirst(QList<SpaceItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const SpaceItem &a, const SpaceItem &b) { return a.size > b.size; });
}

} // namespace

SpaceScanResult spaceScan(const SpaceProgress &progress, const QDateTime &now)
{
    const QString home = url(u"~"_s);
    const Areas areas = Areas::ofPlatform();
    const QList<Entry> entries = homeEntries(home, areas.folders) + areaEntries(home, areas.folders);
    const double total = entries.size() < 2 ? 1.0 : double(entries.size());

    SpaceScanResult result;
    QList<SpaceItem> candidates;
    SizeTreeLimits limits{.largestFiles = largestFilesKept};
    HomeTree tree(home, areas.folders, limits);
    int done = 0;
    for (const Entry &entry : entries) {
        const QString name = fileName(entry.path);
        if (progress)
            progress(++done / total, displayPath(name));
        limits.largestAbove = tree.largestFloor();
        Measured measured = measure(entry.path, limits);
        const qint64 bytes = measured.bytes;
        tree.add(entry.path, std::move(measured));
        if (entry.area.isEmpty()) {
            if (bytes <= 0)
                continue;
            result.map.append({entry.path, bytes, displayPath(name), entry.place});
            if (entry.place == u"~"_s && areas.dotOwners.contains(name))
                candidates.append(result.map.last());
        } else {
            if (bytes < libraryMin)
                continue;
            result.map.append({entry.path, bytes, friendly(displayPath(name)), entry.place});
            // A hidden entry of an area is no program's own folder, so never taken for one's leftover.
            if (!name.startsWith(u'.'))
                candidates.append(result.map.last());
        }
    }
    result.kept = tree.build();
    result.largestFiles = tree.takeLargestFiles();
    result.cacheFolders = cacheFolders();
    result.ground = mapGround(areas.folders);
    result.leftovers = leftoversAmong(candidates, now);
    largestFirst(result.map);
    largestFirst(result.leftovers);
    return result;
}

LeftoverRecheck recheckLeftovers(const QList<SpaceItem> &items, const QDateTime &now)
{
    LeftoverRecheck result;
    if (items.isEmpty())
        return result;
    const FolderClaims claims;
    const QDateTime cutOff = now.addSecs(-recentSeconds);
    for (const SpaceItem &item : items)
        (unownedAndUntouched(item, claims, cutOff) ? result.still : result.changed).append(item);
    return result;
}

} // namespace kavo::Engine
