// SPDX-License-Identifier: GPL-3.0-or-later
// The report for a person: a table per section, sizes written as the window writes them.
#include "cli/Report.h"

#include "cli/Table.h"
#include "care/Restart.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Builds the report as one string and prints nothing itself. Each section function fills its own
// Table with rows, a text for the empty case and, where one applies, a total, then returns the
// rendered section; reportText joins the summary lines and the sections in a fixed order. Wording
// that depends on the language goes through kavo::tr as an Indonesian and English pair.
QString totalLabel()
{
    return u"Total"_s;
}

// An empty list sums to 0, but that 0 is not printed: Table leaves out the total when it has no
// rows.
template <typename T, typename Size>
qint64 sumOf(const QList<T> &items, Size sizeOf)
{
    qint64 sum = 0;
    for (const T &item : items)
        sum += sizeOf(item);
    return sum;
}

QString cachesSection(const Findings &found)
{
    Table table(u"Cache"_s);
    for (const CacheFinding &cache : found.caches) {
        // The blocker is tested before the size, so a blocked cache gets its warning row even at 0
        // bytes, while an unblocked one needs more than 0 to be listed.
        if (cache.blocker) {
            table.addRow({cache.target.name, skippedNote(*cache.blocker), fmt(cache.bytes)}, Terminal::Tone::warning);
        } else if (cache.bytes > 0) {
            // Every folder the clean would delete, the first beside the target's name and total.
            table.addRow({cache.target.name, readablePath(cache.places.value(0)), fmt(cache.bytes)});
            // Further places get rows with blank outer cells, which keeps the path in the second
            // column. Places A, B and C give name/A/size, then blank/B/blank and blank/C/blank;
            // with a single place mid(1) is empty and nothing is added.
            for (const QString &place : cache.places.mid(1))
                table.addRow({QString(), readablePath(place), QString()});
        }
    }
    table.setEmptyText(kavo::tr(u"Cache sudah bersih."_s, u"Caches are clean."_s));
    // This total is taken from the findings rather than summed from the rows above.
    table.setTotal(totalLabel(), fmt(found.cacheTotal));
    return table.render();
}

QString leftoversSection(const Findings &found)
{
    Table table(kavo::tr(u"Sisa aplikasi"_s, u"App leftovers"_s));
    for (const LeftoverFinding &leftover : found.leftovers) {
        // The day is the local one: 23:30 UTC on the 4th reads as the 5th at UTC+7.
        const QString lastUsed = kavo::tr(u"terakhir dipakai %1"_s, u"last used %1"_s)
                                     .arg(leftover.lastUsed.toLocalTime().toString(u"yyyy-MM-dd"_s));
        table.addRow({displayPath(leftover.item.name), leftover.item.place, lastUsed, fmt(leftover.item.size)});
    }
    table.setEmptyText(kavo::tr(u"Tidak ada sisa aplikasi yang ditemukan."_s, u"No leftovers from removed apps found."_s));
    table.setTotal(totalLabel(), fmt(sumOf(found.leftovers, [](const LeftoverFinding &l) { return l.item.size; })));
    return table.render();
}

QString mapSection(const Findings &found)
{
    Table table(kavo::tr(u"Peta ruang"_s, u"Space map"_s));
    for (const SpaceItem &item : found.map)
        table.addRow({displayPath(item.name), item.place, fmt(item.size)});
    table.setEmptyText(kavo::tr(u"Tidak ada folder besar."_s, u"No sizeable folders."_s));
    return table.render();
}

// Serves both Downloads and Applications; the flag only chooses whether the first column shows a
// path or an application's name.
QString filesSection(const QString &heading, const QList<FileItem> &items, const QString &emptyText, bool applications)
{
    Table table(heading);
    for (const FileItem &item : items)
        table.addRow({applications ? applicationName(item) : readablePath(item.url), fmt(item.size)});
    table.setEmptyText(emptyText);
    table.setTotal(totalLabel(), fmt(sumOf(items, [](const FileItem &item) { return item.size; })));
    return table.render();
}

QString appDataSection(const Findings &found)
{
    Table table(kavo::tr(u"Data aplikasi"_s, u"App data"_s));
    // A missing size becomes a dash, which keeps it apart from a known size of 0.
    for (const AdvItem &item : found.appData)
        table.addRow({item.title, item.size ? fmt(*item.size) : u"–"_s});
    table.setEmptyText(kavo::tr(u"Tidak ada."_s, u"None."_s));
    return table.render();
}

QString summaryLines(const Findings &found)
{
    // Passing the values in one arg call fills the placeholders in a single pass, so a value is
    // never searched for placeholders itself.
    const QString disk = kavo::tr(u"Disk: %1 kosong dari %2"_s, u"Disk: %1 free of %2"_s)
                             .arg(fmt(found.free), fmt(found.capacity));
    const QString trash = u"Trash: "_s + fmt(found.trash);
    const QString state = found.restartSuggested ? kavo::tr(u"disarankan"_s, u"suggested"_s)
                                                 : kavo::tr(u"tidak perlu"_s, u"not needed"_s);
    const QString restart = kavo::tr(u"Restart: %1 (swap %2, menyala %3)"_s, u"Restart: %1 (swap %2, up %3)"_s)
                                .arg(state, fmt(found.swapBytes), uptimeText(found.uptimeSeconds));
    return Terminal::styled(disk, Terminal::Tone::heading) + u'\n' + Terminal::styled(trash, Terminal::Tone::heading)
        + u'\n' + Terminal::styled(restart, found.restartSuggested ? Terminal::Tone::warning : Terminal::Tone::heading)
        + u'\n';
}

} // namespace

QString reportText(const Findings &found)
{
    // The summary ends with one line break, so this second one makes the blank line before the
    // first table. Table::render ends each section with its own blank line.
    return summaryLines(found) + u'\n' + cachesSection(found) + leftoversSection(found) + mapSection(found)
        + filesSection(u"Downloads"_s, found.downloads, kavo::tr(u"Downloads kosong."_s, u"Downloads is empty."_s), false)
        + filesSection(kavo::tr(u"Aplikasi"_s, u"Applications"_s), found.applications,
                       kavo::tr(u"Tidak ada aplikasi yang bisa dihapus."_s, u"No removable applications."_s), true)
        + appDataSection(found);
}

} // namespace kavo::cli
