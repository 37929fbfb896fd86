// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupt.h"

#include "engine/Stop.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kavo::cli {

namespace {

// How long the command has, after Ctrl+C, to end by itself between two entries.
constexpr unsigned graceSeconds = 1;

std::atomic<bool> g_interrupted{false};
int g_pipe[2] = {-1, -1};
bool g_errorIsTerminal = false;

// The grace is over and the command still runs: it waits on something that does not
// listen to the stop flag (a read from a hung share, a worker deep in a system call).
void onGraceOver(int)
{
    if (g_errorIsTerminal) {
        constexpr char clearLine[] = "\r\033[K";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, clearLine, sizeof clearLine - 1);
    }
    ::_exit(130);
}

// Only async-signal-safe calls: an atomic store, write(2), sigaction(2) and alarm(2).
void onInterrupt(int)
{
    g_interrupted.store(true, std::memory_order_relaxed);
    kavo::stopEverything();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(SIGINT, &fallback, nullptr);
    ::alarm(graceSeconds);
}

} // namespace

void catchInterrupt()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_errorIsTerminal = ::isatty(STDERR_FILENO);
    struct sigaction graceOver {};
    graceOver.sa_handler = onGraceOver;
    sigemptyset(&graceOver.sa_mask);
    ::sigaction(SIGALRM, &graceOver, nullptr);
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
