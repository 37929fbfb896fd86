// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/Items.h"

namespace kavo {

QList<FileItem> Engine::appsTop(int)
{
    return {};
}

} // namespace kavo
