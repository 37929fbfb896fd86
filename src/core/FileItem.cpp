// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileItem.h"

namespace kavo {

FileItem::FileItem(QString url, qint64 size, QDateTime modified)
    : id(QUuid::createUuid()), url(std::move(url)), size(size), modified(std::move(modified))
{
}

} // namespace kavo
