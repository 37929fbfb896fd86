// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Format.h"

#include "core/Text.h"

#include <QLocale>
#include <array>

namespace kavo {

namespace {

// Turns byte counts and dates into display text. A byte count is divided, with rounding, by each
// decimal unit in turn, giving a whole number of last shown digits; the first unit that keeps the
// value below 1000 is written out with its fraction. Dates take a separate path that follows the
// language preference.
struct Unit {
    const char *name;
    int fractionDigits;
    qint64 divisor; // bytes per last shown digit: 10^(3 × unit index − fraction digits)
};

// fmt takes the first unit that fits, so the order must stay from smallest to largest.
constexpr std::array<Unit, 7> units{{
    {"bytes", 0, 1},
    {"KB", 0, 1'000},
    {"MB", 1, 100'000},
    {"GB", 2, 10'000'000},
    {"TB", 2, 10'000'000'000},
    {"PB", 2, 10'000'000'000'000},
    {"EB", 2, 10'000'000'000'000'000},
}};

constexpr qint64 power10(int exponent)
{
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Rounds half up without the overflow that adding half the divisor would risk near the top.
qint64 roundedQuotient(qint64 bytes, qint64 divisor)
{
    const qint64 quotient = bytes / divisor;
    const qint64 remainder = bytes % divisor;
    return remainder >= divisor - remainder ? quotient + 1 : quotient;
}

QString number(qint64 scaled, int fractionDigits)
{
    const qint64 scale = power10(fractionDigits);
    QString text = QString::number(scaled / scale);
    // The padding restores lost zeros: 1,050,000,000 bytes is 105 in GB, and 105 % 100 = 5 must
    // become "05" to read 1.05.
    QString fraction = QString::number(scaled % scale).rightJustified(fractionDigits, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLocale().decimalPoint() + fraction;
    return text;
}

} // namespace

QString fmt(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 MB");
    if (bytes == 1)
        return QStringLiteral("1 byte");

    // Pick the unit after rounding, so 999,999 bytes read "1 MB" rather than "1000 KB".
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit &unit = units[i];
        const qint64 scaled = roundedQuotient(bytes, unit.divisor);
        const bool lastUnit = i + 1 == units.size();
        // 999,950,000 bytes rounds to 10000 tenths of a MB, which is not below 1000 × 10, so the
        // GB row turns it into "1 GB".
        if (scaled < 1000 * power10(unit.fractionDigits) || lastUnit)
            return number(scaled, unit.fractionDigits) + u' ' + QLatin1StringView(unit.name);
    }
    return {};
}

QString shortDate(const QDateTime &when)
{
    using namespace Qt::StringLiterals;
    // The code that tr hands back reveals the current language.
    const bool indonesian = kavo::tr(u"id"_s, u"en"_s) == u"id"_s;
    const QLocale locale = indonesian ? QLocale(QLocale::Indonesian) : QLocale(QLocale::English);
    return locale.toString(when.date(), indonesian ? u"d MMM yyyy"_s : u"MMM d, yyyy"_s);
}

} // namespace kavo
