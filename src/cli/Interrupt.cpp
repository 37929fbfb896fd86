// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupt.h"

#include "engine/Stop.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kavo::cli {

namespace {

std::atomic<bool> g_interrupted{false};
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls: an atomic store, write(2) and sigaction(2).
void onInterrupt(int)
{
    g_interrupted.store(true, std::memory_order_relaxed);
    kavo::stopEverything();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(SIGINT, &fallback, nullptr);
}

} // namespace

void catchInterrupt()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

bool interrupted()
{
    return g_interrupted.load(std::memory_order_relaxed);
}

int interruptDescriptor()
{
    return g_pipe[0];
}

} // namespace kavo::cli
