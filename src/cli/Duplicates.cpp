// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the copies of the same files below the folders named, and lists them.
#include "cli/Duplicates.h"

#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/NamedFolder.h"
#include "cli/Table.h"
#include "cli/Terminal.h"
#include "core/Escaped.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/DuplicateFinder.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// runDuplicates() resolves the folders and checks that each can be opened, then hands the search
// to the engine and its groups to one of two renderers. An interruption or an unreadable folder
// returns before any output, so a result is never printed in part. The renderers depend on nothing
// but the groups, so they can be called without a search.
QString progressLine(const Engine::DuplicateProgress &progress)
{
    // While walking, the final number of files is not known yet, so only a running count is shown.
    if (progress.step == Engine::DuplicateProgress::Step::walking)
        return kavo::tr(u"Mencari file: %1 ditemukan"_s, u"Looking for files: %1 found"_s).arg(progress.filesFound);
    // The cast cuts the percentage off: a fraction of 0.999 reads as 99, and 100 appears only once
    // the fraction reaches 1.
    return kavo::tr(u"Membandingkan %1 file: %2 dibaca (%3%)"_s, u"Comparing %1 files: %2 read (%3%)"_s)
        .arg(progress.filesFound)
        .arg(fmt(progress.bytesRead))
        .arg(int(progress.fraction() * 100));
}

QString copiesLabel(const DuplicateGroup &group)
{
    // The size is that of one copy, not of the group; the space wasted stands in the next column.
    return kavo::tr(u"%1 salinan @ %2"_s, u"%1 copies of %2"_s).arg(group.copies.size()).arg(fmt(group.size));
}

} // namespace

int runDuplicates(const Options &options)
{
    QStringList folders;
    // Without a path the loop still runs once, with an empty string, which stands for the home
    // folder.
    for (const QString &given : options.paths.isEmpty() ? QStringList{QString()} : options.paths)
        folders.append(absoluteFolder(given));
    // Every folder is checked before the search begins, so a wrong name is reported at once and
    // not after a long walk.
    for (const QString &folder : folders) {
        if (const QString why = whyNotOpenable(folder); !why.isEmpty()) {
            Terminal::err(why);
            return exitFailed;
        }
    }
    // Declared before the search because the search's callback keeps a reference to it and must
    // not outlive it.
    Progress progress;
    Engine::DuplicateSearch search{folders, options.minSize};
    // Called on the reading threads, one at a time.
    if (progress.isEnabled())
        search.progress = [&progress](const Engine::DuplicateProgress &now) { progress.show(progressLine(now)); };
    const Engine::DuplicateResult found = Engine::findDuplicates(search);
    progress.clear();
    // Groups from a stopped search may be incomplete, so nothing is printed. This comes before the
    // check for unreadable folders, so an interruption gives 130 even if a folder also failed.
    if (found.stopped || interrupted())
        return exitInterrupted;
    if (!found.unreadable.isEmpty()) { // gone or locked since it was checked above
        // Only the first unreadable folder is named, with control characters escaped for the
        // terminal.
        Terminal::err(kavo::tr(u"kavo: %1 tidak bisa dibuka.\n"_s, u"kavo: %1 cannot be opened.\n"_s)
                          .arg(escapedControls(displayPath(found.unreadable.first()))));
        return exitFailed;
    }
    if (options.json)
        printJson(duplicatesJson(found.groups));
    else
        Terminal::out(duplicatesText(found.groups));
    return exitDone;
}

// "paths" are always text, so a script can read them as a list of strings; a group with a
// name that is not UTF-8 carries the exact bytes of every path, in order, as "pathsHex".
QJsonObject duplicatesJson(const QList<DuplicateGroup> &groups)
{
    QJsonArray array;
    for (const DuplicateGroup &group : groups) {
        QJsonArray paths;
        QJsonArray hex;
        bool undecodable = false;
        for (const DuplicateCopy &copy : group.copies) {
            paths.append(displayPath(copy.path));
            // Collected for every copy, before it is known whether the group needs it, so that
            // "pathsHex" matches "paths" index by index. With three copies and one bad name it has
            // three items.
            hex.append(QString::fromLatin1(nativePath(copy.path).toHex()));
            undecodable |= hasInvalidBytes(copy.path);
        }
        QJsonObject object{{u"size"_s, group.size}, {u"paths"_s, paths}};
        if (undecodable)
            object.insert(u"pathsHex"_s, hex);
        array.append(object);
    }
    return {{u"groups"_s, array}, {u"wasted"_s, wastedBytes(groups)}};
}

QString duplicatesText(const QList<DuplicateGroup> &groups)
{
    Table table(kavo::tr(u"File duplikat"_s, u"Duplicate files"_s));
    for (const DuplicateGroup &group : groups) {
        // One row for the group, then an indented, quieter row per copy with an empty second cell.
        // Groups keep the order they came in.
        table.addRow({copiesLabel(group), fmt(group.wasted())}, Terminal::Tone::plain);
        for (const DuplicateCopy &copy : group.copies)
            table.addRow({u"  "_s + readablePath(copy.path), QString()}, Terminal::Tone::quiet);
    }
    table.setEmptyText(kavo::tr(u"Tidak ada file duplikat."_s, u"No duplicate files."_s));
    // The same sum as "wasted" in the JSON, so both forms of output agree.
    table.setTotal(kavo::tr(u"Bisa dihemat"_s, u"Wasted"_s), fmt(wastedBytes(groups)));
    return table.render();
}

} // namespace kavo::cli
