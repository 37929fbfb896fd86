// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>

namespace kavo {

// A page of the main window, and a group of findings that can be ticked for a clean.
enum class Pane { home, cache, leftovers, trash, large, apps, appdata, duplicates, map, history, settings };

inline constexpr Pane allPanes[] = {Pane::home,    Pane::cache,   Pane::leftovers, Pane::trash,
                                    Pane::large,   Pane::apps,    Pane::appdata,   Pane::duplicates,
                                    Pane::map,     Pane::history, Pane::settings};

inline size_t qHash(Pane pane, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(pane), seed);
}

} // namespace kavo
