// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RelativeTime.h"

#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Puts the distance between two times into words. The signed difference in seconds gives the
// direction and the length; the first unit that fits into the length supplies the count. Both
// language versions are then built and tr picks one.
constexpr qint64 daySeconds = 86'400;

struct TimeUnit {
    qint64 seconds;
    const char *english;
    const char *indonesian;
    // The named form of exactly one unit back and ahead ("yesterday"), where there is one.
    const char *lastEnglish = nullptr, *nextEnglish = nullptr, *lastIndonesian = nullptr, *nextIndonesian = nullptr;
};

// Must run from largest to smallest, as the first fit wins. Months and years have fixed lengths,
// so 360 days reads "12 months ago".
constexpr TimeUnit timeUnits[] = {
    {365 * daySeconds, "year", "tahun", "last year", "next year", "tahun lalu", "tahun depan"},
    {30 * daySeconds, "month", "bulan", "last month", "next month", "bulan lalu", "bulan depan"},
    {7 * daySeconds, "week", "minggu", "last week", "next week", "minggu lalu", "minggu depan"},
    {daySeconds, "day", "hari", "yesterday", "tomorrow", "kemarin", "besok"},
    {3600, "hour", "jam"},
    {60, "minute", "menit"},
    {1, "second", "detik"},
};

} // namespace

QString relativeWhen(const QDateTime &when, const QDateTime &now)
{
    // Positive when `when` lies before `now`.
    const qint64 ago = when.secsTo(now);
    const qint64 span = qAbs(ago);
    const bool past = ago >= 0;
    if (span < 1)
        return kavo::tr(u"sekarang"_s, u"now"_s);
    for (const TimeUnit &unit : timeUnits) {
        if (span < unit.seconds)
            continue;
        // Rounds down: 47 hours is one whole day and reads "yesterday", while 48 hours reads "2
        // days ago".
        const qint64 count = span / unit.seconds;
        if (count == 1 && unit.lastEnglish) {
            return past ? kavo::tr(QString::fromLatin1(unit.lastIndonesian), QString::fromLatin1(unit.lastEnglish))
                        : kavo::tr(QString::fromLatin1(unit.nextIndonesian), QString::fromLatin1(unit.nextEnglish));
        }
        // Only the English noun takes a plural ending: "3 hours" but "3 jam".
        const QString english = u"%1 %2%3"_s.arg(QString::number(count), QLatin1StringView(unit.english), count == 1 ? u""_s : u"s"_s);
        const QString indonesian = u"%1 %2"_s.arg(QString::number(count), QLatin1StringView(unit.indonesian));
        return past ? kavo::tr(indonesian + u" yang lalu"_s, english + u" ago"_s)
                    : kavo::tr(u"dalam "_s + indonesian, u"in "_s + english);
    }
    // Not reached: a span of at least one second fits the last row.
    return {};
}

} // namespace kavo
