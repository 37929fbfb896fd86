// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PrefsNotifier.h"

namespace kavo {

PrefsNotifier &PrefsNotifier::instance()
{
    static PrefsNotifier notifier;
    return notifier;
}

} // namespace kavo
