// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/SpaceScan.h"

#include "engine/Engine.h"
#include "space/Ownership.h"

#include <QDir>
#include <QFileInfo>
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

QStringList namesIn(const QString &folder, QDir::Filters hidden)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | hidden, QDir::Name);
}

QList<Entry> homeEntries(const QString &home)
{
    QList<Entry> entries;
    for (const QString &name : namesIn(home, QDir::Hidden)) {
        if (name != u"Library"_s) // measured area by area below
            entries.append({home + u'/' + name, {}});
    }
    return entries;
}

QList<Entry> libraryEntries(const QString &home)
{
    QList<Entry> entries;
    for (const char *area : libraryAreas) {
        const QString folder = home + u"/Library/"_s + QLatin1StringView(area);
        for (const QString &name : namesIn(folder, {}))
            entries.append({folder + u'/' + name, QLatin1StringView(area)});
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

bool unownedAndUntouched(const SpaceItem &candidate, const OwnerIndex &index, const QDateTime &cutOff)
{
    return !stillInUse(QFileInfo(candidate.url).fileName(), index) && lastTouched(candidate.url) < cutOff;
}

QList<SpaceItem> leftoversAmong(const QList<SpaceItem> &candidates, const QDateTime &now)
{
    const OwnerIndex index = installedOwners();
    const QDateTime cutOff = now.addSecs(-recentSeconds);
    QList<SpaceItem> leftovers;
    for (const SpaceItem &candidate : candidates) {
        if (candidate.size >= leftoverMin && unownedAndUntouched(candidate, index, cutOff))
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
        const QString name = QFileInfo(entry.path).fileName();
        if (progress)
            progress(++done / total, name);
        const qint64 bytes = size(entry.path);
        if (entry.area.isEmpty()) {
            if (bytes <= 0)
                continue;
            result.map.append({entry.path, bytes, name, u"~"_s});
            if (dotOwners().contains(name))
                candidates.append(result.map.last());
        } else {
            if (bytes < libraryMin)
                continue;
            result.map.append({entry.path, bytes, friendly(name), u"~/Library/"_s + entry.area});
            candidates.append(result.map.last());
        }
    }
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
    const OwnerIndex index = installedOwners();
    const QDateTime cutOff = now.addSecs(-recentSeconds);
    for (const SpaceItem &item : items)
        (unownedAndUntouched(item, index, cutOff) ? result.still : result.changed).append(item);
    return result;
}

QDateTime lastTouched(const QString &folder)
{
    const QFileInfo self(folder);
    QDateTime latest = self.lastModified();
    if (!latest.isValid())
        latest = QDateTime::fromSecsSinceEpoch(0).addYears(-1000); // the distant past
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return latest;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QDateTime modified = entry.lastModified();
        if (modified.isValid() && modified > latest)
            latest = modified;
    }
    return latest;
}

} // namespace kavo::Engine
