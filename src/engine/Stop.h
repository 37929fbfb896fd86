// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <memory>

// Asking long work to end early. Walks and listings poll stopRequested() between entries,
// so a stop takes effect within a fraction of a second, and what was cut short reports
// what it had (callers that asked to stop discard it).
//
// Two flags are polled: the one of the work in hand, which a StopScope installs on the
// thread that runs it (a worker of a refresh that a newer refresh supersedes), and one for
// the whole process, which quitting or Ctrl+C sets and nothing clears.
namespace kavo {

using StopFlag = std::shared_ptr<std::atomic<bool>>;

StopFlag makeStopFlag();

// Installs `flag` as this thread's for the scope's lifetime (nests; the previous one comes back).
class StopScope {
public:
    explicit StopScope(StopFlag flag);
    ~StopScope();
    StopScope(const StopScope &) = delete;
    StopScope &operator=(const StopScope &) = delete;

private:
    StopFlag m_previous;
};

// This thread's flag, or null. A walk hands it to the helper threads it starts.
StopFlag currentStopFlag();

// Async-signal-safe: a lock-free store, nothing else.
void stopEverything();

// True once stopEverything() was called, or this thread's flag is set.
bool stopRequested();

// The same test for a thread that holds a flag explicitly.
bool stopRequested(const std::atomic<bool> *flag);

} // namespace kavo
