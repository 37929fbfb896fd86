// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"
#include "core/Risk.h"

#include <QString>

namespace kavo {

// One row of the Home screen's findings; at most one per pane, never stored.
struct Category {
    Pane id = Pane::home;
    QString title;
    QString symbol;
    Risk risk = Risk::safe;
    qint64 size = 0;
    int count = 0;
    bool checkable = false;
    QString detail;
};

} // namespace kavo
