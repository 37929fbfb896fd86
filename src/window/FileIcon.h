// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace kavo {

// The picture the desktop's file manager shows for `path`: the icon theme's icon for its
// type, else the generic one, else Qt's own per-type icon. Never null.
QIcon fileIcon(const QString &path);

// `icon` exactly `side` points square: themes often lack the size of a slot (28, 36) and a
// QIcon never draws larger than its largest picture, so the nearest one is scaled smoothly.
QPixmap iconPixmap(const QIcon &icon, int side, qreal devicePixelRatio = 1);

} // namespace kavo
