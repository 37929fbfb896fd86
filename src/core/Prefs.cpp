// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Prefs.h"

#include "core/PrefsNotifier.h"

#include <QSettings>

namespace kavo::Prefs {

namespace {
QSettings store()
{
    return QSettings(QStringLiteral("Kavo"), QStringLiteral("Kavo"));
}
} // namespace

bool contains(const char *key)
{
    return store().contains(QLatin1StringView(key));
}

QString text(const char *key, const QString &fallback)
{
    const QVariant value = store().value(QLatin1StringView(key));
    return value.isValid() ? value.toString() : fallback;
}

bool flag(const char *key, bool fallback)
{
    const QVariant value = store().value(QLatin1StringView(key));
    return value.isValid() ? value.toBool() : fallback;
}

double number(const char *key, double fallback)
{
    bool ok = false;
    const double value = store().value(QLatin1StringView(key)).toDouble(&ok);
    return ok ? value : fallback;
}

std::optional<QDateTime> date(const char *key)
{
    const QDateTime value = store().value(QLatin1StringView(key)).toDateTime();
    if (!value.isValid())
        return std::nullopt;
    return value;
}

void set(const char *key, const QVariant &value)
{
    store().setValue(QLatin1StringView(key), value);
    emit PrefsNotifier::instance().changed(QString::fromLatin1(key));
}

void remove(const char *key)
{
    store().remove(QLatin1StringView(key));
    emit PrefsNotifier::instance().changed(QString::fromLatin1(key));
}

} // namespace kavo::Prefs
