// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace kavo::Engine {

// Swap in use, in bytes: what a restart gives back. 0 when it cannot be read.
qint64 swapTotal();

// When the computer last started; now when it cannot be read.
QDateTime bootDate();

} // namespace kavo::Engine

namespace kavo {

// Time since the computer started, in whole hours below a day, else days and hours
// ("5 h", "1 d 1 h" in English). Minutes are never shown.
QString uptimeText(double seconds);

} // namespace kavo
