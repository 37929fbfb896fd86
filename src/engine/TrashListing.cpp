// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TrashListing.h"

#include "core/BoundedRead.h"
#include "engine/Engine.h"
#include "engine/Files.h"

#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

constexpr qint64 infoLimit = 16 * 1024; // a real info file holds two short lines
const QString infoSuffix = u".trashinfo"_s;

// Fills origin and deletion date from the "[Trash Info]" group of an info file.
void readInfo(const QString &path, TrashedItem &item)
{
    const std::optional<QByteArray> text = readBounded(path, infoLimit, FinalLink::refuse);
    if (!text)
        return;
    for (const QByteArray &raw : text->split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("Path="))
            item.origin = QUrl::fromPercentEncoding(line.mid(5));
        else if (line.startsWith("DeletionDate="))
            item.deleted = QDateTime::fromString(QString::fromLatin1(line.mid(13)), Qt::ISODate);
    }
}

} // namespace

QList<TrashedItem> trashedItems(const QString &trash, int limit)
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
        readInfo(info.path, item);
        item.size = size(file);
        items.append(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const TrashedItem &a, const TrashedItem &b) { return a.size > b.size; });
    if (items.size() > limit)
        items.resize(limit);
    return items;
}

} // namespace kavo::Engine
