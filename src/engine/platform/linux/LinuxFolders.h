// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How the Linux platform finds the user's own folders. Kept apart from the platform class so
// that the rules can be checked on their own.
namespace kavo::LinuxFolders {

// The home folder: $HOME when it is an absolute path other than "/", else the one the account
// database gives for the user. Never "/": a home of "/" would make every home-relative place
// (caches, Downloads, leftovers) a system folder. "/nonexistent" when neither says.
QString home();

// The folder Kavo lists as Downloads, given the desktop's configured download folder and the
// home folder. xdg-user-dirs resets a missing download folder to the home folder itself, so a
// folder that resolves to home, to "/" or to a folder above home is refused; then
// home/Downloads is used when it exists and is a folder of its own, else none (empty).
QString downloads(const QString &configured, const QString &home);

// Whether an XDG base folder may be used as a root: absolute, and neither "/", the home
// folder itself nor a folder above it (links resolved).
bool isSaneRoot(const QString &configured, const QString &home);

// Creates the folders up to `path` that are missing, readable by the user only (the cleanup
// log says what was removed from where); folders that exist are left as they are.
void makePrivateFolders(const QString &path);

// The per-user folder for temporary files: $XDG_RUNTIME_DIR (private to the user by the
// specification) when it is absolute, else the given cache folder.
QString perUserTemp(const QString &cacheDir);

// The mount points of a mount table (the text of /proc/self/mounts) that may hold a Trash.
// The kernel's own file systems (proc, sysfs, cgroups and the like) never do, and an
// automount point is left alone: opening it would mount a share, and wait on the network,
// only to look for a Trash.
QStringList volumeTops(const QByteArray &mountTable);

} // namespace kavo::LinuxFolders
