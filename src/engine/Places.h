// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kavo {
struct PlaceTable;
}

// The places of the platform's table (engine/platform/PlaceTable.h) turned into folders
// of this machine. Synchronous; a place with "*" lists folders, so call it off the
// interface thread.
namespace kavo::Engine {

struct PlaceMatch {
    QString path;
    // What each "*" of the place stood for, in order.
    QStringList folders;
};

// Every folder a place names now, in name order where a "*" stood: each "*" stands for a
// real folder (never a link, never a hidden one) whose name is not in `skipped`. The last
// folder of each match is not checked; a place whose root is unknown names nothing.
QList<PlaceMatch> placeMatches(const QString &place, const QStringList &skipped = {});
QStringList placePaths(const QString &place, const QStringList &skipped = {});
// Every folder a list of places names now, in order, with a table already read: for
// callers that resolve many places at once.
QStringList placeFolders(const QStringList &places, const PlaceTable &table);

// The folder of the advanced item's data store `id` on this platform; empty when this
// platform has no such store.
QString storePath(const QString &id);

} // namespace kavo::Engine
