// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Text.h"

#include "core/Prefs.h"

namespace kavo {

// Compares the stored language on each call; an unset preference is not "id" and gives English.
QString tr(const QString &indonesian, const QString &english)
{
    return Prefs::text(Prefs::language) == QLatin1StringView("id") ? indonesian : english;
}

} // namespace kavo
