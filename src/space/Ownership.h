// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kavo::Engine {

// What is installed or running: bundle identifiers (lowercased) and normalised names
// (at least 3 characters). Built afresh on every call; neither list is sorted or unique.
struct OwnerIndex {
    QStringList ids;
    QStringList names;
};

// Lowercases (full Unicode) and keeps only letters and numbers of any script.
QString norm(const QString &text);

// Reads the installed applications and the running ones into an index.
OwnerIndex installedOwners();

// Whether a folder name belongs to something in the index, or is protected. Errs towards
// owned: a name too short or too generic to judge is owned.
bool owned(const QString &folderName, const QStringList &ids, const QStringList &names);

// A display name for a reverse-domain folder name ("com.example.MailClient" → "MailClient").
QString friendly(const QString &folderName);

// Folder names that are never leftovers: the system's, shared tools', Kavo's own.
const QSet<QString> &sharedFolders();

// The hidden home folders that can be leftovers, with the applications (compared with the
// index) and the commands (looked up with cliExists) that own them.
struct DotOwner {
    QStringList apps;
    QStringList cli;
};
const QHash<QString, DotOwner> &dotOwners();

} // namespace kavo::Engine
