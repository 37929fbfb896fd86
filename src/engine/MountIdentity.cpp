// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MountIdentity.h"

#include <fcntl.h>
#include <linux/stat.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kavo {

// Tells which mount an open descriptor lies on, and whether a folder is the top of one, by asking
// statx about the descriptor itself through an empty path.
MountIdentity mountIdentityOf(int fd)
{
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0)
        return {};
    MountIdentity identity;
    identity.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    // The mask tells whether the kernel filled in the id; 0 makes the comparison rest on the
    // device alone.
    identity.mountId = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    identity.valid = true;
    return identity;
}

bool isMountRoot(int dirFd)
{
    struct statx sx;
    if (::statx(dirFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0 && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Kernels before 5.8 do not tell; the parent's file system does.
    const int parent = ::openat(dirFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return false;
    // An invalid identity equals nothing, so a failed statx on either side counts as a difference.
    const bool differs = !(mountIdentityOf(parent) == mountIdentityOf(dirFd));
    ::close(parent);
    return differs;
}

} // namespace kavo
