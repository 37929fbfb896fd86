// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/Listing.h"

#include "engine/Engine.h"

#include <QDir>
#include <algorithm>

namespace kavo {

namespace {

QDateTime modifiedOrDistantPast(const QFileInfo &entry)
{
    const QDateTime modified = entry.lastModified();
    return modified.isValid() ? modified : QDateTime::fromSecsSinceEpoch(0).addYears(-1000);
}

} // namespace

QList<FileItem> largestEntries(const QStringList &folders, int count, bool (*keep)(const QString &name))
{
    QList<FileItem> items;
    for (const QString &folder : folders) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (keep(entry.fileName()))
                items.append(FileItem(entry.filePath(), Engine::size(entry.filePath()), modifiedOrDistantPast(entry)));
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    return items.mid(0, count);
}

} // namespace kavo
