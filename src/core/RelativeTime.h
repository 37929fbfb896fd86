// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace kavo {

// `when` relative to `now` in words of the interface language: "3 hours ago", "yesterday",
// "2 weeks ago" (or "kemarin", "3 jam yang lalu"); a future time reads "in 2 days".
QString relativeWhen(const QDateTime &when, const QDateTime &now);

} // namespace kavo
