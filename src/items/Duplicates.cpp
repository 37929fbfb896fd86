// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the same files in the personal folders: found on demand, the oldest of each
// group kept, the others ticked for the Trash.
#include "model/Model.h"

#include "core/Format.h"
#include "core/Text.h"
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/FileGatherer.h"
#include "engine/Places.h"
#include "engine/platform/Platform.h"

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The personal folders: the whole home but hidden entries (where programs keep their
// settings and data), the data areas and the caches wherever the desktop put them.
Engine::DuplicateSearch personalFolders()
{
    const Platform &platform = Platform::current();
    const PlaceTable table = platform.placeTable();
    QStringList skipped = Engine::placeFolders(table.dataAreas, table);
    // chopped(1) cuts the last character whatever it is, so this relies on the cache path ending
    // in a slash.
    skipped.append(platform.userCacheDir().chopped(1));
    skipped.append(platform.trashFilesDir());
    Engine::DuplicateSearch search{{platform.homeDir()}};
    search.skippedFolders = skipped;
    search.skipHidden = true;
    return search;
}

// Every copy but the oldest of each group.
QSet<QString> allButOldest(const QList<DuplicateGroup> &groups)
{
    QSet<QString> ticked;
    for (const DuplicateGroup &group : groups) {
        // Starts at 1 because copies come oldest first: of three copies, the second and third are
        // ticked. A group with one copy or none adds nothing.
        for (qsizetype i = 1; i < group.copies.size(); ++i)
            ticked.insert(group.copies[i].path);
    }
    return ticked;
}

// The pointer leads into the list passed in, so it holds only while that list lives unchanged;
// nullptr when no group has the path.
const DuplicateGroup *groupHolding(const QList<DuplicateGroup> &groups, const QString &path)
{
    for (const DuplicateGroup &group : groups) {
        for (const DuplicateCopy &copy : group.copies) {
            if (copy.path == path)
                return &group;
        }
    }
    return nullptr;
}

QString copiesText(qsizetype count)
{
    return count == 1 ? kavo::tr(u"1 salinan"_s, u"1 copy"_s)
                      : kavo::tr(u"%1 salinan"_s, u"%1 copies"_s).arg(count);
}

// A search that could not open a folder found nothing there, which is no "no duplicates".
QString unreadableText(const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown.append(Engine::tildePath(folder));
    return kavo::tr(u"Pencarian duplikat tidak bisa membaca %1, jadi tidak ada yang dicari di sana."_s,
                    u"The search for duplicates could not read %1, so nothing was looked for there."_s)
        .arg(shown.join(u", "_s));
}

// The size is kept once per group, since its copies are equally large; a path in no group counts
// as 0.
qint64 sizeOfCopy(const QList<DuplicateGroup> &groups, const QString &path)
{
    const DuplicateGroup *group = groupHolding(groups, path);
    return group ? group->size : 0;
}

// Still a regular file of the size and modification time the search saw: a copy edited
// since, even to the same size, is no copy any more.
bool unchangedSinceSearch(const DuplicateCopy &copy, qint64 size)
{
    struct stat st;
    // lstat comes first because st is filled only when it succeeds. It does not follow links, so a
    // copy replaced by a symbolic link fails the regular file test. The nanoseconds are cut to
    // milliseconds to match QDateTime: 1700000000123456789 becomes 1700000000123.
    return ::lstat(nativePath(copy.path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size
           && modifiedNs(st) / 1000000 == copy.modified.toMSecsSinceEpoch();
}

// A ticked copy moves only while a copy of its group stays: an unticked copy unchanged since
// the search. Looked at again right before the removal, since the files may have changed or
// gone since the search.
bool keptCopyRemains(const DuplicateGroup &group, const QSet<QString> &ticked)
{
    // One unticked, unchanged copy is enough. A group with every copy ticked gives false without
    // looking at the disk.
    for (const DuplicateCopy &copy : group.copies) {
        if (!ticked.contains(copy.path) && unchangedSinceSearch(copy, group.size))
            return true;
    }
    return false;
}

// The outcome of planning a removal: each ticked copy lands in exactly one of the two lists.
struct DuplicateEntries {
    QList<Engine::RemovalEntry> entries;
    QStringList leftAlone; // ticked, but their group would keep no copy
};

// Decides for a whole group at a time. With A unticked and B and C ticked, both B and C are
// planned while A is unchanged; if A was edited or deleted since the search, both go to leftAlone.
DuplicateEntries duplicateEntries(const QList<DuplicateGroup> &groups, const QSet<QString> &ticked)
{
    DuplicateEntries planned;
    for (const DuplicateGroup &group : groups) {
        const bool oneStays = keptCopyRemains(group, ticked);
        for (const DuplicateCopy &copy : group.copies) {
            if (!ticked.contains(copy.path))
                continue;
            if (oneStays)
                planned.entries.append({copy.path, group.size});
            else
                planned.leftAlone.append(copy.path);
        }
    }
    return planned;
}

} // namespace

// These setters pass the member, the new value and its change signal to assign. The functions
// below change the fields through them rather than directly.
void Model::setDuplicates(const QList<DuplicateGroup> &value) { assign(m_duplicates, value, &Model::duplicatesChanged); }
void Model::setDuplicatesLeftOut(int value) { assign(m_duplicatesLeftOut, value, &Model::duplicatesLeftOutChanged); }
void Model::setDuplicatesSearchedAt(const std::optional<QDateTime> &value)
{
    assign(m_duplicatesSearchedAt, value, &Model::duplicatesSearchedAtChanged);
}
void Model::setSearchingDuplicates(bool value)
{
    assign(m_searchingDuplicates, value, &Model::searchingDuplicatesChanged);
}
void Model::setDuplicateProgress(const Engine::DuplicateProgress &value)
{
    assign(m_duplicateProgress, value, &Model::duplicateProgressChanged);
}
void Model::setDuplicateTicked(const QSet<QString> &value)
{
    assign(m_duplicateTicked, value, &Model::duplicateTickedChanged);
}
void Model::setDuplicateRefused(const QString &value)
{
    assign(m_duplicateRefused, value, &Model::duplicateRefusedChanged);
}

// Goes through the groups, not the ticked set, so the result has the order of the list and a
// ticked path that is in no group is ignored.
QList<DuplicateCopy> Model::duplicateTickedCopies() const
{
    QList<DuplicateCopy> ticked;
    for (const DuplicateGroup &group : m_duplicates) {
        for (const DuplicateCopy &copy : group.copies) {
            if (m_duplicateTicked.contains(copy.path))
                ticked.append(copy);
        }
    }
    return ticked;
}

// Adds the group's size once for each ticked copy: two ticked copies in a group of 5 MB files add
// 10 MB.
qint64 Model::duplicateTickedSize() const
{
    qint64 total = 0;
    for (const DuplicateGroup &group : m_duplicates) {
        for (const DuplicateCopy &copy : group.copies)
            total += m_duplicateTicked.contains(copy.path) ? group.size : 0;
    }
    return total;
}

// Asks with the number and total size of the ticked copies, then hands over to removeDuplicates.
// The answer must arrive before ask returns, since the callback sets a local variable.
void Model::trashDuplicates()
{
    const QList<DuplicateCopy> chosen = duplicateTickedCopies();
    if (chosen.isEmpty())
        return;
    const QString count = QString::number(chosen.size());
    const QString size = fmt(duplicateTickedSize());
    bool confirmed = false;
    ask(chosen.size() == 1 ? kavo::tr(u"Pindahkan 1 salinan (%1) ke Trash?"_s.arg(size),
                                      u"Move 1 copy (%1) to the Trash?"_s.arg(size))
                           : kavo::tr(u"Pindahkan %1 salinan (%2) ke Trash?"_s.arg(count, size),
                                      u"Move %1 copies (%2) to the Trash?"_s.arg(count, size)),
        kavo::tr(u"Satu salinan dari setiap file tetap disimpan. Yang dipindah masih bisa dikembalikan dari Trash."_s,
                 u"One copy of each file stays. What moves can still be restored from the Trash."_s),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [&confirmed] { confirmed = true; });
    if (!confirmed)
        return;
    removeDuplicates(chosen);
}

void Model::findDuplicates()
{
    // A second search would replace m_duplicateStop, and the running one could then no longer be
    // stopped through it.
    if (m_searchingDuplicates)
        return;
    setSearchingDuplicates(true);
    setDuplicateProgress({});
    // Each search gets a new flag, so an earlier stop does not end this one. The task holds its
    // own copy of the handle.
    m_duplicateStop = makeStopFlag();
    inBackground([this, flag = m_duplicateStop] {
        const StopScope scope(flag); // quitting sets it too (stopWork)
        Engine::DuplicateSearch search = personalFolders();
        // The model's fields are set on the interface thread, so progress and the final result are
        // both posted there, captured by value because the task's locals will be gone.
        search.progress = [this](const Engine::DuplicateProgress &progress) {
            onInterfaceThread([this, progress] { setDuplicateProgress(progress); });
        };
        const Engine::DuplicateResult found = Engine::findDuplicates(search);
        onInterfaceThread([this, found] { finishDuplicates(found); });
    }, Pool::measuring);
}

// Only raises the flag. The search still counts as running until finishDuplicates clears
// m_searchingDuplicates.
void Model::stopDuplicateSearch()
{
    m_duplicateStop->store(true);
}

void Model::finishDuplicates(const Engine::DuplicateResult &found)
{
    setSearchingDuplicates(false);
    if (found.stopped)
        return; // what was cut short is no list of copies: the last search's groups stay
    // Keeps the first groups up to the limit and counts the rest: with a limit of 200, 230 groups
    // would show 200 and leave out 30.
    const QList<DuplicateGroup> shown = found.groups.mid(0, maxDuplicateGroups);
    setDuplicateRefused(QString());
    setDuplicatesLeftOut(int(found.groups.size() - shown.size()));
    // A search that missed a folder is no complete search of the personal folders.
    setDuplicatesSearchedAt(found.unreadable.isEmpty() ? std::optional<QDateTime>(Clock::now()) : std::nullopt);
    setDuplicates(shown);
    // Ticks come from the shown groups only, so a copy in a group that was left out is never
    // ticked unseen.
    setDuplicateTicked(allButOldest(shown));
    if (!found.unreadable.isEmpty())
        setResult(unreadableText(found.unreadable));
}

// Returns whether the tick was accepted. It refuses a path that is in no group, and a tick that
// would leave its group without an unticked copy; unticking a listed copy always works.
bool Model::tickDuplicate(const QString &path, bool on)
{
    const DuplicateGroup *group = groupHolding(m_duplicates, path);
    if (!group)
        return false;
    QSet<QString> ticked = m_duplicateTicked;
    if (on) {
        // Counts the copies that would remain unticked after this tick. With A and B in a group
        // and B already ticked, ticking A leaves 0 and is refused.
        qsizetype left = 0;
        for (const DuplicateCopy &copy : group->copies)
            left += ticked.contains(copy.path) || copy.path == path ? 0 : 1;
        if (left == 0) {
            // The refusal is recorded under the group's first copy, not the path that was clicked,
            // so it is the same for whichever copy of the group was tried.
            setDuplicateRefused(group->copies.first().path);
            return false;
        }
        ticked.insert(path);
    } else {
        ticked.remove(path);
    }
    setDuplicateRefused(QString());
    setDuplicateTicked(ticked);
    return true;
}

// The list passed in serves the demo only. The real removal plans anew from the groups and ticks,
// so that each group is checked on disk first.
void Model::removeDuplicates(const QList<DuplicateCopy> &copies)
{
    if (demo()) { // only pretends: its sample files stay where they are
        Engine::TargetReport pretended{u"duplicates"_s, Engine::RemovalWay::moveToTrash, {}};
        for (const DuplicateCopy &copy : copies)
            pretended.entries.append({copy.path, Engine::Outcome::done, {}, 0, sizeOfCopy(m_duplicates, copy.path)});
        const Engine::RemovalReport report{{pretended}, false};
        applyReport(report);
        finishTrashDuplicates(report, {});
        return;
    }
    setBusy(true);
    // Filled by the background task and read by the completion callback, both of which outlive
    // this call; shared ownership keeps it alive for them.
    auto leftAlone = std::make_shared<QStringList>();
    removeInBackground(
        [groups = m_duplicates, ticked = m_duplicateTicked, leftAlone] {
            // Runs inside the background task, just before the removal, on the groups and ticks
            // copied when it was started. Ticks changed after that do not alter what moves.
            DuplicateEntries planned = duplicateEntries(groups, ticked);
            *leftAlone = planned.leftAlone;
            const Engine::RemovalTarget target{u"duplicates"_s, Engine::RemovalWay::moveToTrash, planned.entries,
                                               u"duplikat"_s, true};
            return PlannedRemoval{{{target}, {}}, {}, {}, {}};
        },
        [this, leftAlone](const PlannedRemoval &, const Engine::RemovalReport &report) {
            setBusy(false);
            finishTrashDuplicates(report, *leftAlone);
        });
}

// Takes removed paths out of the groups and the ticks, and drops a group left with fewer than two
// copies. Of three copies with two removed, the last one is a single file, so its group goes and
// any tick on it is cleared.
void Model::dropRemovedDuplicates(const QSet<QString> &removed)
{
    QList<DuplicateGroup> groups;
    QSet<QString> ticked = m_duplicateTicked - removed;
    // The group is a copy on purpose: removeIf changes it while m_duplicates stays as it is until
    // setDuplicates.
    for (DuplicateGroup group : m_duplicates) {
        group.copies.removeIf([&removed](const DuplicateCopy &copy) { return removed.contains(copy.path); });
        if (group.copies.size() >= 2) {
            groups.append(group);
            continue;
        }
        for (const DuplicateCopy &copy : group.copies)
            ticked.remove(copy.path); // a copy alone is no duplicate any more
    }
    setDuplicates(groups);
    setDuplicateTicked(ticked);
}

// Builds one message from the parts that apply, since a single removal can move some copies, fail
// on others and leave more alone. The parts are joined by spaces; if none applies, the result text
// is empty.
void Model::finishTrashDuplicates(const Engine::RemovalReport &report, const QStringList &leftAlone)
{
    const QList<Engine::EntryReport> moved = report.with(Engine::Outcome::done);
    QStringList lines;
    if (!moved.isEmpty())
        lines.append(kavo::tr(u"%1 (%2) dipindah ke Trash. Kosongkan Trash supaya ruangnya kembali."_s,
                              u"%1 (%2) moved to the Trash. Empty the Trash to get the space back."_s)
                         .arg(copiesText(moved.size()), fmt(report.moved())));
    // Gives the number of all failures but only the first one's reason, which keeps the message
    // short.
    if (const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed); !failed.isEmpty())
        lines.append(kavo::tr(u"%1 gagal dipindah: %2"_s, u"%1 could not be moved: %2"_s)
                         .arg(copiesText(failed.size()), failed.first().reason));
    if (report.stopped)
        lines.append(kavo::tr(u"Dihentikan; sisanya tidak disentuh."_s, u"Stopped; the rest was left alone."_s));
    // These copies were never handed to the removal, so they are missing from the report and have
    // to be counted from the list made while planning.
    if (!leftAlone.isEmpty())
        lines.append(leftAlone.size() == 1
                         ? kavo::tr(u"1 salinan tetap ada: salinan yang disimpan sudah berubah atau hilang sejak pencarian."_s,
                                    u"1 copy stays: the copy kept of its file changed or went since the search."_s)
                         : kavo::tr(u"%1 salinan tetap ada: salinan yang disimpan sudah berubah atau hilang sejak pencarian."_s,
                                    u"%1 copies stay: the copy kept of their file changed or went since the search."_s)
                               .arg(leftAlone.size()));
    setResult(lines.join(u' '));
}

} // namespace kavo
