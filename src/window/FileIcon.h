// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace kavo {

// The picture the desktop's file manager shows for `path`: the icon theme's icon for its
// type, else the generic one, else Qt's own per-type icon. Never null.
QIcon fileIcon(const QString &path);

} // namespace kavo
