// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Removal.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Stop.h"
#include "engine/TrashContents.h"
#include "engine/TreeRemover.h"
#include "engine/platform/Platform.h"

#include "core/Text.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// Carries out a removal plan, or for a dry run only works out what it would bring, and gives every
// entry an outcome. One Runner serves both: it takes the targets in plan order, and a stop request
// or the link tally carries over from one target to the next. An entry to be deleted is first
// matched to the deepest trusted root above it and skipped when there is none. remove writes the
// log from the finished report, whose methods sum and filter the entries.
QString notReachedText()
{
    return kavo::tr(u"Dihentikan sebelum sampai di sini"_s, u"Stopped before it was reached"_s);
}

// The freed bytes are kept on failure too, so a removal that got partway still counts in freed().
EntryReport fromStatus(const QString &path, const Status &status)
{
    if (status.ok)
        return {path, Outcome::done, {}, status.freedBytes, 0};
    return {path, Outcome::failed, status.error, status.freedBytes, 0};
}

// The home folder and the XDG roots: where removal may walk down from.
QStringList trustedRoots()
{
    Platform &platform = Platform::current();
    QStringList roots{QDir::cleanPath(platform.homeDir())};
    for (const QString &root : platform.placeTable().roots) {
        if (!root.isEmpty())
            roots.append(QDir::cleanPath(root));
    }
    return roots;
}

// Roots may be nested: with "/home/u" and "/home/u/.cache", the path "/home/u/.cache/x" gets the
// second. All roots that match are prefixes of the path, so the longest is the deepest. Empty when
// none matches.
QString deepestRootOf(const QString &path, const QStringList &roots)
{
    QString deepest;
    for (const QString &root : roots) {
        if (within(path, root) && root.size() > deepest.size())
            deepest = root;
    }
    return deepest;
}

EntryReport deleteOne(const RemovalEntry &entry, const QString &root, ReadOnlyFolders readOnly)
{
    // No root means the path lies outside all trusted folders, and the platform is not called at
    // all.
    if (root.isEmpty())
        return {entry.path, Outcome::skipped,
                kavo::tr(u"Di luar folder rumah"_s, u"Outside the home folder"_s), 0, 0};
    return fromStatus(entry.path, Platform::current().removeForever(entry.path, root, readOnly));
}

EntryReport trashOne(const RemovalEntry &entry)
{
    // Measured before the move, since afterwards the item is no longer at this path. A negative
    // size in the entry means it has yet to be measured.
    const qint64 size = entry.size >= 0 ? entry.size : Engine::size(entry.path);
    EntryReport report = fromStatus(entry.path, Platform::current().moveToTrash(entry.path));
    if (report.outcome == Outcome::done)
        report.moved = size;
    return report;
}

// The dry counterpart of trashOne and deleteOne: it changes nothing and expects success. Bytes
// bound for the trash go into moved, bytes to be deleted into freed, so the totals read like those
// of a real run.
EntryReport accountOne(RemovalWay way, const RemovalEntry &entry, const QString &root, LinkTally &tally)
{
    if (way == RemovalWay::moveToTrash)
        return {entry.path, Outcome::done, {}, 0, entry.size >= 0 ? entry.size : Engine::size(entry.path)};
    return {entry.path, root.isEmpty() ? Outcome::skipped : Outcome::done, {},
            root.isEmpty() ? 0 : removableBytes(entry.path, root, tally), 0};
}

// Walks the plan; `handle` turns one entry into its report.
class Runner {
public:
    Runner(const RemovalPlan &plan, bool dry) : m_plan(plan), m_dry(dry) {}

    RemovalReport run()
    {
        RemovalReport report;
        for (const RemovalTarget &target : m_plan.targets) {
            TargetReport done{target.id, target.way, {}};
            // Looks among the targets already run, so onlyAfter has to name one that stands
            // earlier in the plan.
            if (!target.onlyAfter.isEmpty() && !report.target(target.onlyAfter).allDone())
                leaveAlone(target, done);
            else if (target.way == RemovalWay::emptyTrash)
                emptyTrash(done);
            else
                removeEntries(target, done);
            // One report per target, in plan order: remove pairs the two lists by index.
            report.targets.append(done);
        }
        report.stopped = m_stopped;
        return report;
    }

private:
    // True when the entry may start; otherwise it is reported as not reached.
    bool mayStart(const QString &path, TargetReport &report)
    {
        // Once set, the flag stays set, so the remaining entries of this and later targets are
        // reported as stopped even if the request is withdrawn.
        m_stopped = m_stopped || stopRequested();
        if (m_stopped) {
            report.entries.append({path, Outcome::stopped, notReachedText(), 0, 0});
            return false;
        }
        // Called in a dry run as well, just before the entry is handled.
        if (m_plan.beforeEntry)
            m_plan.beforeEntry(path);
        return true;
    }

    // Does not go through mayStart, so beforeEntry is not called for these entries and a stop
    // request does not change their outcome.
    static void leaveAlone(const RemovalTarget &target, TargetReport &report)
    {
        for (const RemovalEntry &entry : target.entries)
            report.entries.append({entry.path, Outcome::skipped,
                                   kavo::tr(u"Dibiarkan karena %1 tidak terhapus"_s.arg(target.onlyAfter),
                                            u"Left alone because %1 stayed"_s.arg(target.onlyAfter)),
                                   0, 0});
    }

    void removeEntries(const RemovalTarget &target, TargetReport &report)
    {
        for (const RemovalEntry &entry : target.entries) {
            if (!mayStart(entry.path, report))
                continue;
            const QString root = deepestRootOf(entry.path, m_roots);
            if (m_dry)
                report.entries.append(accountOne(target.way, entry, root, m_tally));
            else
                report.entries.append(target.way == RemovalWay::moveToTrash ? trashOne(entry) : deleteOne(entry, root, target.readOnly));
        }
    }

    // The entries come from the trash folders as they are now, not from the plan. They are walked
    // by index because remove and removableBytes name an entry that way.
    void emptyTrash(TargetReport &report)
    {
        TrashContents contents(Platform::current().trashPlaces());
        for (std::size_t i = 0; i < contents.entries().size(); ++i) {
            const TrashContents::Entry &entry = contents.entries()[i];
            if (!mayStart(entry.shown, report)) {
                // mayStart has just appended the stopped report, so last() is that one. The mark
                // must be copied here too, or items() would count the entry.
                report.entries.last().housekeeping = entry.housekeeping;
                continue;
            }
            // Tested before the dry case, so a dry run announces the same refusals as a real one.
            if (entry.refused) {
                report.entries.append({entry.shown, Outcome::failed, *entry.refused, 0, 0});
            } else if (m_dry) {
                report.entries.append({entry.shown, Outcome::done, {}, contents.removableBytes(i, m_tally), 0});
            } else if (const std::optional<Status> removed = contents.remove(i)) {
                report.entries.append(fromStatus(entry.shown, *removed));
            } else {
                report.entries.append({entry.shown, Outcome::skipped,
                                       kavo::tr(u"Item lain masuk Trash dengan nama ini"_s,
                                                u"Another item was trashed under this name"_s),
                                       0, 0});
            }
            // Each branch above appended exactly one report, which this marks.
            report.entries.last().housekeeping = entry.housekeeping;
        }
    }

    // Held by reference, so the plan must outlive the Runner; remove and dryRun use it only within
    // their own call.
    const RemovalPlan &m_plan;
    bool m_dry;
    bool m_stopped = false;
    // One tally for the whole run, shared by entries and trash, so what it has noted for one
    // target still holds for the next.
    LinkTally m_tally;
    const QStringList m_roots = trustedRoots();
};

QString failureVerb(RemovalWay way)
{
    return way == RemovalWay::moveToTrash ? u"gagal trash "_s : u"gagal hapus "_s;
}

// Failures and skips are logged whatever logDone says; it governs only the lines about success.
// Stopped entries are counted and share one closing line.
void logTarget(const RemovalTarget &target, const TargetReport &report)
{
    const QString label = target.logLabel + u": "_s;
    int stopped = 0;
    for (const EntryReport &entry : report.entries) {
        switch (entry.outcome) {
        case Outcome::done:
            // Emptying the trash gets a single line below instead of one per item.
            if (target.logDone && target.way != RemovalWay::emptyTrash)
                log(label + (target.way == RemovalWay::moveToTrash ? u"trash "_s : u"hapus permanen "_s) + entry.path);
            break;
        case Outcome::failed: log(label + failureVerb(target.way) + entry.path + u": "_s + entry.reason); break;
        case Outcome::skipped: log(label + u"dilewati "_s + entry.path + u": "_s + entry.reason); break;
        case Outcome::stopped: ++stopped; break;
        }
    }
    if (target.way == RemovalWay::emptyTrash && target.logDone)
        log(label + u"kosongkan trash"_s);
    if (stopped > 0)
        log(label + u"dihentikan, %1 tersisa"_s.arg(stopped));
}

} // namespace

qint64 TargetReport::freed() const
{
    qint64 sum = 0;
    for (const EntryReport &entry : entries)
        sum += entry.freed;
    return sum;
}

qint64 TargetReport::moved() const
{
    qint64 sum = 0;
    for (const EntryReport &entry : entries)
        sum += entry.moved;
    return sum;
}

QList<EntryReport> TargetReport::with(Outcome outcome) const
{
    QList<EntryReport> found;
    for (const EntryReport &entry : entries) {
        if (entry.outcome == outcome)
            found.append(entry);
    }
    return found;
}

qint64 RemovalReport::freed() const
{
    qint64 sum = 0;
    for (const TargetReport &target : targets)
        sum += target.freed();
    return sum;
}

qint64 RemovalReport::moved() const
{
    qint64 sum = 0;
    for (const TargetReport &target : targets)
        sum += target.moved();
    return sum;
}

TargetReport RemovalReport::target(const QString &id) const
{
    for (const TargetReport &target : targets) {
        if (target.id == id)
            return target;
    }
    // An id that is not in the report gives an empty target, whose sums are 0.
    return {id, RemovalWay::deleteForever, {}};
}

QList<EntryReport> RemovalReport::with(Outcome outcome) const
{
    QList<EntryReport> found;
    for (const TargetReport &target : targets)
        found += target.with(outcome);
    return found;
}

RemovalTarget everyTrash(const QString &logLabel, bool logDone)
{
    return {u"trash"_s, RemovalWay::emptyTrash, {}, logLabel, logDone};
}

// Housekeeping entries are left out of this count, though with() still returns them and freed()
// still adds their bytes.
qsizetype RemovalReport::items(Outcome outcome) const
{
    const QList<EntryReport> ended = with(outcome);
    return std::count_if(ended.begin(), ended.end(), [](const EntryReport &entry) { return !entry.housekeeping; });
}

qsizetype RemovalReport::itemsLeft() const
{
    return items(Outcome::failed) + items(Outcome::skipped) + items(Outcome::stopped);
}

RemovalReport remove(const RemovalPlan &plan)
{
    RemovalReport report = Runner(plan, false).run();
    // Logging starts after the whole run has ended, so a stopped run is logged with its unreached
    // entries.
    for (qsizetype i = 0; i < plan.targets.size(); ++i)
        logTarget(plan.targets[i], report.targets[i]);
    return report;
}

// Nothing is logged, since nothing was removed.
RemovalReport dryRun(const RemovalPlan &plan)
{
    return Runner(plan, true).run();
}

QString trustedRootOf(const QString &path)
{
    // Builds the roots anew on each call, whereas a Runner reads them once for its whole run.
    return deepestRootOf(path, trustedRoots());
}

} // namespace kavo::Engine
