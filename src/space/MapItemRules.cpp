// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/MapItemRules.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/platform/Platform.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

// Decides whether the space map may offer to move an item to the Trash. mapGround() cleans the
// home, data area and Trash paths, and trashRefusal() cleans the entry's path the same way, so a
// trailing slash does not change the answer. The Trash folder is taken as the parent of its files
// folder: /t/files gives /t.
MapGround mapGround(const QStringList &dataAreas)
{
    QStringList areas;
    for (const QString &area : dataAreas)
        areas.append(QDir::cleanPath(area));
    const QString trashFiles = QDir::cleanPath(Platform::current().trashFilesDir());
    return {QDir::cleanPath(url(u"~"_s)), areas, trashFiles.left(trashFiles.lastIndexOf(u'/'))};
}

TrashRefusal trashRefusal(const MapEntry &entry, const MapGround &ground)
{
    const QString path = QDir::cleanPath(entry.path);
    if (path == ground.home)
        return TrashRefusal::homeFolder;
    if (ground.home.isEmpty() || !within(path, ground.home))
        return TrashRefusal::outsideHome;
    // Asked from the area towards the path: with an area /h/.config, that folder and the ones
    // above it are refused, while /h/.config/app passes this test.
    const bool holdsArea = std::any_of(ground.dataAreas.begin(), ground.dataAreas.end(),
                                       [&path](const QString &area) { return within(area, path); });
    if (holdsArea)
        return TrashRefusal::holdsArea;
    if (!ground.trash.isEmpty() && within(path, ground.trash))
        return TrashRefusal::inTrash;
    switch (entry.kind) {
    case MapEntryKind::folder:
    case MapEntryKind::file: return TrashRefusal::none;
    case MapEntryKind::mountPoint: return TrashRefusal::mountPoint;
    case MapEntryKind::link: return TrashRefusal::link;
    case MapEntryKind::unreadable:
    case MapEntryKind::other: break;
    }
    return TrashRefusal::notAnItem;
}

} // namespace kavo::Engine
