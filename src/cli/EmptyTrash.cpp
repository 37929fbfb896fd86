// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EmptyTrash.h"

#include "cli/Findings.h"
#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/Terminal.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "items/Items.h"

#include <QJsonArray>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// The items in the home Trash, as absolute paths.
QStringList trashedItems()
{
    const QString folder = Platform::current().trashFilesDir();
    QStringList items;
    DIR *listing = ::opendir(nativePath(folder).constData());
    if (!listing)
        return items;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            items.append(folder + u'/' + pathFromNative(name));
    }
    ::closedir(listing);
    return items;
}

enum class Answer { yes, no, noTerminal };

Answer confirm(int count, qint64 bytes)
{
    if (!Terminal::inputIsTerminal())
        return Answer::noTerminal;
    const QString items = count == 1 ? u"1 item"_s : u"%1 items"_s.arg(count);
    Terminal::err(kavo::tr(u"Kosongkan Trash? %1 item, %2 akan dihapus permanen. [y/N] "_s.arg(count),
                           u"Empty the Trash? %1, %2 will be deleted permanently. [y/N] "_s.arg(items))
                      .arg(fmt(bytes)));
    const QString answer = Terminal::readLine().toLower();
    return answer == u"y"_s || answer == u"yes"_s || answer == u"ya"_s ? Answer::yes : Answer::no;
}

struct Emptied {
    qint64 freed = 0;
    QList<std::pair<QString, QString>> left; // path, the system's reason
};

Emptied empty(qint64 before)
{
    const Status status = Platform::current().emptyTrash();
    Engine::log(u"lanjutan: kosongkan trash"_s);
    Emptied emptied;
    emptied.freed = std::max<qint64>(before - std::max<qint64>(Engine::measureTrash(), 0), 0);
    if (status.ok)
        return emptied;
    // The platform names only the first failure's reason; what is still in the Trash is
    // what it could not delete. A failure in another volume's Trash leaves the home one empty.
    QStringList left = trashedItems();
    if (left.isEmpty())
        left.append(Platform::current().trashFilesDir());
    for (const QString &item : left)
        emptied.left.append({item, status.error});
    return emptied;
}

QJsonObject emptiedJson(const Emptied &emptied)
{
    QJsonArray left;
    for (const auto &[path, reason] : emptied.left) {
        QJsonObject item{{u"reason"_s, reason}};
        putPath(item, u"path"_s, path);
        left.append(item);
    }
    return {{u"freed"_s, emptied.freed}, {u"left"_s, left}};
}

void reportLeft(const Emptied &emptied)
{
    for (const auto &[path, reason] : emptied.left)
        reportRemovalFailure(path, reason);
}

} // namespace

int runEmptyTrash(const Options &options)
{
    const QStringList items = trashedItems();
    const qint64 before = std::max<qint64>(Engine::measureTrash(), 0);
    if (!options.yes) {
        const Answer answer = confirm(int(items.size()), before);
        if (interrupted())
            return exitInterrupted;
        if (answer == Answer::noTerminal)
            Terminal::err(kavo::tr(u"kavo: Trash tidak dikosongkan: tanpa terminal, konfirmasi dengan --yes.\n"_s,
                                   u"kavo: the Trash was not emptied: without a terminal, confirm with --yes.\n"_s));
        else if (answer == Answer::no)
            Terminal::err(kavo::tr(u"Trash tidak dikosongkan.\n"_s, u"The Trash was not emptied.\n"_s));
        if (answer != Answer::yes)
            return exitUsage;
    }
    const Emptied emptied = empty(before);
    reportLeft(emptied);
    if (interrupted())
        return exitInterrupted;
    if (options.json)
        printJson(emptiedJson(emptied));
    else
        Terminal::out(emptied.left.isEmpty()
                          ? kavo::tr(u"Trash dikosongkan. %1 dibebaskan.\n"_s, u"Trash emptied. %1 freed.\n"_s)
                                .arg(fmt(emptied.freed))
                          : kavo::tr(u"Trash belum kosong. %1 dibebaskan.\n"_s, u"The Trash is not empty yet. %1 freed.\n"_s)
                                .arg(fmt(emptied.freed)));
    return emptied.left.isEmpty() ? exitDone : exitFailed;
}

} // namespace kavo::cli
