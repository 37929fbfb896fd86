// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <chrono>

namespace kavo {

// The wall clock for everything that waits on time passing: the uptime behind the restart
// suggestion, how long ago the last space scan was, when the feed was last asked. Tests move
// it forward instead of sleeping; the program never does. Safe from any thread.
class Clock {
public:
    static QDateTime now();
    static QDateTime nowUtc();

    // Moves every later now() forward by `by` (backward when negative), for tests.
    static void advance(std::chrono::milliseconds by);
    // Back to the real time.
    static void reset();
};

} // namespace kavo
