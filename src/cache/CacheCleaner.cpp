// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CacheCatalogue.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Places.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// A cache location that is itself a link is the user's redirect to a place of their own
// choosing: deleting the link would lose the redirect and free nothing, and following it
// would reach outside the caches Kavo knows. It is neither measured nor removed.
bool existsAt(const QString &path)
{
    const Engine::ItemKind kind = Engine::kindOf(path);
    return kind != Engine::ItemKind::missing && kind != Engine::ItemKind::link;
}

// Release names sorted so that 0.9.1 comes before 0.10.0. The collator is made for an
// explicit locale: a default one under the C locale ignores numeric mode.
QStringList inVersionOrder(QStringList names)
{
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setNumericMode(true);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

QString activeRelease(const QString &packageDir)
{
    const QFileInfo current(packageDir + u"/current"_s);
    if (!current.isSymLink())
        return {};
    return QFileInfo(current.symLinkTarget()).fileName();
}

QStringList staleReleasesOf(const QString &package, const QString &processes)
{
    const QString packageDir = url(u"~/.codex/packages/"_s + package);
    const QString releasesDir = packageDir + u"/releases"_s;
    const QDir releases(releasesDir);
    if (!releases.exists() || !releases.isReadable())
        return {};

    const QStringList sorted = inVersionOrder(
        releases.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted));
    QSet<QString> kept(sorted.end() - std::min<qsizetype>(2, sorted.size()), sorted.end());
    kept.insert(activeRelease(packageDir));

    QStringList stale;
    for (const QString &name : sorted) {
        const QString location = releasesDir + u'/' + name;
        if (!kept.contains(name) && !processes.contains(location + u'/'))
            stale.append(location);
    }
    return stale;
}

} // namespace

QStringList codexOldReleases()
{
    // -ww: without it ps cuts each command at the terminal's COLUMNS, which can hide the path
    // of a running release. When ps cannot say what runs, no release counts as stale.
    const ShellResult ps = shell(u"/bin/ps"_s, {u"-ax"_s, u"-ww"_s, u"-o"_s, u"command"_s});
    if (ps.code != 0)
        return {};
    return staleReleasesOf(u"standalone"_s, ps.out) + staleReleasesOf(u"app-server-daemon"_s, ps.out);
}

QStringList urls(const CacheTarget &target)
{
    if (target.codexReleases)
        return codexOldReleases();
    QStringList found;
    for (const QString &place : target.paths) {
        for (const QString &location : placePaths(place, target.skipped)) {
            if (existsAt(location))
                found.append(location);
        }
    }
    // A "*" may also stand for a cache folder the target names whole (Chromium's
    // GPUPersistentCache holds a GPUCache): what lies inside another location is that one.
    QStringList outermost;
    for (const QString &location : std::as_const(found)) {
        const bool inner = std::any_of(found.begin(), found.end(), [&](const QString &other) {
            return other != location && within(location, other);
        });
        if (!inner && !outermost.contains(location))
            outermost.append(location);
    }
    return outermost;
}

qint64 size(const CacheTarget &target)
{
    qint64 total = 0;
    for (const QString &location : urls(target))
        total += size(location);
    return total;
}

RemovalTarget removalOf(const CacheTarget &target, const QString &logLabel)
{
    RemovalTarget removal{target.id, RemovalWay::deleteForever, {}, logLabel, false};
    for (const QString &location : urls(target))
        removal.entries.append({location, -1});
    return removal;
}

} // namespace kavo::Engine
