// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusError>

namespace kavo {

// Whether a D-Bus call's error says there is nobody to ask (no such service, or one too old
// to know the object, interface or method called), as opposed to the service's own answer.
inline bool nobodyToAsk(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

} // namespace kavo
