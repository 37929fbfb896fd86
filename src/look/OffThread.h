// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <utility>

namespace kavo {

// Runs `work` on a worker of `pool` and hands what it returns to `done` on the interface
// thread, unless `context` is gone by then. For the few disk reads a view needs (a bundle's
// icon, whether the home folder opens): a slow or hung disk must never freeze the window.
// `work` gets no pointer to a widget; it works on the copies it captured. The pool belongs to
// whoever waits for its jobs before what they read goes away (Model::viewJobs()), never
// Qt's global pool, which nobody waits for.
template <typename Work, typename Done>
void offThread(QThreadPool &pool, QObject *context, Work work, Done done)
{
    QPointer<QObject> guard(context);
    pool.start([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            qApp,
            [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace kavo
