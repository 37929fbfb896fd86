// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TrashListing.h"

#include "core/BoundedRead.h"
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/TrashRoots.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

constexpr qint64 infoLimit = 16 * 1024; // a real info file holds two short lines
const QString infoSuffix = u".trashinfo"_s;

// Fills origin and deletion date from the "[Trash Info]" group of an info file. A volume's
// Trash may name the origin relative to the volume's top folder.
void readInfo(const QString &path, const QString &top, TrashedItem &item)
{
    const std::optional<QByteArray> text = readBounded(path, infoLimit, FinalLink::refuse);
    if (!text)
        return;
    for (const QByteArray &raw : text->split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("Path=")) {
            // The exact bytes of the original path, which need not be UTF-8.
            item.origin = pathFromNative(QByteArray::fromPercentEncoding(line.mid(5)));
            if (!top.isEmpty() && !item.origin.startsWith(u'/'))
                item.origin = QDir::cleanPath(top + u'/' + item.origin);
        } else if (line.startsWith("DeletionDate=")) {
            item.deleted = QDateTime::fromString(QString::fromLatin1(line.mid(13)), Qt::ISODate);
        }
    }
}

// Every item of one Trash folder, unsorted.
QList<TrashedItem> itemsOf(const QString &trash, const QString &top)
{
    QList<TrashedItem> items;
    for (const FolderEntry &info : listFolder(trash + u"/info"_s)) {
        if (info.kind != ItemKind::file || !info.name.endsWith(infoSuffix))
            continue;
        TrashedItem item;
        item.name = info.name.chopped(infoSuffix.size());
        const QString file = trash + u"/files/"_s + item.name;
        if (item.name.isEmpty() || item.name == u"."_s || item.name == u".."_s || !exists(file))
            continue;
        readInfo(info.path, top, item);
        item.size = size(file);
        items.append(item);
    }
    return items;
}

QList<TrashedItem> largestFirst(QList<TrashedItem> items, int limit)
{
    std::stable_sort(items.begin(), items.end(), [](const TrashedItem &a, const TrashedItem &b) { return a.size > b.size; });
    if (items.size() > limit)
        items.resize(limit);
    return items;
}

} // namespace

QList<TrashedItem> trashedItems(const TrashPlaces &places, int limit)
{
    QList<TrashedItem> items;
    if (places.refusal)
        return items;
    for (const TrashRoot &root : trashRoots(places)) {
        if (!root.problem)
            items += itemsOf(root.shown, root.home() ? QString() : root.top);
    }
    return largestFirst(std::move(items), limit);
}

} // namespace kavo::Engine
