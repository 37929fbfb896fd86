// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"
#include "core/Clock.h"
#include "engine/platform/Platform.h"

#include "core/Escaped.h"
#include "core/NativePath.h"

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// History never reads more than this from the end of the log, however long it has grown.
constexpr qint64 tailBytes = 256 * 1024;

// The last `tailBytes` of a regular file; nothing when it is anything else (a FIFO there would
// block the reader, a device would never end).
QByteArray tailOfRegularFile(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray tail;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const qint64 start = std::max<qint64>(0, info.st_size - tailBytes);
        tail.resize(info.st_size - start);
        qint64 got = 0;
        for (ssize_t n; got < tail.size() && (n = ::pread(fd, tail.data() + got, size_t(tail.size() - got), start + got)) > 0;)
            got += n;
        tail.truncate(got);
        if (start > 0) // the first line was cut by the window: it is not shown half
            tail.remove(0, tail.indexOf('\n') + 1);
    }
    ::close(fd);
    return tail;
}

} // namespace

QString logPath()
{
    return Platform::current().logsDir() + QStringLiteral("/Kavo.log");
}

void log(const QString &message)
{
    // Qt::ISODate of a UTC time is exactly "2026-01-31T14:05:09Z": whole seconds, "Z".
    const QString stamp = Clock::nowUtc().toString(Qt::ISODate);
    const QByteArray line = (stamp + u' ' + escapedControls(message) + u'\n').toUtf8();

    // One write to a file opened for appending lands whole at the end even when another
    // worker logs at the same moment; opening and closing per line holds nothing open.
    // The log tells what was removed from where: only its owner reads it. O_NONBLOCK keeps a
    // FIFO in its place from stalling the worker that logs.
    const int fd = ::open(nativePath(logPath()).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // A log that has another name elsewhere (a hard link planted to a file of the user's)
    // is not written to; one made readable to others before is made private again.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
        ::close(fd);
        return;
    }
    if ((st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    [[maybe_unused]] const auto written = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
    ::close(fd);
}

QStringList logTail(int count)
{
    QStringList lines;
    for (const QByteArray &line : tailOfRegularFile(logPath()).split('\n')) {
        if (line.isEmpty())
            continue;
        // Line by line, so one damaged line (a write cut short by a full disk) costs only
        // the characters it damaged.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        lines.append(QString(decoder(line)));
    }
    lines.remove(0, std::max<qsizetype>(0, lines.size() - count));
    return lines;
}

} // namespace kavo::Engine
