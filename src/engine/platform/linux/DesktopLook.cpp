// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/DesktopLook.h"

#include "core/BoundedRead.h"

#include <QDBusMessage>
#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceGroup = u"org.freedesktop.appearance"_s;
const QString gnomeGroup = u"org.gnome.desktop.interface"_s;
const QString kdeGroupPrefix = u"org.kde.kdeglobals"_s;
// The portal's answer when it knows the key's group but not the key.
const QString portalNotFound = u"org.freedesktop.portal.Error.NotFound"_s;

// kdeglobals is a few kilobytes; anything much larger is not one.
constexpr qint64 maxKdeGlobalsBytes = 256 * 1024;

// Settings.Read wraps the value in a second variant.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// One key of an INI-style kdeglobals group.
std::optional<QString> kdeValue(const QString &file, QStringView group, QStringView key)
{
    const std::optional<QByteArray> globals = readBounded(file, maxKdeGlobalsBytes);
    if (!globals)
        return std::nullopt;
    QString current;
    for (const QByteArray &raw : globals->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            current = line.mid(1, line.indexOf(u']') - 1);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current == group && equals > 0 && QStringView(line).left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

// One pass over the sources. A portal that fails to answer once is not asked again in the
// same pass, so a hung portal costs one time-out, not one per key.
struct DesktopLook::Reading {
    const Sources &sources;
    bool portalAnswers = true;

    std::optional<QVariant> portal(const QString &group, const QString &key)
    {
        if (!portalAnswers || !sources.bus.isConnected())
            return std::nullopt;
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
        call.setArguments({group, key});
        const QDBusMessage reply = sources.bus.call(call, QDBus::Block, portalTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            portalAnswers = reply.errorName() == portalNotFound;
            return std::nullopt;
        }
        return unwrapped(reply.arguments().first());
    }

    std::optional<QString> gnome(const QString &key)
    {
        if (const auto value = portal(gnomeGroup, key))
            return value->toString();
        return sources.gnomeInterface ? sources.gnomeInterface(key) : std::nullopt;
    }

    std::optional<QString> kde(QStringView group, QStringView key) const
    {
        return kdeValue(sources.kdeGlobals, group, key);
    }

    std::optional<ColorScheme> kdeScheme() const
    {
        // The window colour says it best; the scheme's name is the fallback.
        if (const auto window = kde(u"Colors:Window", u"BackgroundNormal")) {
            const QStringList rgb = window->split(u',');
            if (rgb.size() >= 3) {
                const auto [low, high] = std::minmax({rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()});
                return low + high < 255 ? ColorScheme::dark : ColorScheme::light; // lightness under a half
            }
        }
        if (const auto name = kde(u"General", u"ColorScheme"); name && !name->isEmpty())
            return name->contains(u"dark"_s, Qt::CaseInsensitive) ? ColorScheme::dark : ColorScheme::light;
        return std::nullopt;
    }

    ColorScheme scheme()
    {
        // 1 prefers dark, 2 prefers light, 0 states no preference.
        if (const auto preference = portal(appearanceGroup, u"color-scheme"_s)) {
            if (preference->toUInt() == 1)
                return ColorScheme::dark;
            if (preference->toUInt() == 2)
                return ColorScheme::light;
        }
        if (const auto gnomeScheme = gnome(u"color-scheme"_s)) {
            if (*gnomeScheme == u"prefer-dark"_s)
                return ColorScheme::dark;
            if (*gnomeScheme == u"prefer-light"_s)
                return ColorScheme::light;
        }
        if (const auto kdeColours = kdeScheme())
            return *kdeColours;
        // Before GNOME had a colour scheme, a dark theme was the way to ask for one.
        if (const auto theme = gnome(u"gtk-theme"_s); theme && !theme->isEmpty())
            return theme->endsWith(u"-dark"_s, Qt::CaseInsensitive) ? ColorScheme::dark : ColorScheme::light;
        return ColorScheme::unknown;
    }

    bool reducesMotion()
    {
        if (const auto animations = gnome(u"enable-animations"_s))
            return *animations == u"false"_s;
        if (const auto factor = kde(u"KDE", u"AnimationDurationFactor"))
            return factor->toDouble() == 0.0;
        return false;
    }
};

DesktopLook::DesktopLook(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{
    read();
    if (m_sources.bus.isConnected()) {
        m_sources.bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                              SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
}

void DesktopLook::read()
{
    Reading reading{m_sources};
    const ColorScheme scheme = reading.scheme();
    const bool reduced = reading.reducesMotion();
    const bool different = scheme != m_scheme.load() || reduced != m_reducesMotion.load();
    m_scheme = scheme;
    m_reducesMotion = reduced;
    if (different)
        emit changed();
}

void DesktopLook::settingChanged(const QString &group, const QString &, const QDBusVariant &)
{
    // The value in the signal is not enough on its own: "no preference" falls back to the
    // desktop's other settings, so everything is read again.
    if (group == appearanceGroup || group == gnomeGroup || group.startsWith(kdeGroupPrefix))
        read();
}

} // namespace kavo
