// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/Items.h"
#include "model/Model.h"

namespace kavo {

QList<FileItem> Engine::downloadsTop(int)
{
    return {};
}

QList<FileItem> Model::largeChosenItems() const
{
    QList<FileItem> chosen;
    for (const FileItem &item : m_downloads) {
        if (m_largeChosen.contains(item.url))
            chosen.append(item);
    }
    return chosen;
}

} // namespace kavo
