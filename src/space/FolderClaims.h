// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "space/Ownership.h"

namespace kavo::Engine {

// Whether a folder of the home folder or of a data area still belongs to something: an
// installed or running program, a command-line tool, or the desktop itself. Reads the
// platform's table and the installed-program index once when made, so one set of claims
// answers for a whole scan. Reads the disk: make it off the interface thread.
class FolderClaims {
public:
    // `leftOut`: a program whose traces do not count, the AppImage being removed.
    explicit FolderClaims(const QString &leftOut = {});

    // Whether a hidden home folder is one whose owners are known, the only hidden home
    // folders that can be leftovers.
    bool knowsHomeFolder(const QString &name) const { return m_homeOwners.contains(name); }

    // Whether the folder named `name` (a last path component) is still claimed. A hidden home
    // folder of the table is claimed by its owners alone; any other folder by the desktop,
    // by the ownership rule, by a command of its name, or by the vendor table's owners.
    bool claimed(const QString &name) const;

private:
    OwnerIndex m_index;
    QHash<QString, FolderOwner> m_homeOwners;
    QHash<QString, FolderOwner> m_areaOwners;
    QStringList m_desktopFolders;
};

} // namespace kavo::Engine
