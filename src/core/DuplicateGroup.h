// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace kavo {

// One file among copies of the same content.
struct DuplicateCopy {
    QString path;
    QDateTime modified;

    bool operator==(const DuplicateCopy &) const = default;
};

// Files with identical content: at least two, each a file of its own (hard links to one
// file count once), the oldest first.
struct DuplicateGroup {
    qint64 size = 0; // of one copy, in bytes
    QList<DuplicateCopy> copies;

    // What keeping one copy would give back.
    qint64 wasted() const { return size * qMax<qint64>(0, copies.size() - 1); }
    bool operator==(const DuplicateGroup &) const = default;
};

// The bytes all but one copy of each group take.
inline qint64 wastedBytes(const QList<DuplicateGroup> &groups)
{
    qint64 total = 0;
    for (const DuplicateGroup &group : groups)
        total += group.wasted();
    return total;
}

} // namespace kavo
