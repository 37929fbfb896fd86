// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace kavo::Engine {

QString logPath()
{
    return Platform::current().logsDir() + QStringLiteral("/Kavo.log");
}

void log(const QString &message)
{
    // Qt::ISODate of a UTC time is exactly "2026-01-31T14:05:09Z": whole seconds, "Z".
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QByteArray line = (stamp + u' ' + message + u'\n').toUtf8();

    // One write to a file opened for appending lands whole at the end even when another
    // worker logs at the same moment; opening and closing per line holds nothing open.
    const int fd = ::open(QFile::encodeName(logPath()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const auto written = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
    ::close(fd);
}

} // namespace kavo::Engine
