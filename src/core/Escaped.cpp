// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Escaped.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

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

} // namespace

QString escapedControls(const QString &message)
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

} // namespace kavo
