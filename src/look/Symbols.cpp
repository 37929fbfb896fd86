// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Symbols.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSet>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Turns symbol names into glyphs of a bundled icon font and draws them as text. A fixed table
// pairs names with codepoints; a hash built from it on first use answers lookups, and the font is
// registered on first use too. Painting resolves the name, sizes the font to the rect and draws
// one character, and icons are made by painting the same way into pixmaps. Codepoint 0 stands for
// an unknown name throughout, so no row of the table may use it. Fonts and pixmaps need the GUI
// application object to exist first.
struct SymbolGlyph {
    const char *name;     // the macOS system symbol name
    char32_t codepoint;   // its stand-in in Material Icons (the icon's own name after it)
};

// The Material names follow each codepoint so the choice can be checked against the
// font's list of names.
constexpr SymbolGlyph table[] = {
    {"arrow.clockwise", 0xe5d5},                 // refresh
    {"arrow.clockwise.circle", 0xf053},          // restart_alt
    {"arrow.clockwise.circle.fill", 0xe2e7},     // change_circle
    {"arrow.down.circle", 0xf181},               // arrow_circle_down
    {"arrow.down.circle.fill", 0xf000},          // download_for_offline
    {"arrow.triangle.2.circlepath", 0xe627},     // sync
    {"arrow.up.right.square", 0xe89e},           // open_in_new
    {"arrow.uturn.backward", 0xe166},            // undo
    {"chart.bar.xaxis", 0xe26b},                 // bar_chart
    {"checkmark.circle.fill", 0xe86c},           // check_circle
    {"chevron.left", 0xe5cb},                    // chevron_left
    {"chevron.right", 0xe5cc},                   // chevron_right
    {"circle", 0xe836},                          // radio_button_unchecked
    {"circle.lefthalf.filled", 0xeb37},          // contrast
    {"clock", 0xe8b5},                           // schedule
    {"cpu", 0xe322},                             // memory
    {"cube", 0xe9fe},                            // view_in_ar
    {"doc", 0xe24d},                             // insert_drive_file
    {"doc.badge.clock", 0xf1bb},                 // pending_actions
    {"doc.on.doc", 0xe173},                      // file_copy
    {"ellipsis", 0xe5d3},                        // more_horiz
    {"exclamationmark.triangle.fill", 0xe002},   // warning
    {"externaldrive", 0xe1db},                   // storage
    {"folder", 0xe2c7},                          // folder
    {"gearshape", 0xe8b8},                       // settings
    {"globe", 0xe894},                           // language
    {"hammer", 0xea3c},                          // construction
    {"house", 0xe88a},                           // home
    {"link", 0xe157},                            // link
    {"list.bullet", 0xe241},                     // format_list_bulleted
    {"lock", 0xe897},                            // lock
    {"lock.shield", 0xe32a},                     // security
    {"macwindow", 0xe069},                       // web_asset
    {"magnifyingglass", 0xe8b6},                 // search
    {"magnifyingglass.circle", 0xf02f},          // manage_search
    {"magnifyingglass.circle.fill", 0xf02f},     // manage_search
    {"message", 0xe0ca},                         // chat_bubble
    {"moon", 0xe51c},                            // dark_mode
    {"mug", 0xe541},                             // local_cafe
    {"music.note", 0xe405},                      // music_note
    {"photo", 0xe410},                           // photo
    {"power", 0xe8ac},                           // power_settings_new
    {"shippingbox", 0xe1a1},                     // inventory_2
    {"sparkles", 0xe65f},                        // auto_awesome
    {"sparkles.rectangle.stack", 0xe661},        // auto_awesome_motion
    {"square.grid.2x2", 0xe9b0},                 // grid_view
    {"square.grid.3x3", 0xe5c3},                 // apps
    {"square.on.square", 0xe14d},                // content_copy
    {"sun.max", 0xe518},                         // light_mode
    {"theatermasks", 0xea66},                    // theater_comedy
    {"trash", 0xe872},                           // delete
    {"video", 0xe04b},                           // videocam
    {"xmark", 0xe5cd},                           // close
};

const QHash<QString, char32_t> &lookup()
{
    // Built once, on the first call, and kept until exit, so the returned reference stays valid.
    // If a name stood in the table twice, the later row would win here while symbolNames() would
    // list both.
    static const QHash<QString, char32_t> byName = [] {
        QHash<QString, char32_t> map;
        for (const SymbolGlyph &glyph : table)
            map.insert(QString::fromLatin1(glyph.name), glyph.codepoint);
        return map;
    }();
    return byName;
}

QString fontFamily()
{
    // A failed load is remembered like a successful one: the font is not tried again and the
    // warning appears once. addApplicationFont() reports failure as -1, for which the list of
    // families is empty, so the one check below covers it.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(u":/fonts/MaterialIcons-Regular.ttf"_s);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qWarning("Kavo: the built-in icon font could not be loaded; symbols stay blank");
            // Still a usable family name: Qt matches it against the installed fonts.
            return u"Material Icons"_s;
        }
        return families.first();
    }();
    return family;
}

// A misspelt name would otherwise repeat its warning on every repaint.
void warnUnknownOnce(const QString &name)
{
    // Shared by every caller and not locked, so it relies on symbols being painted from one
    // thread. It grows by one entry per distinct unknown name.
    static QSet<QString> reported;
    if (reported.contains(name))
        return;
    reported.insert(name);
    qWarning("Kavo: no icon for the symbol \"%s\"", qPrintable(name));
}

} // namespace

bool hasSymbol(const QString &name)
{
    return lookup().contains(name);
}

QStringList symbolNames()
{
    // Read from the table and not from the hash, since QHash iterates in no defined order.
    QStringList names;
    for (const SymbolGlyph &glyph : table)
        names.append(QString::fromLatin1(glyph.name));
    return names;
}

char32_t symbolCodepoint(const QString &name)
{
    // The match is exact and case-sensitive; a missing name gives the 0 that paintSymbol() tests
    // for.
    return lookup().value(name, 0);
}

QFont symbolFont(qreal pixelSize)
{
    QFont font(fontFamily());
    // Pixel sizes are whole and must be above zero: 15.5 becomes 16, and an empty rect's 0 becomes
    // 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::PreferAntialias);
    // Ligatures and hinting would only move the glyph away from the rect's centre.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    const char32_t codepoint = symbolCodepoint(name);
    // Leaves before the painter is touched, so an unknown name changes neither its state nor the
    // picture.
    if (codepoint == 0) {
        warnUnknownOnce(name);
        return;
    }
    // The caller's font, pen and render hints come back with restore() below.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A rect of 40 × 24 gets a 24-pixel font, so a square glyph fits the height and is centred
    // across the width.
    painter.setFont(symbolFont(qMin(rect.width(), rect.height())));
    painter.setPen(color);
    // The length of 1 is needed because a single char32_t has no terminator to stop at.
    painter.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&codepoint, 1));
    painter.restore();
}

QIcon symbolIcon(const QString &name, const QColor &color, int size)
{
    QIcon icon;
    // One picture per screen density: a size of 16 yields pixmaps of 16 × 16 and 32 × 32 pixels.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        // Set before painting starts, so the painter works in logical units and the same 16 × 16
        // rect fills the 32-pixel picture.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintSymbol(painter, QRectF(0, 0, size, size), name, color);
        // Painting must be over before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    // The colour is fixed in the pictures, so a change of appearance needs a new icon. For an
    // unknown name the icon holds transparent pictures and is not null.
    return icon;
}

} // namespace kavo
