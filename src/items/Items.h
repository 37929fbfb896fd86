// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileItem.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace kavo::Engine {

// The `count` largest items of the Downloads folder, largest first.
QList<FileItem> downloadsTop(int count);

// The `count` largest applications, largest first.
QList<FileItem> appsTop(int count);

// The Library data of an application that exists now, each place once, in a fixed order:
// by bundle identifier, then by name. Empty when the bundle cannot be read.
QStringList appData(const QString &app);

// The size of the user's Trash: its folder measured directly, else the system's own answer,
// else -1. A Trash that does not exist yet holds nothing.
qint64 measureTrash();

// The system's own measurement of the Trash, for when its folder cannot be listed.
std::optional<qint64> trashSizeViaFinder();

} // namespace kavo::Engine
