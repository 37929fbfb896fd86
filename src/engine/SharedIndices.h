// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Stop.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace kavo {

// The indices below a count, handed out one at a time to whichever thread asks first: the
// duplicate search's walk (one starting folder's folders) and its reads share their work so.
class SharedIndices {
public:
    SharedIndices(std::size_t count, const std::atomic<bool> *stop) : m_count(count), m_stop(stop) {}

    // The next index; false once every index was taken or a stop was asked.
    bool take(std::size_t &index)
    {
        if (stopRequested(m_stop))
            return false;
        index = m_next++;
        return index < m_count;
    }

    // Runs `work` on the calling thread and on `helpers` more threads, which it starts and
    // joins before it returns; each takes its indices from the same SharedIndices.
    static void share(std::size_t count, std::size_t helpers, const std::atomic<bool> *stop,
                      const std::function<void(SharedIndices &)> &work)
    {
        SharedIndices indices(count, stop);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < helpers; ++i)
            threads.emplace_back([&] { work(indices); });
        work(indices);
        for (std::thread &thread : threads)
            thread.join();
    }

private:
    const std::size_t m_count;
    const std::atomic<bool> *m_stop;
    std::atomic<std::size_t> m_next{0};
};

} // namespace kavo
