// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kavo {

// The information dictionary of an application bundle ("Foo.app/Contents/Info.plist"),
// written as XML or binary property list.
struct BundleInfo {
    QString identifier;              // CFBundleIdentifier, or empty
    QHash<QString, QString> strings; // every top-level value that is a string, by key
};

// Whether a file name is that of an application bundle: its extension is exactly "app".
bool isBundleFileName(const QString &fileName);

// Nullopt when the bundle has no readable information dictionary: missing, not a regular
// file (a link, a FIFO), larger than 1 MiB, or not a dictionary. Reads the disk: call it
// off the interface thread.
std::optional<BundleInfo> readBundleInfo(const QString &bundlePath);

} // namespace kavo
