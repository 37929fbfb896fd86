// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kavo {

// The whole of a regular file that comes from outside (a desktop entry, a package
// database), opened without blocking on a pipe or device. Nullopt when it cannot be read,
// is no regular file or is larger than `limit` bytes: such a file is not what it claims to
// be, and is never read whole.
std::optional<QByteArray> readBounded(const QString &path, qint64 limit);

} // namespace kavo
