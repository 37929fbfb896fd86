// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kavo {

// One entry of the cache catalogue. `name` and `note` are already in the current language.
struct CacheTarget {
    QString id;
    QString name;
    QString note;
    QString icon;
    QStringList paths;
    QStringList blockers = {};
    bool codexReleases = false;
    std::optional<QString> app = std::nullopt;
};

} // namespace kavo
