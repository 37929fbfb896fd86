// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kavo {

// One known large data store with its own safe action.
struct AdvItem {
    QString id;
    QString symbol;
    QString initials;
    QString title;
    std::optional<qint64> size;
    QString note;
    QString shortNote; // `short` is a C++ keyword
    QString button;
    bool enabled = true;
    bool prominent = false;
    std::function<void()> action;
};

} // namespace kavo
