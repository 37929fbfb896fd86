// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavo::Access {

// Whether `path` is a readable file that opens and yields at least one byte. A protected
// file answers whether the system lets this process in: the macOS privacy database can be
// read only with Full Disk Access, and a file that merely exists, or is empty, proves
// nothing. At most one byte is read, so it is cheap enough to ask on every activation.
bool firstByteReadable(const QString &path);

} // namespace kavo::Access
