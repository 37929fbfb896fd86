// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Spring.h"

#include "look/Theme.h"

#include <QtMath>
#include <cmath>

namespace kavo {

namespace {
constexpr int frameMs = 16;
// Longer frames (a busy interface thread, a sleeping laptop) are cut short, so the spring
// never jumps across its whole travel in one step.
constexpr double longestFrame = 0.05;
// Small steps keep the explicit integration stable for stiff, quick springs.
constexpr double integrationStep = 1.0 / 480.0;
constexpr double restDistance = 1e-4;
constexpr double restSpeed = 1e-3;
} // namespace

Spring::Spring(double response, double damping, QObject *parent)
    : QObject(parent)
    , m_stiffness(std::pow(2 * M_PI / response, 2))
    , m_dampingCoefficient(4 * M_PI * damping / response)
{
    m_timer.setInterval(frameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Spring::tick);
}

void Spring::setTarget(double target)
{
    m_target = target;
    if (reducedMotion()) {
        jumpTo(target);
        return;
    }
    if (settled() || m_timer.isActive())
        return;
    m_clock.start();
    m_timer.start();
}

void Spring::jumpTo(double value)
{
    m_timer.stop();
    m_target = value;
    m_velocity = 0;
    setValue(value);
}

void Spring::tick()
{
    const double elapsed = qMin(m_clock.restart() / 1000.0, longestFrame);
    integrate(elapsed);
    if (settled()) {
        jumpTo(m_target);
        return;
    }
    emit valueChanged(m_value);
}

void Spring::integrate(double seconds)
{
    // Semi-implicit Euler: the velocity first, then the position with the new velocity,
    // which keeps the spring's energy from creeping up.
    while (seconds > 0) {
        const double step = qMin(seconds, integrationStep);
        const double force = -m_stiffness * (m_value - m_target) - m_dampingCoefficient * m_velocity;
        m_velocity += force * step;
        m_value += m_velocity * step;
        seconds -= step;
    }
}

bool Spring::settled() const
{
    return std::abs(m_value - m_target) < restDistance && std::abs(m_velocity) < restSpeed;
}

void Spring::setValue(double value)
{
    m_value = value;
    emit valueChanged(m_value);
}

} // namespace kavo
