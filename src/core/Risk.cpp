// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Risk.h"

#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

// Gives each risk level its label in the current language and its colour role. Neither switch has
// a default, so a value outside the enum ends at the return below it.
QString label(Risk risk)
{
    switch (risk) {
    case Risk::safe: return tr(u"Aman"_s, u"Safe"_s);
    case Risk::review: return tr(u"Periksa dulu"_s, u"Review"_s);
    case Risk::inApp: return tr(u"Lewat aplikasinya"_s, u"In the app"_s);
    }
    return {};
}

ColorRole color(Risk risk)
{
    switch (risk) {
    case Risk::safe: return ColorRole::accent;
    case Risk::review: return ColorRole::systemOrange;
    case Risk::inApp: return ColorRole::secondaryText;
    }
    return ColorRole::secondaryText;
}

} // namespace kavo
