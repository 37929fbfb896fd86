// SPDX-License-Identifier: GPL-3.0-or-later
#include "care/Restart.h"

#include "engine/platform/Platform.h"

namespace kavo {

qint64 Engine::swapTotal()
{
    return Platform::current().swapUsedBytes();
}

QDateTime Engine::bootDate()
{
    return Platform::current().bootTime().value_or(QDateTime::currentDateTime());
}

} // namespace kavo
