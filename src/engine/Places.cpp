// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Places.h"

#include "core/NativePath.h"
#include "engine/platform/PlaceTable.h"
#include "engine/platform/Platform.h"
#include "engine/TreeRemover.h"

#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// The folder the place starts from and the rest of it; nullopt for an unknown root.
std::optional<std::pair<QString, QString>> splitRoot(const QString &place, const PlaceTable &table)
{
    // "~/a/b" splits into "~" and "a/b"; "/opt/x" has an empty first part and the rest "opt/x".
    const qsizetype slash = place.indexOf(u'/');
    const QString first = slash < 0 ? place : place.left(slash);
    const QString rest = slash < 0 ? QString() : place.mid(slash + 1);
    if (first == u'~')
        return std::pair{Platform::current().homeDir(), rest};
    if (first.startsWith(u'$')) {
        const auto root = table.roots.constFind(first.mid(1));
        // A root that is known but empty counts as unknown; otherwise the rest would be appended
        // to nothing and become a path from the top of the file system.
        if (root == table.roots.constEnd() || root->isEmpty())
            return std::nullopt;
        return std::pair{*root, rest};
    }
    if (first.isEmpty()) { // an absolute system place
        // The final slash goes because matchesIn puts one before each component: "/" becomes
        // empty, and "opt" then gives "/opt" rather than "//opt".
        QString system = Platform::current().systemPath(u"/"_s);
        if (system.endsWith(u'/'))
            system.chop(1);
        return std::pair{system, rest};
    }
    return std::nullopt;
}

// The real folders inside `folder`, in name order: links and hidden names left out.
QStringList subfolders(const QString &folder, const QSet<QString> &skipped)
{
    DIR *dir = ::opendir(nativePath(folder).constData());
    if (!dir)
        return {};
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        // Leaves out "." and ".." along with the hidden names.
        if (entry->d_name[0] == '.')
            continue;
        struct stat st;
        // Not following links makes a link to a folder fail the S_ISDIR test.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const QString name = pathFromNative(entry->d_name);
        if (!skipped.contains(name))
            names.append(name);
    }
    ::closedir(dir);
    // readdir promises no order, so the sort is what gives matches their name order.
    std::sort(names.begin(), names.end());
    return names;
}

// True when every folder from `root` down to the one holding `path` is a real folder, not a
// link: a sandboxed application can point its own folders anywhere in the home.
bool reachableWithoutLinks(const QString &root, const QString &path)
{
    // The descriptor serves only as proof that the way down could be opened; nothing is read
    // through it.
    const OpenedParent parent = openParentFrom(root, path);
    if (parent.fd < 0)
        return false;
    ::close(parent.fd);
    return true;
}

QList<PlaceMatch> matchesIn(const QString &place, const PlaceTable &table, const QStringList &skipped)
{
    const auto root = splitRoot(place, table);
    if (!root)
        return {};
    const QSet<QString> skippedNames(skipped.begin(), skipped.end());
    QList<PlaceMatch> matches{{root->first, {}}};
    for (const QString &component : root->second.split(u'/', Qt::SkipEmptyParts)) {
        QList<PlaceMatch> next;
        for (const PlaceMatch &match : std::as_const(matches)) {
            if (component != u'*') {
                // A plain name is appended without looking at the disk, so a match may not exist.
                next.append({match.path + u'/' + component, match.folders});
                continue;
            }
            for (const QString &name : subfolders(match.path, skippedNames))
                next.append({match.path + u'/' + name, match.folders + QStringList(name)});
        }
        matches = std::move(next);
    }
    // Checked at the end on whole paths, since plain components were added unseen. The root itself
    // is exempt: there is nothing between it and the match to check.
    matches.removeIf([&root](const PlaceMatch &match) {
        return match.path != root->first && !reachableWithoutLinks(root->first, match.path);
    });
    return matches;
}

} // namespace

QList<PlaceMatch> placeMatches(const QString &place, const QStringList &skipped)
{
    return matchesIn(place, Platform::current().placeTable(), skipped);
}

// Two places that name the same folder put it in the list twice.
QStringList placeFolders(const QStringList &places, const PlaceTable &table)
{
    QStringList paths;
    for (const QString &place : places) {
        for (const PlaceMatch &match : matchesIn(place, table, {}))
            paths.append(match.path);
    }
    return paths;
}

QStringList placePaths(const QString &place, const QStringList &skipped)
{
    QStringList paths;
    for (const PlaceMatch &match : placeMatches(place, skipped))
        paths.append(match.path);
    return paths;
}

QString storePath(const QString &id)
{
    // An unknown id gives an empty place and so an empty path. If the place has several matches,
    // the first is the store.
    const QString place = Platform::current().placeTable().stores.value(id);
    return place.isEmpty() ? QString() : placePaths(place).value(0);
}

} // namespace kavo::Engine
