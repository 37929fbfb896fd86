// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavo {

// Chooses between the Indonesian and the English version of a text, reading the
// "language" preference on every call so that a switch shows on the next text made.
// Only the exact value "id" selects Indonesian.
// Inside a QObject subclass write kavo::tr: QObject::tr would hide it.
QString tr(const QString &indonesian, const QString &english);

} // namespace kavo
