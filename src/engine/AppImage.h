// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// AppImages: single-file programs ("Name-1.2.3-x86_64.AppImage") that a user installs by
// downloading them and removes by deleting the file.
namespace kavo::Engine {

bool isAppImageName(const QString &fileName);

// The program's name from the file name: the extension, the version and the machine
// architecture left out ("Obsidian-1.5.3.AppImage" gives "Obsidian").
QString appImageTitle(const QString &fileName);

} // namespace kavo::Engine
