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

// ---- Programs a user installed without the system's package manager (LinuxApps.cpp)

// The applications of the Applications page: bundles and AppImages of the platform's
// portable folders, then Flatpaks, each measured, in listing order.
QList<FileItem> portableAndFlatpakApps();

// Whether the item is a single-file AppImage.
bool isAppImage(const QString &path);

// An AppImage's data in the data areas (~/.config/Name…), by its name as written and
// lowercased; each place once, in area order. Names that are the desktop's or shared are
// never taken.
QStringList appImageData(const QString &appImage);

// One installed Flatpak application.
struct FlatpakApp {
    QString id;
    QString scope; // "--user" or "--system"
};

// The Flatpak an item of the Applications page stands for; nullopt for anything else.
std::optional<FlatpakApp> flatpakOf(const QString &path);

// The flatpak command by absolute path; empty when it is not installed.
QString flatpakCommand();

// A Flatpak's own home (~/.var/app/ID) when it exists.
QStringList flatpakData(const QString &id);

// What uninstalling an application must know before it asks, read off the interface
// thread (it lists processes and measures folders): whether it is Kavo itself or open, the
// Flatpak it is, and where its data is with the size of each place.
struct UninstallFacts {
    bool isKavo = false;
    bool running = false;
    std::optional<FlatpakApp> flatpak;
    QString flatpakCommand; // empty when the flatpak command is missing
    QStringList data;
    QList<qint64> sizes; // of each place in `data`
};
UninstallFacts uninstallFacts(const FileItem &item);

// The size of the user's Trash: its folder measured directly, else the system's own answer,
// else -1. A Trash that does not exist yet holds nothing.
qint64 measureTrash();

// The system's own measurement of the Trash, for when its folder cannot be listed.
std::optional<qint64> trashSizeViaFinder();

} // namespace kavo::Engine
