// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/Platform.h"

#include "engine/platform/NativePlatform.h"

namespace kavo {

namespace {
std::unique_ptr<Platform> &slot()
{
    // A function-local static is made once even when several threads ask first.
    static std::unique_ptr<Platform> platform = makeNativePlatform();
    return platform;
}
} // namespace

Platform &Platform::current()
{
    return *slot();
}

void Platform::install(std::unique_ptr<Platform> platform)
{
    slot() = std::move(platform);
}

} // namespace kavo
