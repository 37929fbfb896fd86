// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/ShownTicker.h"

#include <QEvent>
#include <QWidget>

namespace kavo {

// Runs a refresh function at a fixed interval while a widget is visible, following its show and
// hide events through an event filter.
ShownTicker::ShownTicker(QWidget *widget, std::function<void()> refresh)
    : QObject(widget), m_timer(this), m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("shownTicker"));
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::VeryCoarseTimer); // a minute give or take a second is fine
    connect(&m_timer, &QTimer::timeout, this, [this] { m_refresh(); });
    widget->installEventFilter(this);
    // A widget already on screen may send no show event, so the timer starts here; its first
    // refresh comes one interval later.
    if (widget->isVisible())
        m_timer.start();
}

bool ShownTicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        m_refresh();
        m_timer.start();
    } else if (event->type() == QEvent::Hide) {
        m_timer.stop();
    }
    return QObject::eventFilter(watched, event);
}

void refreshWhileShown(QWidget *widget, std::function<void()> refresh)
{
    // Not leaked: the widget is the ticker's parent and deletes it.
    new ShownTicker(widget, std::move(refresh));
}

} // namespace kavo
