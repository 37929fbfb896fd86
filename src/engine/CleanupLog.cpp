// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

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

bool isLineOrLayoutControl(char32_t c)
{
    // Line and paragraph separators break a line on screen; the bidirectional controls can
    // make a path read as something else.
    return QChar::category(c) == QChar::Other_Control || c == 0x2028 || c == 0x2029 || c == 0x061C
        || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The byte a lone surrogate U+DC80..U+DCFF stands for in a path that is not UTF-8.
std::optional<uint> escapedByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF ? std::optional(uint(c.unicode() - 0xDC00)) : std::nullopt;
}

// Each message stays one line that says only what it says: a file name may hold a line
// feed. The backslash is escaped too, so every escape reads one way.
QString escapedMessage(const QString &message)
{
    QString escaped;
    escaped.reserve(message.size());
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message.at(i);
        if (c.isHighSurrogate() && i + 1 < message.size() && message.at(i + 1).isLowSurrogate()) {
            escaped += c;
            escaped += message.at(++i);
        } else if (c == u'\\') {
            escaped += u"\\\\"_s;
        } else if (c == u'\n') {
            escaped += u"\\n"_s;
        } else if (c == u'\r') {
            escaped += u"\\r"_s;
        } else if (c == u'\t') {
            escaped += u"\\t"_s;
        } else if (const auto byte = escapedByte(c)) {
            escaped += u"\\x%1"_s.arg(*byte, 2, 16, QChar(u'0'));
        } else if (isLineOrLayoutControl(c.unicode())) {
            escaped += c.unicode() < 0x100 ? u"\\x%1"_s.arg(uint(c.unicode()), 2, 16, QChar(u'0'))
                                           : u"\\u%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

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
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QByteArray line = (stamp + u' ' + escapedMessage(message) + u'\n').toUtf8();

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
