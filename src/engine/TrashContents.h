// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TreeRemover.h"
#include "engine/UniqueFd.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace kavo {

// What the user's Trashes held at one moment, and the removal of exactly that.
//
// Emptying follows the freedesktop.org Trash specification, and goes no further: only the
// Trashes trashRoots() trusts are emptied; the others are skipped and logged.
//
// The listing is taken once, at the start: a trashed item with its info file, an item
// without one, what "expunged" holds. Something trashed while the Trash is being emptied
// (the desktop writes the info file first, then moves the item in) is not in the listing
// and stays. An item's info file is removed only after the item is gone, so an item that
// stays is still restorable. From each accepted root down, every folder is opened with
// O_NOFOLLOW relative to its parent's descriptor, and entries go by descriptor.
class TrashContents {
public:
    explicit TrashContents(const TrashPlaces &places);
    ~TrashContents();
    TrashContents(const TrashContents &) = delete;
    TrashContents &operator=(const TrashContents &) = delete;

    struct Entry {
        QString shown;                  // where it is, as messages name it
        std::optional<QString> refused; // a Trash that may not be emptied, with the reason
        // The Trash's own records (expunged leftovers, its size cache, a stale info file):
        // removed with the rest, but no item the user trashed.
        bool housekeeping = false;
    };
    const std::vector<Entry> &entries() const { return m_entries; }

    // Removes entry `index` as it was listed; nullopt when it was left alone because
    // another item has taken its name since the listing.
    std::optional<Status> remove(std::size_t index);
    // What removing it would free, removing nothing.
    qint64 removableBytes(std::size_t index, LinkTally &tally) const;

private:
    struct Root;
    struct Item;
    void listRoot(std::size_t root, bool home);
    void addRefusal(const QString &shown, const QString &why);

    std::vector<Root> m_roots;
    std::vector<Item> m_items; // parallel to m_entries
    std::vector<Entry> m_entries;
};

} // namespace kavo
