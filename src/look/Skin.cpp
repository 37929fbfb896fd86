// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Skin.h"

#include "core/Prefs.h"
#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The three colours a mesh is made of, for one appearance.
struct MeshColours {
    // The diagonal colour fills three mesh points, the edge colour four and the corner colour the
    // remaining two, as mesh() lays them out.
    QRgb diagonal;
    QRgb edge;
    QRgb corner;
};

// Colours are written as 0xRRGGBB without an alpha byte, so they go through opaque() before they
// leave this file.
struct SkinColours {
    QRgb accentLight;
    QRgb accentDark;
    QRgb ring1;
    QRgb ring2;
    MeshColours light;
    MeshColours dark;
};

// The row is picked by the enum's numeric value, so the rows must follow the order of Skin and
// each case needs one: forest is 3 and takes the fourth row.
const SkinColours &colours(Skin skin)
{
    static const SkinColours table[] = {
        // sage
        {0x0E8F80, 0x34B3A2, 0x0E8F80, 0x6CCB9F, {0xEEF6F2, 0xF7FAF8, 0xD9EFE6}, {0x0F1A18, 0x0B1211, 0x12302B}},
        // ocean
        {0x1F6FB2, 0x4A9BE0, 0x1F6FB2, 0x5CC6E0, {0xEDF4FA, 0xF6FAFD, 0xD6E8F6}, {0x0D1622, 0x0A0F17, 0x0F2A44}},
        // sunrise
        {0xC2620F, 0xF0A04B, 0xE0702A, 0xF4C25B, {0xFBF3EA, 0xFDF9F4, 0xF8E2CB}, {0x1C140E, 0x120D09, 0x3A2412}},
        // forest
        {0x2F6B3A, 0x7DB56A, 0x2F6B3A, 0xC9A94A, {0xF0F4EC, 0xF8F8F1, 0xDFE9D6}, {0x0E150F, 0x0A0E09, 0x1D2E19}},
        // graphite
        {0x3C4148, 0xC9CDD3, 0x5B616A, 0xB4BAC2, {0xF4F5F6, 0xFAFAFB, 0xE6E8EB}, {0x141517, 0x0E0F10, 0x22252A}},
    };
    return table[static_cast<int>(skin)];
}

QColor opaque(QRgb rgb)
{
    // Fills the alpha byte the table leaves at zero: 0x0E8F80 becomes 0xFF0E8F80.
    return QColor::fromRgb(rgb | 0xFF000000u);
}

} // namespace

const QList<Skin> &allSkins()
{
    static const QList<Skin> skins{Skin::sage, Skin::ocean, Skin::sunrise, Skin::forest, Skin::graphite};
    return skins;
}

QString rawValue(Skin skin)
{
    switch (skin) {
    case Skin::sage: return u"sage"_s;
    case Skin::ocean: return u"ocean"_s;
    case Skin::sunrise: return u"sunrise"_s;
    case Skin::forest: return u"forest"_s;
    case Skin::graphite: return u"graphite"_s;
    }
    // Reached only by a value outside the enum; it gives the same text skinFromText() falls back
    // to.
    return u"sage"_s;
}

// The match is exact and case-sensitive, so "Ocean" is unknown. This tells a stored "sage" from
// the fallback to sage, which skinFromText() alone cannot.
bool isKnownSkin(const QString &text)
{
    for (Skin skin : allSkins()) {
        if (rawValue(skin) == text)
            return true;
    }
    return false;
}

Skin skinFromText(const QString &text)
{
    for (Skin skin : allSkins()) {
        if (rawValue(skin) == text)
            return skin;
    }
    return Skin::sage;
}

Skin currentSkin()
{
    // Whatever text the preference holds, the result is one of the listed skins, so it can safely
    // index the colour table.
    return skinFromText(Prefs::text(Prefs::skin, u"sage"_s));
}

// For display only: the text can change with the language, so it must not be stored or compared in
// place of rawValue().
QString name(Skin skin)
{
    switch (skin) {
    case Skin::sage: return u"Sage"_s;
    case Skin::ocean: return tr(u"Samudra"_s, u"Ocean"_s);
    case Skin::sunrise: return tr(u"Fajar"_s, u"Sunrise"_s);
    case Skin::forest: return tr(u"Hutan"_s, u"Forest"_s);
    case Skin::graphite: return tr(u"Grafit"_s, u"Graphite"_s);
    }
    return {};
}

QColor accent(Skin skin, bool dark)
{
    const SkinColours &c = colours(skin);
    return opaque(dark ? c.accentDark : c.accentLight);
}

std::pair<QColor, QColor> ring(Skin skin)
{
    const SkinColours &c = colours(skin);
    return {opaque(c.ring1), opaque(c.ring2)};
}

std::array<QColor, 9> mesh(Skin skin, bool dark)
{
    const MeshColours &m = dark ? colours(skin).dark : colours(skin).light;
    const QColor d = opaque(m.diagonal);
    const QColor e = opaque(m.edge);
    const QColor c = opaque(m.corner);
    return {d, e, c,
            e, d, e,
            c, e, d};
}

// The path is built from the stored text, so ocean loads ":/Skins/ocean.jpg"; changing a raw value
// also changes which picture is looked up.
QImage art(Skin skin)
{
    // A missing or unreadable picture gives a null image, and the views then leave it out.
    return QImage(u":/Skins/"_s + rawValue(skin) + u".jpg"_s);
}

} // namespace kavo
