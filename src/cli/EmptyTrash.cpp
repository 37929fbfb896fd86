// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EmptyTrash.h"

#include "cli/Findings.h"
#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/Table.h"
#include "cli/Terminal.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Removal.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Empties every Trash for good in two passes over the same target. A dry run first finds what
// would be refused and gives the count and size for the question; only when refusedOrDeclined
// gives no exit code does runEmptyTrash start the real removal. The report of that removal is
// split by outcome, which decides the messages, the JSON and the exit code. The question and the
// refusals go to standard error, so standard output carries the result alone.
enum class Answer { yes, no, noTerminal };

Answer confirm(qsizetype count, qint64 bytes)
{
    // Tested before the question is written, so a run without a terminal prints no prompt and
    // waits for no input.
    if (!Terminal::inputIsTerminal())
        return Answer::noTerminal;
    const QString items = count == 1 ? u"1 item"_s : u"%1 items"_s.arg(count);
    // The inner arg() fills %1 and leaves %2 for the outer one: with 3 items the text first reads
    // "3 items, %2 will be deleted", then gets the size.
    Terminal::err(kavo::tr(u"Kosongkan Trash? %1 item, %2 akan dihapus permanen. [y/N] "_s.arg(count),
                           u"Empty the Trash? %1, %2 will be deleted permanently. [y/N] "_s.arg(items))
                      .arg(fmt(bytes)));
    const QString answer = Terminal::readLine().toLower();
    // An empty line counts as no, and "ya" is accepted in either language.
    return answer == u"y"_s || answer == u"yes"_s || answer == u"ya"_s ? Answer::yes : Answer::no;
}

QJsonArray pathsJson(const QList<Engine::EntryReport> &entries)
{
    QJsonArray list;
    for (const Engine::EntryReport &entry : entries) {
        QJsonObject item{{u"reason"_s, entry.reason}};
        putPath(item, u"path"_s, entry.path);
        list.append(item);
    }
    return list;
}

// Asks unless --yes; true when the Trash may be emptied. A Trash Kavo will not empty (its
// folder a link, its "files" unreadable) is refused before anything is asked.
std::optional<int> refusedOrDeclined(const Options &options)
{
    const Engine::RemovalReport preview = Engine::dryRun({{Engine::everyTrash(u"lanjutan"_s)}, {}});
    // Comes before --yes is looked at, so --yes does not override a refusal; one failed entry is
    // enough to end the command.
    if (const QList<Engine::EntryReport> refused = preview.with(Engine::Outcome::failed); !refused.isEmpty()) {
        for (const Engine::EntryReport &entry : refused)
            Terminal::err(kavo::tr(u"kavo: Trash tidak dikosongkan: %1: %2\n"_s, u"kavo: the Trash was not emptied: %1: %2\n"_s)
                              .arg(displayPath(entry.path), entry.reason));
        return exitUsage;
    }
    if (options.yes)
        return std::nullopt;
    const Answer answer = confirm(preview.items(Engine::Outcome::done), preview.freed());
    // Comes before the answer is judged: after Ctrl+C at the question, even a yes removes nothing.
    if (interrupted())
        return exitInterrupted;
    if (answer == Answer::noTerminal)
        Terminal::err(kavo::tr(u"kavo: Trash tidak dikosongkan: tanpa terminal, konfirmasi dengan --yes.\n"_s,
                               u"kavo: the Trash was not emptied: without a terminal, confirm with --yes.\n"_s));
    else if (answer == Answer::no)
        Terminal::err(kavo::tr(u"Trash tidak dikosongkan.\n"_s, u"The Trash was not emptied.\n"_s));
    // Nullopt tells the caller to go ahead; a no and a missing terminal both end in exitUsage.
    return answer == Answer::yes ? std::nullopt : std::optional<int>(exitUsage);
}

} // namespace

int runEmptyTrash(const Options &options)
{
    if (const std::optional<int> code = refusedOrDeclined(options))
        return *code;
    Progress progress;
    const Engine::RemovalReport report
        = Engine::remove({{Engine::everyTrash(u"lanjutan"_s)}, [&progress](const QString &path) { progress.show(readablePath(path)); }});
    progress.clear();
    // Stopped entries stay out of this list, so they are not reported one by one as failures.
    const QList<Engine::EntryReport> left = report.with(Engine::Outcome::failed) + report.with(Engine::Outcome::skipped);
    for (const Engine::EntryReport &entry : left)
        reportRemovalFailure(entry.path, entry.reason);
    const QList<Engine::EntryReport> stopped = report.with(Engine::Outcome::stopped);
    const QString freed = fmt(report.freed());
    if (options.json)
        printJson({{u"freed"_s, report.freed()}, {u"left"_s, pathsJson(left)}, {u"stopped"_s, pathsJson(stopped)}});
    else if (!stopped.isEmpty())
        Terminal::out(kavo::tr(u"Dihentikan. %1 dibebaskan, %2 item tetap di Trash.\n"_s,
                               u"Stopped. %1 freed, %2 items are still in the Trash.\n"_s)
                          .arg(freed, QString::number(report.itemsLeft())));
    else
        Terminal::out(left.isEmpty() ? kavo::tr(u"Trash dikosongkan. %1 dibebaskan.\n"_s, u"Trash emptied. %1 freed.\n"_s).arg(freed)
                                     : kavo::tr(u"Trash belum kosong. %1 dibebaskan.\n"_s,
                                                u"The Trash is not empty yet. %1 freed.\n"_s)
                                           .arg(freed));
    // An interruption outranks failures, and interrupted() also catches a Ctrl+C that came too
    // late to stop an entry.
    if (!stopped.isEmpty() || interrupted())
        return exitInterrupted;
    return left.isEmpty() ? exitDone : exitFailed;
}

} // namespace kavo::cli
