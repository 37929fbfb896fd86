// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace kavo {

// Announces every preference Kavo itself writes, so that what depends on one (the window's
// language and skin, the tray icon) follows at once. Lives on the thread that first asks for it.
class PrefsNotifier : public QObject {
    Q_OBJECT
public:
    static PrefsNotifier &instance();

signals:
    void changed(const QString &key);
};

} // namespace kavo
