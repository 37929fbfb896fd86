// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavo {

// Which mounted file system an open descriptor lies on. The device number alone does not
// tell a bind mount of a folder of the same disk from the folder itself; the kernel's
// mount id does, so both are compared (the id only where the kernel gives one).
struct MountIdentity {
    std::uint64_t device = 0;
    std::uint64_t mountId = 0; // 0: unknown
    bool valid = false;

    bool operator==(const MountIdentity &other) const
    {
        if (!valid || !other.valid)
            return false;
        const bool bothIds = mountId != 0 && other.mountId != 0;
        return device == other.device && (!bothIds || mountId == other.mountId);
    }
};

MountIdentity mountIdentityOf(int fd);

// Whether the open folder is where a file system is mounted (its parent lies on another).
bool isMountRoot(int dirFd);

} // namespace kavo
