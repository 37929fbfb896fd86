// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace kavo {

// Runs `refresh` each time `widget` comes on screen and once a minute while it stays there.
// For what changes with the clock alone, such as the uptime, which no signal announces: a
// Kavo started at login may sit in the tray for days. Hidden, it costs nothing.
class ShownTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 60'000;

    ShownTicker(QWidget *widget, std::function<void()> refresh);

    QTimer &timer() { return m_timer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_timer;
    std::function<void()> m_refresh;
};

// Attaches a ShownTicker to `widget`; it lives as long as the widget.
void refreshWhileShown(QWidget *widget, std::function<void()> refresh);

} // namespace kavo
