// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavo {

// One folder of the space map or one leftover. Its identity is its path: two records of the
// same path are the same item whatever their sizes.
struct SpaceItem {
    QString url;
    qint64 size = 0;
    QString name;
    QString place;
    // Why a leftover is one, in one line, Indonesian and English; empty on map items.
    QString reasonIndonesian = {};
    QString reasonEnglish = {};

    const QString &id() const { return url; }
    bool operator==(const SpaceItem &) const = default;
};

} // namespace kavo
