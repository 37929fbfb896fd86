// SPDX-License-Identifier: GPL-3.0-or-later
// The known large data stores, each with its own safe action.
#include "model/Model.h"

namespace kavo {

QList<AdvItem> Model::appDataItems() const
{
    return {};
}

} // namespace kavo
