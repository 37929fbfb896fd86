// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"

#include <atomic>

namespace kavo {

namespace {

// Shifts the system time by one process-wide offset in milliseconds, shared by local and UTC
// readings. Relaxed order is enough because no other data is published through the offset.
std::atomic<qint64> offsetMs{0};

} // namespace

QDateTime Clock::now()
{
    return QDateTime::currentDateTime().addMSecs(offsetMs.load(std::memory_order_relaxed));
}

QDateTime Clock::nowUtc()
{
    return QDateTime::currentDateTimeUtc().addMSecs(offsetMs.load(std::memory_order_relaxed));
}

void Clock::advance(std::chrono::milliseconds by)
{
    offsetMs.fetch_add(by.count(), std::memory_order_relaxed);
}

void Clock::reset()
{
    offsetMs.store(0, std::memory_order_relaxed);
}

} // namespace kavo
