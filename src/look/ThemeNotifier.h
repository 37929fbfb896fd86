// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace kavo {

// Announces that the light or dark appearance was applied again. Most widgets read their
// colours while painting and need nothing more than the repaint Qt sends on a palette
// change; widgets that prepare images from the colours (the background mesh, the skin
// picture) listen here to prepare them again.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    // Lives on the interface thread for the rest of the process.
    static ThemeNotifier &instance();

signals:
    void changed();

private:
    ThemeNotifier() = default;
};

} // namespace kavo
