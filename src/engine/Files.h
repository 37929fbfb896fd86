// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Looking at one folder or item by its path, losslessly: names that are not UTF-8 keep
// their bytes (core/NativePath.h). Qt's QDir and QFileInfo would replace those bytes and
// then find nothing, so the engine lists and checks through these.
namespace kavo::Engine {

enum class ItemKind { missing, file, folder, link, other };

struct FolderEntry {
    QString name;
    QString path; // folder + "/" + name
    ItemKind kind = ItemKind::other;
    QDateTime modified; // invalid when the entry could not be examined
};

// The kind of the item itself; a link is a link, never followed.
ItemKind kindOf(const QString &path);

// True when something, a dangling link included, is at `path`.
bool exists(const QString &path);

// The item's own modification time (a link's own); invalid when it cannot be examined.
QDateTime modifiedAt(const QString &path);

// The entries of a folder, sorted by name (case-sensitive), "." and ".." left out; empty
// when the folder cannot be listed. Links are reported as links.
QList<FolderEntry> listFolder(const QString &folder);

// The last component of a path.
QString fileName(const QString &path);

// The folder `path` lies in: "/" for an entry of the root folder, empty for a bare name.
QString folderOf(const QString &path);

// True when `path` is `folder` or lies below it, component by component ("/a/bc" is not
// below "/a/b").
bool within(const QString &path, const QString &folder);

} // namespace kavo::Engine
