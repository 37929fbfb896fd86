// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/PlaceTable.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace kavo::Engine {

// What is installed or running: bundle identifiers (lowercased) and normalised names
// (at least 3 characters), and the installed commands as named on disk. Built afresh on
// every call; neither list is sorted or unique.
struct OwnerIndex {
    QStringList ids;
    QStringList names;
    QSet<QString> commands;
};

// Lengths count characters, not UTF-16 units, so a letter outside the basic plane counts once.
inline qsizetype characterCount(QStringView text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// Lowercases (full Unicode) and keeps only letters and numbers of any script.
QString norm(const QString &text);

// Reads the installed applications and the running ones into an index. A `leftOut` program
// (the path of an AppImage about to be removed) adds nothing: neither its own name, nor a
// desktop entry that starts it, nor a command that is it or links to it.
OwnerIndex installedOwners(const QString &leftOut = {});

// Whether a folder name belongs to something in the index, or is protected. Errs towards
// owned: a name too short or too generic to judge is owned.
bool owned(const QString &folderName, const QStringList &ids, const QStringList &names);

// A display name for a reverse-domain folder name ("com.example.MailClient" → "MailClient").
QString friendly(const QString &folderName);

// Folder names that are never leftovers: the system's, shared tools', Kavo's own.
const QSet<QString> &sharedFolders();

// The hidden home folders that can be leftovers, with the applications (compared with the
// index) and the commands (looked up with cliExists) that own them.
using DotOwner = FolderOwner;
const QHash<QString, DotOwner> &dotOwners();

// Whether anything `owner` names is installed: one of its apps in the index (exactly, or by
// its start for an entry ending in "*"), one of its commands, or one of its program files.
bool ownerInstalled(const FolderOwner &owner, const OwnerIndex &index);

// The hidden home folders of `dotOwners`, with those of this platform's own programs.
QHash<QString, DotOwner> homeFolderOwners(const PlaceTable &table);

// Whether a folder name is one the desktop keeps for itself (`PlaceTable::desktopFolders`):
// compared lowercased, a pattern's trailing "*" matching any ending.
bool desktopFolder(const QString &folderName, const QStringList &patterns);

} // namespace kavo::Engine
