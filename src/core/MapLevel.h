// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace kavo {

// What an entry of a folder is, as the space map shows it. Links and other file systems
// are shown for what they are and never entered.
enum class MapEntryKind { folder, file, link, mountPoint, unreadable, other };

// What the space map shows: the way down through folders, or the largest files anywhere.
enum class MapView { folders, largestFiles };

// One entry of a folder opened in the space map.
struct MapEntry {
    QString path;
    qint64 size = 0; // allocated bytes; a folder's is everything below it, a link's its own
    MapEntryKind kind = MapEntryKind::other;
    QString linkTarget = {}; // a link's target as written in it, never resolved

    bool opens() const { return kind == MapEntryKind::folder; }
    // The last component of the path, as the system wrote it (see core/NativePath.h).
    QString name() const { return path.mid(path.lastIndexOf(u'/') + 1); }
    bool operator==(const MapEntry &) const = default;
};

// The entries of one folder, largest first (then by name).
struct MapLevel {
    QString folder;
    QList<MapEntry> entries;

    bool operator==(const MapLevel &) const = default;
};

} // namespace kavo
