// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Stop.h"

#include <utility>

namespace kavo {

namespace {

// Holds the two flags that polling combines with OR, this one for the process and t_flag for each
// thread, so swapping a thread's flag never hides a process-wide stop.
std::atomic<bool> g_stopEverything{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

thread_local StopFlag t_flag;

} // namespace

StopFlag makeStopFlag()
{
    return std::make_shared<std::atomic<bool>>(false);
}

// Nested scopes must end in reverse order, on the thread that opened them, or the wrong flag comes
// back.
StopScope::StopScope(StopFlag flag) : m_previous(std::exchange(t_flag, std::move(flag))) {}

StopScope::~StopScope()
{
    t_flag = std::move(m_previous);
}

StopFlag currentStopFlag()
{
    return t_flag;
}

void stopEverything()
{
    g_stopEverything.store(true, std::memory_order_relaxed);
}

bool stopRequested(const std::atomic<bool> *flag)
{
    return g_stopEverything.load(std::memory_order_relaxed) || (flag && flag->load(std::memory_order_relaxed));
}

bool stopRequested()
{
    return stopRequested(t_flag.get());
}

} // namespace kavo
