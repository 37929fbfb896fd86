// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking for a person: one table, nested levels indented below their folder.
#include "cli/Map.h"

#include "cli/Table.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

constexpr int barWidth = 20;
// Longer names would push the bars of every other row off the screen.
constexpr int nameWidth = 40;
constexpr int linkTargetWidth = 30;

// `size` as a share of `largest`, drawn in eighths of a character.
QString bar(qint64 size, qint64 largest)
{
    if (size <= 0 || largest <= 0)
        return {};
    // Anything at all shows: an entry with bytes never looks empty.
    const int eighths = std::max(1, int(std::lround(double(size) / double(largest) * barWidth * 8)));
    QString drawn(eighths / 8, QChar(0x2588)); // full block
    if (eighths % 8)
        drawn += QChar(0x2590 - eighths % 8); // the blocks of one to seven eighths run downwards from U+258F
    return drawn;
}

QString shortened(const QString &text, int width)
{
    return text.size() > width ? text.left(width - 1) + u'…' : text;
}

QString label(const MapEntry &entry)
{
    const QString name = shortened(displayPath(entry.name()), nameWidth);
    switch (entry.kind) {
    case MapEntryKind::folder: return name + u'/';
    case MapEntryKind::link: return name + u" → "_s + shortened(displayPath(entry.linkTarget), linkTargetWidth);
    case MapEntryKind::mountPoint:
        return name + u"/ "_s + kavo::tr(u"(sistem berkas lain)"_s, u"(other file system)"_s);
    case MapEntryKind::unreadable: return name + u"/ "_s + kavo::tr(u"(tidak bisa dibaca)"_s, u"(unreadable)"_s);
    case MapEntryKind::file:
    case MapEntryKind::other: return name;
    }
    return name;
}

Terminal::Tone toneOf(MapEntryKind kind)
{
    switch (kind) {
    case MapEntryKind::unreadable: return Terminal::Tone::warning;
    case MapEntryKind::link:
    case MapEntryKind::mountPoint: return Terminal::Tone::quiet;
    default: return Terminal::Tone::plain;
    }
}

// Other file systems and unreadable folders were not measured: no size rather than zero.
QString sizeText(const MapEntry &entry)
{
    const bool measured = entry.kind != MapEntryKind::mountPoint && entry.kind != MapEntryKind::unreadable;
    return measured ? fmt(entry.size) : u"–"_s;
}

void addLevel(Table &table, const QList<RankedEntry> &entries, int more, int level)
{
    const QString indent(2 * (level - 1), u' ');
    qint64 largest = 0;
    for (const RankedEntry &ranked : entries)
        largest = std::max(largest, ranked.entry.size);
    for (const RankedEntry &ranked : entries) {
        table.addRow({indent + label(ranked.entry), bar(ranked.entry.size, largest), sizeText(ranked.entry)},
                     toneOf(ranked.entry.kind));
        if (ranked.opened)
            addLevel(table, ranked.entries, ranked.more, level + 1);
    }
    if (more > 0)
        table.addRow({indent + kavo::tr(u"… %1 lainnya"_s, u"… %1 more"_s).arg(more), QString(), QString()},
                     Terminal::Tone::quiet);
}

} // namespace

QString rankingText(const SpaceRanking &ranking)
{
    Table table(readablePath(ranking.path));
    addLevel(table, ranking.entries, 0, 1);
    table.setEmptyText(kavo::tr(u"Folder ini kosong."_s, u"The folder is empty."_s));
    table.setTotal(u"Total"_s, fmt(ranking.size));
    return table.render();
}

QString largestText(const LargestFilesBelow &largest)
{
    Table table(kavo::tr(u"Berkas terbesar di %1"_s, u"Largest files in %1"_s).arg(readablePath(largest.path)));
    for (const MapEntry &file : largest.files)
        table.addRow({readablePath(file.path), fmt(file.size)});
    table.setEmptyText(kavo::tr(u"Tidak ada berkas di sini."_s, u"No files here."_s));
    return table.render();
}

} // namespace kavo::cli
