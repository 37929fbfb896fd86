// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Prefs.h"

#include "core/BoundedRead.h"
#include "core/PrefsNotifier.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace kavo::Prefs {

namespace {

// Kavo.conf is far smaller; a file larger than this is not one Kavo wrote.
constexpr qint64 storeLimitBytes = 1024 * 1024;

// The folder QSettings keeps the user's files in (QSettings::setPath may have moved it),
// asked of a settings object whose files never exist.
QString userSettingsFolder()
{
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, u"kavo-settings-probe"_s, u"probe"_s);
    return QFileInfo(QFileInfo(probe.fileName()).path()).path();
}

// QSettings reads its files whole, with a blocking open, the moment it is made: a FIFO
// standing as Kavo.conf would hang every preference read, /dev/zero would fill memory. So the
// files are looked at first; when one is not a regular file of a sane size, the defaults stand
// and changes are not kept, rather than handing the file over.
bool storeIsSafe()
{
    const QString folder = userSettingsFolder();
    for (const QString &file : {folder + u"/Kavo/Kavo.conf"_s, folder + u"/Kavo.conf"_s}) {
        if (checkOutsideFile(file, storeLimitBytes) == FileCheck::unsafe)
            return false;
    }
    return true;
}

std::optional<QSettings> store()
{
    if (!storeIsSafe())
        return std::nullopt;
    return std::optional<QSettings>(std::in_place, u"Kavo"_s, u"Kavo"_s);
}

QVariant stored(const char *key)
{
    const auto settings = store();
    return settings ? settings->value(QLatin1StringView(key)) : QVariant();
}

} // namespace

bool contains(const char *key)
{
    const auto settings = store();
    return settings && settings->contains(QLatin1StringView(key));
}

QString text(const char *key, const QString &fallback)
{
    const QVariant value = stored(key);
    return value.isValid() ? value.toString() : fallback;
}

bool flag(const char *key, bool fallback)
{
    const QVariant value = stored(key);
    return value.isValid() ? value.toBool() : fallback;
}

double number(const char *key, double fallback)
{
    bool ok = false;
    const double value = stored(key).toDouble(&ok);
    return ok ? value : fallback;
}

std::optional<QDateTime> date(const char *key)
{
    const QDateTime value = stored(key).toDateTime();
    if (!value.isValid())
        return std::nullopt;
    return value;
}

void set(const char *key, const QVariant &value)
{
    if (auto settings = store())
        settings->setValue(QLatin1StringView(key), value);
    emit PrefsNotifier::instance().changed(QString::fromLatin1(key));
}

void remove(const char *key)
{
    if (auto settings = store())
        settings->remove(QLatin1StringView(key));
    emit PrefsNotifier::instance().changed(QString::fromLatin1(key));
}

} // namespace kavo::Prefs
