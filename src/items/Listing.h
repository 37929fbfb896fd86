// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileItem.h"

#include <QList>
#include <QStringList>

namespace kavo {

// The visible entries of the folders, measured, largest first (equal sizes keep the
// listing order), at most `count` of them. `keep` picks the entries to measure.
QList<FileItem> largestEntries(const QStringList &folders, int count, bool (*keep)(const QString &name));

} // namespace kavo
