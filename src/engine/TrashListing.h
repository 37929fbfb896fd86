// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kavo::Engine {

// One item of the Trash as its info file describes it.
struct TrashedItem {
    QString name;      // as it sits in the Trash's "files"
    QString origin;    // where it was deleted from; empty when the info file does not say
    QDateTime deleted; // invalid when the info file does not say
    qint64 size = 0;   // allocated bytes, measured as Engine::size does
};

// The items of every Trash of the user that emptying would empty (see trashRoots()),
// largest first, at most `limit`, as their info files describe them
// ("info/NAME.trashinfo" for "files/NAME"). Info files are other programs' files: each is
// read bounded and only when it is a regular file; an info file without its item is left
// out. Runs on a worker: every item is measured.
QList<TrashedItem> trashedItems(const TrashPlaces &places, int limit);

} // namespace kavo::Engine
