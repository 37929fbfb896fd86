// SPDX-License-Identifier: GPL-3.0-or-later
// Leftovers of removed applications: which are chosen, and the space scan that finds them.
#include "model/Model.h"

namespace kavo {

QList<SpaceItem> Model::leftoverChosen() const
{
    QList<SpaceItem> chosen;
    for (const SpaceItem &item : m_leftovers) {
        if (!m_leftoverSkip.contains(item.id()))
            chosen.append(item);
    }
    return chosen;
}

qint64 Model::leftoverTotal() const
{
    qint64 sum = 0;
    for (const SpaceItem &item : leftoverChosen())
        sum += item.size;
    return sum;
}

void Model::scanSpace(bool)
{
    // The space scan itself comes with the ownership index; until then a scan finds nothing.
}

} // namespace kavo
