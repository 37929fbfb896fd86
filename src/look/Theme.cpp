// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Theme.h"

#include "core/Prefs.h"
#include "engine/platform/Platform.h"
#include "look/Skin.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// One appearance's neutrals. Kept a touch away from pure grey so the skins' soft meshes
// and the palette of dialogs feel like one family.
struct Tones {
    QRgb window;
    QRgb base;
    QRgb alternateBase;
    QRgb button;
    QRgb text;
    QRgb secondary;
    QRgb disabledText;
    QRgb placeholder;
    QRgb light;
    QRgb midlight;
    QRgb mid;
    QRgb dark;
    QRgb shadow;
    QRgb quaternary; // with alpha: it is laid over whatever lies below
};

constexpr Tones lightTones{
    0xFFF4F5F6, 0xFFFFFFFF, 0xFFF7F8F9, 0xFFFBFBFC, 0xFF1D1D1F, 0xFF6C6F75, 0xFFA7AAAF, 0xFF8E9196,
    0xFFFFFFFF, 0xFFECEDEF, 0xFFCFD2D6, 0xFFA9ADB3, 0xFF7A7E84, 0x1A000000,
};

constexpr Tones darkTones{
    0xFF1C1D1F, 0xFF26282B, 0xFF2A2C2F, 0xFF2E3034, 0xFFECEDEE, 0xFF9A9DA3, 0xFF64676C, 0xFF7F8389,
    0xFF3C3E42, 0xFF34363A, 0xFF4A4D52, 0xFF141516, 0xFF0A0A0B, 0x1FFFFFFF,
};

const Tones &tones(bool dark)
{
    return dark ? darkTones : lightTones;
}

QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

void setRoles(QPalette &palette, QPalette::ColorGroup group, const Tones &t, bool disabled)
{
    const QColor text = rgba(disabled ? t.disabledText : t.text);
    palette.setColor(group, QPalette::Window, rgba(t.window));
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Base, rgba(t.base));
    palette.setColor(group, QPalette::AlternateBase, rgba(t.alternateBase));
    palette.setColor(group, QPalette::ToolTipBase, rgba(t.base));
    palette.setColor(group, QPalette::ToolTipText, rgba(t.text));
    palette.setColor(group, QPalette::PlaceholderText, rgba(t.placeholder));
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Button, rgba(t.button));
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::BrightText, Qt::white);
    palette.setColor(group, QPalette::Light, rgba(t.light));
    palette.setColor(group, QPalette::Midlight, rgba(t.midlight));
    palette.setColor(group, QPalette::Mid, rgba(t.mid));
    palette.setColor(group, QPalette::Dark, rgba(t.dark));
    palette.setColor(group, QPalette::Shadow, rgba(t.shadow));
}

QPalette makePalette(bool dark)
{
    QPalette palette;
    const Tones &t = tones(dark);
    const QColor highlight = accent(currentSkin(), dark);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        setRoles(palette, group, t, disabled);
        palette.setColor(group, QPalette::Highlight, disabled ? rgba(t.mid) : highlight);
        palette.setColor(group, QPalette::HighlightedText, textOn(highlight));
        palette.setColor(group, QPalette::Link, highlight);
        palette.setColor(group, QPalette::LinkVisited, highlight.darker(115));
    }
    return palette;
}

// Fusion draws every control from the palette alone, so our colours look the same on any
// desktop; the native styles would mix in their own.
void useFusionOnce()
{
    if (QApplication::style()->name().compare(u"fusion"_s, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
}

// A label given no text style reads in the body style: otherwise it would take the
// desktop's default size, which is smaller than the hints and footers around it.
void useBodyFontOnce()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    QApplication::setFont(textStyle(TextStyle::headline, QFont::Normal));
}

bool desktopIsDark()
{
    return Platform::current().colorScheme() == ColorScheme::dark;
}

} // namespace

Appearance appearanceFrom(const QString &stored)
{
    if (stored == u"terang"_s)
        return Appearance::light;
    if (stored == u"gelap"_s)
        return Appearance::dark;
    return Appearance::system;
}

std::optional<bool> scheme(const QString &stored)
{
    switch (appearanceFrom(stored)) {
    case Appearance::light: return false;
    case Appearance::dark: return true;
    case Appearance::system: return std::nullopt;
    }
    return std::nullopt;
}

void applyAppearance(const QString &stored)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    useFusionOnce();
    useBodyFontOnce();
    QApplication::setPalette(makePalette(scheme(stored).value_or(desktopIsDark())));
    emit ThemeNotifier::instance().changed();
}

void applyAppearance()
{
    applyAppearance(Prefs::text(Prefs::appearance, u"sistem"_s));
}

bool isDark()
{
    if (!QCoreApplication::instance())
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

QColor accent()
{
    return accent(currentSkin(), isDark());
}

QColor systemOrange()
{
    return isDark() ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

QColor systemRed()
{
    return isDark() ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}

QColor colorFor(ColorRole role)
{
    switch (role) {
    case ColorRole::accent: return accent();
    case ColorRole::systemOrange: return systemOrange();
    case ColorRole::secondaryText: return secondaryText();
    }
    return secondaryText();
}

QColor textOn(const QColor &fill)
{
    // White where it reads well enough (4.5:1, the usual bar for text), else whichever of
    // white and near black reads better: several accents sit right in the middle.
    const QColor white(Qt::white), ink(0x0A, 0x0A, 0x0B);
    const double onWhite = contrastRatio(white, fill);
    return onWhite >= 4.5 || onWhite >= contrastRatio(ink, fill) ? white : ink;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor primaryText()
{
    return rgba(tones(isDark()).text);
}

QColor secondaryText()
{
    return rgba(tones(isDark()).secondary);
}

QColor quaternary()
{
    return rgba(tones(isDark()).quaternary);
}

QColor controlBackground()
{
    return rgba(tones(isDark()).base);
}

QColor withOpacity(const QColor &color, qreal opacity)
{
    QColor faded = color;
    faded.setAlphaF(qBound(0.0, color.alphaF() * opacity, 1.0));
    return faded;
}

TintColours tintColours(const QColor &colour)
{
    const QColor surface = isDark() ? QColor(0x2C, 0x2C, 0x30) : QColor(Qt::white);
    constexpr qreal tint = 0.16;
    const QColor fill = QColor::fromRgbF(surface.redF() + (colour.redF() - surface.redF()) * tint,
                                         surface.greenF() + (colour.greenF() - surface.greenF()) * tint,
                                         surface.blueF() + (colour.blueF() - surface.blueF()) * tint);
    // Towards white on a dark fill, towards black on a light one, keeping hue and saturation.
    QColor ink = colour.toHsl();
    const qreal step = isDark() ? 0.02 : -0.02;
    while (contrastRatio(ink, fill) < 4.5 && ink.lightnessF() > 0 && ink.lightnessF() < 1)
        ink.setHslF(ink.hslHueF(), ink.hslSaturationF(), qBound(0.0, ink.lightnessF() + step, 1.0));
    return {fill, ink.toRgb()};
}

QColor badgeColour(ColorRole role)
{
    const QColor colour = colorFor(role);
    if (role != ColorRole::accent)
        return colour;
    const int apart = std::abs(colour.hslHue() - systemOrange().hslHue());
    const bool distinct = colour.hslSaturationF() >= 0.3 && colour.hslHue() >= 0 && std::min(apart, 360 - apart) >= 45;
    if (distinct)
        return colour;
    return isDark() ? QColor(0x30, 0xD1, 0x58) : QColor(0x24, 0x8A, 0x3D);
}

QColor focusRing()
{
    return withOpacity(accent(), 0.9);
}

QFont textStyle(TextStyle style)
{
    return textStyle(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont textStyle(TextStyle style, QFont::Weight weight)
{
    // The designs give macOS point sizes, which are pixels there. Linux faces draw a little
    // smaller at the same pixel size, so they get 15% more; set in points (72 per 96 pixels)
    // so a desktop's own font scaling still applies.
    constexpr qreal linuxPointsPerMacPoint = 1.15 * 72.0 / 96.0;
    qreal macSize = 13;
    switch (style) {
    case TextStyle::headline: macSize = 13; break;
    case TextStyle::callout: macSize = 12; break;
    case TextStyle::caption: macSize = 10; break;
    case TextStyle::title2: macSize = 17; break;
    case TextStyle::title3: macSize = 15; break;
    case TextStyle::largeTitle: macSize = 26; break;
    }
    QFont font = QCoreApplication::instance() ? QApplication::font() : QFont();
    font.setPointSizeF(macSize * linuxPointsPerMacPoint);
    font.setWeight(weight);
    return font;
}

bool reducedMotion()
{
    return qEnvironmentVariable("KAVO_REDUCED_MOTION") == u"1"_s || Platform::current().desktopReducesMotion();
}

void followDesktopLook(QObject *context)
{
    // A forced light or dark palette stays as it is; the announcement still goes out, so
    // views that animate read the desktop's animation setting again.
    Platform::current().followDesktopLook(context, [] { applyAppearance(); });
}

} // namespace kavo
