// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <utility>

namespace kavo {

// The five colour themes. The order is the order of the picker; the stored text of each
// case is its name in lower case (rawValue).
enum class Skin { sage, ocean, sunrise, forest, graphite };

const QList<Skin> &allSkins();

// The text stored under the preference "skin".
QString rawValue(Skin skin);
bool isKnownSkin(const QString &text);
// Anything that is not a known stored text falls back to sage, so an old or hand-edited
// preference still gives a usable look.
Skin skinFromText(const QString &text);
// Read from the preference on every call: views read it when they are built.
Skin currentSkin();

// The display name, in the current language.
QString name(Skin skin);

// Buttons, icons and highlights.
QColor accent(Skin skin, bool dark);
// The progress ring's two colours, also the swatch gradient; the same in both appearances.
std::pair<QColor, QColor> ring(Skin skin);
// The 3 × 3 background mesh, row by row from the top left: a diagonal colour D, an edge
// colour E and a corner colour C laid out as D E C / E D E / C E D.
std::array<QColor, 9> mesh(Skin skin, bool dark);

// The skin's optional decorative picture (":/Skins/<raw>.jpg"); null when there is none.
QImage art(Skin skin);

} // namespace kavo
