// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileItem.h"

#include "core/NativePath.h"

namespace kavo {

namespace {
// Names the ids of FileItem among name-based UUIDs (a fixed, random value).
const QUuid itemNamespace(QStringLiteral("{5b1f0c3e-8e53-4d0c-9a51-7f0f7b2c4d11}"));
} // namespace

FileItem::FileItem(QString url, qint64 size, QDateTime modified)
    : id(QUuid::createUuidV5(itemNamespace, nativePath(url))), url(std::move(url)), size(size),
      modified(std::move(modified))
{
}

} // namespace kavo
