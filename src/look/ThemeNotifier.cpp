// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/ThemeNotifier.h"

namespace kavo {

ThemeNotifier &ThemeNotifier::instance()
{
    static ThemeNotifier notifier;
    return notifier;
}

} // namespace kavo
