// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace kavo {

// One file or bundle of the Downloads or Applications list. Its id comes from its path, so
// a new listing that finds the same files gives equal items and announces no change; a file
// that was replaced keeps its id but not its size or date.
struct FileItem {
    FileItem(QString url, qint64 size, QDateTime modified);

    QUuid id;
    QString url;
    qint64 size = 0;
    QDateTime modified;
    // What the item is called when its file name does not say it (a Flatpak's folder is its
    // application id); empty: the file name.
    QString title = {};
    // Whether Kavo can uninstall it (a Flatpak needs the flatpak command).
    bool removable = true;

    bool operator==(const FileItem &) const = default;
};

} // namespace kavo
