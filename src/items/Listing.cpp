// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/Listing.h"

#include "engine/Engine.h"
#include "engine/Files.h"

#include <algorithm>

namespace kavo {

namespace {

// Collects the entries that pass a name filter from several folders, measures each and returns the
// largest, with an invalid modification time replaced by a date a thousand years before 1970.
QDateTime modifiedOrDistantPast(const Engine::FolderEntry &entry)
{
    return entry.modified.isValid() ? entry.modified : QDateTime::fromSecsSinceEpoch(0).addYears(-1000);
}

} // namespace

QList<FileItem> largestEntries(const QStringList &folders, int count, bool (*keep)(const QString &name))
{
    QList<FileItem> items;
    for (const QString &folder : folders) {
        for (const Engine::FolderEntry &entry : Engine::listFolder(folder)) {
            // The filter runs first, so a rejected entry costs no measuring.
            if (keep(entry.name))
                items.append(FileItem(entry.path, Engine::size(entry.path), modifiedOrDistantPast(entry)));
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    return items.mid(0, count);
}

} // namespace kavo
