// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/PlaceTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Which installed packages of the system's package manager are programs. A package name
// stands for an installed program only when the package ships one (a command or a desktop
// entry): the packages that hold a program's shared files, translations, documentation or
// libraries (chromium-common, gimp-data, thunderbird-l10n-de, libgtk-3-0) must not keep a
// removed program's folders owned by sharing the start of its name.
namespace kavo::Engine {

struct InstalledPackage {
    QString name;
    QString architecture;
    QString section;
};

// The fully installed packages of a dpkg status file, in its order.
QList<InstalledPackage> installedDpkgPackages(const QByteArray &status);

// Packages that hold only a part of a program, by name or section: "-common", "-data",
// "-doc", "-dev", "-dbg" packages, translations and help ("-l10n", "-l10n-xx", "-help-xx"),
// and the library sections.
bool isHelperPackage(const QString &name, const QString &section = {});

// Whether a dpkg file list names a program: a file directly in one of `commandFolders`,
// or a ".desktop" file directly in one of `entryFolders`.
bool listShipsProgram(const QByteArray &list, const QStringList &commandFolders, const QStringList &entryFolders);

// The names of the installed packages that are programs, by the table's package database:
// dpkg's file lists, each read once and kept for as long as it does not change; a package
// whose list cannot be read counts as a program. Without dpkg, the packages rpm names as the
// owners of the commands and desktop entries on disk. Helper packages never count. Reads
// the disk and may run rpm: call it off the interface thread.
QStringList installedProgramPackages(const PlaceTable &table);

} // namespace kavo::Engine
