// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"
#include "look/ThemeNotifier.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <optional>

// The light and dark appearance Kavo draws in: its own palettes, the label colours and the
// text styles every view shares. Colours are meant to be read while painting, so a switch
// of appearance shows on the next repaint without rebuilding anything.
namespace kavo {

enum class Appearance { system, light, dark };

// The named text styles of the designs (sizes given there in macOS points); largeTitle is
// the pages' own titles. The application's default font is the body: the headline's size
// in the regular weight.
enum class TextStyle { headline, callout, caption, title2, title3, largeTitle };

// "terang" is light, "gelap" dark; anything else follows the desktop.
Appearance appearanceFrom(const QString &stored);
// True for dark, false for light, nullopt to follow the desktop.
std::optional<bool> scheme(const QString &stored);

// Sets Kavo's light or dark palette on the application ("sistem" asks the desktop, and an
// unknown desktop scheme counts as light), then announces it through ThemeNotifier. The
// palette's highlight is the skin's accent, so apply it again after the skin changes.
void applyAppearance(const QString &stored);
// The same for the stored preference "appearance".
void applyAppearance();

// Whether the palette in use is a dark one.
bool isDark();

// The current skin's accent for the appearance in use.
QColor accent();
QColor colorFor(ColorRole role);
QColor systemOrange();
QColor systemRed();

// Text and glyphs drawn on a fill of `fill`: white when it reaches a contrast of 4.5:1,
// otherwise near black when that reads better (most accents of the dark appearance).
QColor textOn(const QColor &fill);
// The WCAG contrast ratio of two opaque colours, from 1 (same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// Hierarchical label colours of the appearance in use; quaternary is the faint one used
// for tracks and hairlines.
QColor primaryText();
QColor secondaryText();
QColor quaternary();
// The fill of plain controls (text fields, quiet buttons).
QColor controlBackground();

// `color` with its opacity multiplied by `opacity`.
QColor withOpacity(const QColor &color, qreal opacity);
// A small label on a tint of its own colour (a risk badge, the result chip): an opaque fill,
// so nothing behind it can spoil the contrast, and an ink of the same hue that reads on it
// at 4.5:1 or better.
struct TintColours {
    QColor fill;
    QColor ink;
};
TintColours tintColours(const QColor &colour);
// The colour a risk badge is drawn in: its role's colour, except that "safe" leaves the
// accent for green when the accent could pass for the orange of "review" or the grey of
// "in the app" (the Sunrise and Graphite skins), so the kinds always differ in hue.
QColor badgeColour(ColorRole role);

// The outline that shows where the keyboard is: the accent, strong enough to see on any skin.
QColor focusRing();

// The application's font family at the style's size, in its usual weight (semibold for
// the headline, regular otherwise), or in `weight`.
QFont textStyle(TextStyle style);
QFont textStyle(TextStyle style, QFont::Weight weight);

// Whether motion should be kept to a minimum: KAVO_REDUCED_MOTION=1 in the environment, or
// the desktop's animations switched off.
bool reducedMotion();

// Applies the appearance again whenever the desktop switches between light and dark or
// turns its animations on or off, for as long as `context` lives.
void followDesktopLook(QObject *context);

} // namespace kavo
