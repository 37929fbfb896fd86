// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace kavo::Engine {

// Swap in use, in bytes: what a restart gives back. 0 when it cannot be read.
qint64 swapTotal();

// When the computer last started; now when it cannot be read.
QDateTime bootDate();

} // namespace kavo::Engine
