// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace kavo {

// A byte count as display text, the way file sizes read in the system's file manager:
// decimal units (1 KB = 1000 bytes), the unit that keeps the number between 1 and 999,
// no fraction for bytes and KB, one digit for MB, two for GB and above, trailing zeros
// dropped, and the decimal separator of the default locale. Zero or less is "0 MB".
QString fmt(qint64 bytes);

// A file's date in a list, in the current language: "3 Mar 2026" or "Mar 3, 2026".
QString shortDate(const QDateTime &when);

} // namespace kavo
