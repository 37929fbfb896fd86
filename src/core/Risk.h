// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavo {

// How safe removing a category is.
enum class Risk { safe, review, inApp };

// A colour named by its role rather than its value: the accent follows the skin and the
// light or dark appearance, which only the views know, so they turn a role into a QColor.
enum class ColorRole { accent, systemOrange, secondaryText };

// Chosen in the current language on every call.
QString label(Risk risk);
ColorRole color(Risk risk);

} // namespace kavo
