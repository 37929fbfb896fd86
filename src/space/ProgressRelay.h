// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QString>

namespace kavo {

// Hands progress to the interface thread without flooding it: at most one report waits in
// the queue at a time, and it carries the newest figures when it is delivered.
class ProgressRelay {
public:
    struct Report {
        double fraction = 0;
        QString name;
    };

    // Returns true when the caller must post a delivery.
    bool store(double fraction, const QString &name)
    {
        QMutexLocker lock(&m_mutex);
        m_latest = {fraction, name};
        const bool mustPost = !m_posted;
        m_posted = true;
        return mustPost;
    }

    Report take()
    {
        QMutexLocker lock(&m_mutex);
        m_posted = false;
        return m_latest;
    }

private:
    QMutex m_mutex;
    Report m_latest;
    bool m_posted = false;
};

} // namespace kavo
