// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kavo {

// Moves a number toward a target the way a damped spring would, so that values changed
// in quick succession flow into each other instead of restarting a fixed-length curve.
//
// `response` is the period of the undamped spring in seconds; `damping` is the fraction
// of critical damping (1 settles without overshoot, below 1 overshoots a little). The
// spring ticks at about 60 Hz while it moves and stops its timer once it has settled.
// When reduced motion is asked for, every new target is reached at once.
class Spring : public QObject {
    Q_OBJECT
public:
    Spring(double response, double damping, QObject *parent = nullptr);

    void setTarget(double target);
    // Puts the value at `value` and stops there.
    void jumpTo(double value);

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isMoving() const { return m_timer.isActive(); }

signals:
    void valueChanged(double value);

private:
    void tick();
    void integrate(double seconds);
    bool settled() const;
    void setValue(double value);

    double m_stiffness;
    double m_dampingCoefficient;
    double m_value = 0;
    double m_velocity = 0;
    double m_target = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace kavo
