// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <functional>

namespace kavo {

// The desktop's light or dark preference and its animation setting. Both are read from the
// settings portal (org.freedesktop.portal.Settings, which GNOME, KDE and most other desktops
// serve), then from GNOME's own settings, then from KDE's kdeglobals; the portal's
// SettingChanged signal makes them follow the desktop while Kavo runs.
//
// Lives on the interface thread, whose event loop delivers the signal; the getters may be
// read from any thread.
class DesktopLook : public QObject {
    Q_OBJECT
public:
    struct Sources {
        QDBusConnection bus;
        // A key of GNOME's "org.gnome.desktop.interface" settings as text ("true"/"false"
        // for a switch); nullopt where GNOME's settings are not installed.
        std::function<std::optional<QString>(const QString &key)> gnomeInterface;
        // KDE's kdeglobals file.
        QString kdeGlobals;
    };

    explicit DesktopLook(Sources sources, QObject *parent = nullptr);

    ColorScheme colorScheme() const { return m_scheme.load(); }
    bool reducesMotion() const { return m_reducesMotion.load(); }

    // How long one question to the portal may take; a desktop without one answers at once.
    static constexpr int portalTimeoutMs = 1500;

signals:
    // The scheme or the animation setting changed.
    void changed();

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    struct Reading;
    void read();

    Sources m_sources;
    std::atomic<ColorScheme> m_scheme{ColorScheme::unknown};
    std::atomic<bool> m_reducesMotion{false};
};

// GNOME's own settings through GSettings, for desktops whose portal does not answer.
std::optional<QString> gnomeInterfaceSetting(const QString &key);

} // namespace kavo
