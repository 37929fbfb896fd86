// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/SpaceScan.h"

#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "space/Ownership.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

constexpr qint64 recentSeconds = qint64(recentDays * 86'400);
const char *const libraryAreas[] = {"Application Support", "Group Containers", "Containers", "Caches"};

struct Entry {
    QString path;
    QString area; // the Library folder it lies in; empty for the home folder
};

QList<FolderEntry> entriesIn(const QString &folder, bool withHidden)
{
    QList<FolderEntry> entries = listFolder(folder);
    if (!withHidden)
        entries.removeIf([](const FolderEntry &entry) { return entry.name.startsWith(u'.'); });
    return entries;
}

QList<Entry> homeEntries(const QString &home)
{
    QList<Entry> entries;
    for (const FolderEntry &entry : entriesIn(home, true)) {
        if (entry.name != u"Library"_s) // measured area by area below
            entries.append({entry.path, {}});
    }
    return entries;
}

QList<Entry> libraryEntries(const QString &home)
{
    QList<Entry> entries;
    for (const char *area : libraryAreas) {
        const QString folder = home + u"/Library/"_s + QLatin1StringView(area);
        for (const FolderEntry &entry : entriesIn(folder, false))
            entries.append({entry.path, QLatin1StringView(area)});
    }
    return entries;
}

// Whether a candidate still belongs to an installed application or a command-line tool.
bool stillInUse(const QString &name, const OwnerIndex &index)
{
    const auto dotOwner = dotOwners().constFind(name);
    if (dotOwner != dotOwners().constEnd()) {
        for (const QString &app : dotOwner->apps) {
            if (index.names.contains(app) || index.ids.contains(app))
                return true;
        }
        return cliExists(dotOwner->cli);
    }
    return owned(name, index.ids, index.names) || cliExists({name.toLower()});
}

QList<SpaceItem> leftoversAmong(const QList<SpaceItem> &candidates, const QDateTime &now)
{
    const OwnerIndex index = installedOwners();
    const QDateTime cutOff = now.addSecs(-recentSeconds);
    QList<SpaceItem> leftovers;
    for (const SpaceItem &candidate : candidates) {
        if (candidate.size < leftoverMin)
            continue;
        if (stillInUse(fileName(candidate.url), index))
            continue;
        if (lastTouched(candidate.url) < cutOff)
            leftovers.append(candidate);
    }
    return leftovers;
}

void largestFirst(QList<SpaceItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const SpaceItem &a, const SpaceItem &b) { return a.size > b.size; });
}

} // namespace

SpaceScanResult spaceScan(const SpaceProgress &progress, const QDateTime &now)
{
    const QString home = url(u"~"_s);
    const QList<Entry> entries = homeEntries(home) + libraryEntries(home);
    const double total = entries.size() < 2 ? 1.0 : double(entries.size());

    SpaceScanResult result;
    QList<SpaceItem> candidates;
    int done = 0;
    for (const Entry &entry : entries) {
        const QString name = fileName(entry.path);
        if (progress)
            progress(++done / total, displayPath(name));
        const qint64 bytes = size(entry.path);
        if (entry.area.isEmpty()) {
            if (bytes <= 0)
                continue;
            result.map.append({entry.path, bytes, displayPath(name), u"~"_s});
            if (dotOwners().contains(name))
                candidates.append(result.map.last());
        } else {
            if (bytes < libraryMin)
                continue;
            result.map.append({entry.path, bytes, friendly(displayPath(name)), u"~/Library/"_s + entry.area});
            candidates.append(result.map.last());
        }
    }
    result.leftovers = leftoversAmong(candidates, now);
    largestFirst(result.map);
    largestFirst(result.leftovers);
    return result;
}

QDateTime lastTouched(const QString &folder)
{
    QDateTime latest = modifiedAt(folder);
    if (!latest.isValid())
        latest = QDateTime::fromSecsSinceEpoch(0).addYears(-1000); // the distant past
    for (const FolderEntry &entry : listFolder(folder)) {
        if (entry.modified.isValid() && entry.modified > latest)
            latest = entry.modified;
    }
    return latest;
}

} // namespace kavo::Engine
