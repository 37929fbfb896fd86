// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Where one platform keeps the things Kavo knows by name: the folders of the cache targets,
// the data stores of the advanced items, the areas where programs keep their data and the
// folders that hold applications. Every such place is read from one table per platform, so
// no folder name is written anywhere else in the code.
//
// A place is written the way people know it: a root, then folders below it.
// - The root is "~" (the home folder), "$NAME" (a folder the platform names in `roots`,
//   on Linux the XDG base folders), or "/" (a system folder, seen through
//   Platform::systemPath so that tests can root it).
// - A folder "*" stands for every real folder at that level, links never included, so one
//   place names the same folder in every browser profile.
namespace kavo {

// One target of the quick clean on this platform.
struct TargetPlaces {
    QStringList places;
    // Display names, as the running-application scan of this platform reports them, of
    // the applications that must be closed before the target is cleaned.
    QStringList blockers = {};
};

// A cache only this platform has, cleaned after the eleven of the catalogue.
struct PlatformCache {
    QString id;
    QString nameIndonesian;
    QString nameEnglish;
    QString noteIndonesian;
    QString noteEnglish;
    QString icon;
    QStringList places;
    QStringList blockers = {};
    // Each "*" of the places is an application id (a Flatpak's), and the folder of an open
    // application is skipped on its own instead of the whole target.
    bool perApplication = false;
    // Folder names a "*" never stands for: applications whose cache another target cleans.
    QStringList skipped = {};
};

// A folder whose name does not say which programs own it (~/.rustup, BraveSoftware).
struct FolderOwner {
    // Compared with the installed-program index: a name or an id as written, or, with a
    // trailing "*", the start of one (every JetBrains IDE is "jetbrains*").
    QStringList apps;
    QStringList cli; // command names
    // Places of program files that own the folder wherever they are installed, so that the
    // verdict does not depend on the PATH Kavo was started with.
    QStringList programs = {};
};

// One installation of Flatpak: its applications lie in place/app/ID.
struct FlatpakInstallation {
    QString place;
    QString scope; // the option that names it to the flatpak command: "--user" or "--system"
};

struct PlaceTable {
    // The folders the "$NAME" roots stand for, without a trailing "/".
    QHash<QString, QString> roots;
    // The eleven targets of the catalogue by id. A target missing here has no place on this
    // platform: it measures 0 and is never shown.
    QHash<QString, TargetPlaces> targets;
    QList<PlatformCache> caches;
    // The data stores of the advanced items by id ("whatsapp", "claudevm", "playwright");
    // one missing here does not exist on this platform.
    QHash<QString, QString> stores;
    // Where programs keep their data, settings and caches: the areas where the leftovers
    // of removed applications are looked for and that the space map shows entry by entry.
    QStringList dataAreas;
    // The folders installed applications are found in: ".app" bundles and ".desktop"
    // entries, at the top and one folder down.
    QStringList applicationFolders;
    // Self-contained programs a user removes by moving them to the Trash (".app" bundles,
    // AppImages): listed on the Applications page and read into the installed-program index.
    QStringList portableAppFolders;
    // User installation first.
    QList<FlatpakInstallation> flatpaks;
    // Folders whose subfolders are installed Snaps.
    QStringList snapFolders;
    // The package database of dpkg, the folder of its per-package file lists, and the rpm
    // program asked when there is none.
    QString dpkgStatus;
    QString dpkgInfo;
    QString rpmProgram;
    // What makes a package a program: a file directly in one of these system folders (a
    // command), or a ".desktop" entry directly in one of `packageEntryFolders`.
    QStringList packageCommandFolders;
    QStringList packageEntryFolders;
    // Where command-line tools are installed; the platform adds its search path.
    QStringList commandFolders;
    // Folder names (lowercased; a trailing "*" matches any ending) that belong to the desktop
    // itself and are never leftovers.
    QStringList desktopFolders;
    // Hidden home folders of this platform's own programs, beside those every platform has.
    QHash<QString, FolderOwner> dotOwners;
    // Folders of the data areas named after a vendor rather than a program (lowercased):
    // owned when the table's owners are installed, besides the general rule.
    QHash<QString, FolderOwner> areaOwners;
};

// The tables. `roots` fills PlaceTable::roots; the places themselves never change.
PlaceTable macPlaceTable(QHash<QString, QString> roots);
PlaceTable linuxPlaceTable(QHash<QString, QString> roots);

} // namespace kavo
