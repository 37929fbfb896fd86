// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Identity.h"

#include <QApplication>
#include <QIcon>

namespace kavo {

// Stores process-wide values through Qt's static setters. KAVO_VERSION must expand to a string
// literal, since QStringLiteral builds the string at compile time.
void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kavo"));
    QApplication::setOrganizationName(QStringLiteral("Kavo"));
    QApplication::setApplicationVersion(QStringLiteral(KAVO_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kavo.svg")));
}

} // namespace kavo
