// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/FolderClaims.h"

#include "engine/platform/Platform.h"

namespace kavo::Engine {

FolderClaims::FolderClaims(const QString &leftOut)
{
    const PlaceTable table = Platform::current().placeTable();
    m_index = installedOwners(leftOut);
    m_homeOwners = homeFolderOwners(table);
    m_areaOwners = table.areaOwners;
    m_desktopFolders = table.desktopFolders;
}

bool FolderClaims::claimed(const QString &name) const
{
    // An entry in the home table settles the answer either way: with its owners gone the folder is
    // unclaimed, even if a command or desktop folder has the same name.
    if (const auto home = m_homeOwners.constFind(name); home != m_homeOwners.constEnd())
        return ownerInstalled(*home, m_index);
    // Commands and vendors are looked up in lower case; the checks before them take the name as it
    // stands.
    const QString lower = name.toLower();
    if (desktopFolder(name, m_desktopFolders) || owned(name, m_index.ids, m_index.names)
        || m_index.commands.contains(lower))
        return true;
    const auto vendor = m_areaOwners.constFind(lower);
    return vendor != m_areaOwners.constEnd() && ownerInstalled(*vendor, m_index);
}

} // namespace kavo::Engine
