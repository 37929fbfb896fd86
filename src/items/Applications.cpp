// SPDX-License-Identifier: GPL-3.0-or-later
// The largest applications, and uninstalling one together with its Library data.
#include "items/Items.h"
#include "items/Listing.h"
#include "model/Model.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Bundle.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

bool isBundleName(const QString &name)
{
    // suffix() is the text after the last dot, compared with case: "Foo.app" passes, "Foo.app.zip"
    // gives "zip" and does not.
    return QFileInfo(name).suffix() == u"app"_s;
}

// Places in ~/Library where an application keeps data under `key`.
QStringList dataPlaces(const QString &key)
{
    // Paths are relative to ~/Library and may not exist; appData() drops those that don't. The key
    // is pasted in unchecked, so callers must pass it through isSingleFolderName() first.
    return {u"Application Support/"_s + key, u"Caches/"_s + key,  u"Containers/"_s + key,
            u"HTTPStorages/"_s + key,        u"WebKit/"_s + key,  u"Logs/"_s + key,
            u"Saved Application State/"_s + key + u".savedState"_s};
}

// Two spellings of one place compare equal: links and "..", resolved.
QString standardised(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist. cleanPath() then still folds
    // "." and "..", but leaves links as they are.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// A key names one folder inside a Library area: a bundle that says "../../Documents" or
// "." must not make Uninstall reach anything else.
bool isSingleFolderName(const QString &key)
{
    // An empty key would turn "Caches/" + key into the whole Caches area, and a NUL would cut the
    // path short in system calls.
    return !key.isEmpty() && key != u"."_s && key != u".."_s && !key.contains(u'/') && !key.contains(QChar(0));
}

// One line per data folder, its path as the user knows it and its size, so the question
// says exactly what moves with the application.
QString folderLines(const QStringList &data, const QList<qint64> &sizes)
{
    const QString home = Platform::current().homeDir();
    QStringList lines;
    // Both lists run in parallel: sizes[i] belongs to data[i], as uninstallFacts() fills them.
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QString &path = data[i];
        // The added slash keeps a home of /Users/ann from matching /Users/anna. Cutting at
        // home.size() leaves the slash in place, giving "~/Library/...".
        const QString shown = path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
        lines.append(u"• %1 (%2)"_s.arg(displayPath(shown), fmt(sizes[i])));
    }
    return lines.join(u'\n');
}

QString nameOf(const FileItem &item)
{
    if (!item.title.isEmpty())
        return item.title;
    // Drops the last suffix alone, so "Foo 2.1.app" becomes "Foo 2.1".
    return QFileInfo(item.url).completeBaseName();
}

} // namespace

QList<FileItem> Engine::appsTop(int count)
{
    QList<FileItem> apps = portableAndFlatpakApps();
    // Equal sizes keep their incoming order: sizes 5, 9, 5 with a count of 2 give 9 and the first
    // 5.
    std::stable_sort(apps.begin(), apps.end(), [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    return apps.mid(0, count);
}

QStringList Engine::appData(const QString &app)
{
    if (isAppImage(app))
        return appImageData(app);
    const std::optional<BundleInfo> info = readBundleInfo(app);
    // Without readable bundle information no data is claimed, so the question covers the
    // application alone.
    if (!info)
        return {};
    // A rejected identifier becomes empty, which the loop below refuses again; the bundle's file
    // name then remains as the single key.
    const QString identifier = isSingleFolderName(info->identifier) ? info->identifier : QString();
    QStringList candidates;
    for (const QString &key : {identifier, QFileInfo(app).completeBaseName()}) {
        if (isSingleFolderName(key))
            candidates += dataPlaces(key);
    }
    // Preferences are a file named after the identifier, not a folder, so they are added apart
    // from dataPlaces() and never looked up by the bundle's name.
    if (!identifier.isEmpty())
        candidates.append(u"Preferences/"_s + identifier + u".plist"_s);

    QStringList found;
    for (const QString &candidate : candidates) {
        const QString place = url(u"~/Library/"_s + candidate);
        // When identifier and file name are the same, both keys yield the same places; the second
        // check keeps each from being listed and measured twice.
        if (QFileInfo::exists(place) && !found.contains(place))
            found.append(place);
    }
    return found;
}

void Model::trash(FileItem item)
{
    if (isBundleName(item.url) || Engine::isAppImage(item.url) || Engine::flatpakOf(item.url))
        trashApp(item);
    else
        trashDownload(item);
}

// Gathers what the question needs without asking anything. trashApp() calls it from a background
// thread, since measuring the data folders can take long.
Engine::UninstallFacts Engine::uninstallFacts(const FileItem &item)
{
    UninstallFacts facts;
    facts.flatpak = flatpakOf(item.url);
    if (facts.flatpak) {
        const QString id = facts.flatpak->id;
        const QList<RunningApp> running = Platform::current().runningApplications();
        facts.running = std::any_of(running.begin(), running.end(), [&id](const RunningApp &app) {
            return app.bundleId.compare(id, Qt::CaseInsensitive) == 0;
        });
        facts.flatpakCommand = flatpakCommand();
        facts.data = flatpakData(id);
    } else {
        const QString location = standardised(item.url);
        facts.isKavo = location == standardised(Platform::current().ownBundlePath());
        // Kavo is itself running, so it stops here with no data measured; askUninstall() refuses
        // on isKavo before it looks at the other facts.
        if (facts.isKavo)
            return facts;
        const QList<RunningApp> running = Platform::current().runningApplications();
        // Both paths are resolved, so an application started through a link still counts as
        // running. Processes that report no bundle path cannot be matched.
        facts.running = std::any_of(running.begin(), running.end(), [&location](const RunningApp &app) {
            return !app.bundlePath.isEmpty() && standardised(app.bundlePath) == location;
        });
        facts.data = appData(item.url);
    }
    // Adds one size per place in the same order, which folderLines() relies on.
    for (const QString &place : std::as_const(facts.data))
        facts.sizes.append(size(place));
    return facts;
}

void Model::trashApp(FileItem item)
{
    if (demo()) { // the sample applications have no data, and the user's own is not shown
        // Asked after the caller returns, as when the facts come from a worker.
        onInterfaceThread([this, item] { askUninstall(item, {}); });
        return;
    }
    setBusy(true);
    // The lambdas capture item and facts by value because trashApp() has returned by the time they
    // run. The question itself goes back to the interface thread, after busy is cleared.
    inBackground([this, item] {
        const Engine::UninstallFacts facts = Engine::uninstallFacts(item);
        onInterfaceThread([this, item, facts] {
            setBusy(false);
            if (facts.flatpak)
                askFlatpakUninstall(item, facts);
            else
                askUninstall(item, facts);
        });
    });
}

void Model::askUninstall(const FileItem &item, const Engine::UninstallFacts &facts)
{
    const QString name = nameOf(item);
    if (facts.isKavo) {
        setResult(kavo::tr(u"Kavo tidak bisa membuang dirinya sendiri."_s, u"Kavo cannot move itself to the Trash."_s));
        return;
    }
    if (facts.running) {
        setResult(kavo::tr(u"Tutup %1 dulu."_s.arg(name), u"Quit %1 first."_s.arg(name)));
        return;
    }
    const QStringList &data = facts.data;
    const QList<qint64> &sizes = facts.sizes;
    // accumulate() sums in the type of its start value; a plain 0 would add in int and overflow
    // beyond 2 GB.
    const qint64 dataSize = std::accumulate(sizes.begin(), sizes.end(), qint64(0));
    const QString appSize = fmt(item.size);
    const QString title = kavo::tr(u"Uninstall %1?"_s.arg(name), u"Uninstall %1?"_s.arg(name));
    const QString cancel = kavo::tr(u"Batal"_s, u"Cancel"_s);
    PromptRequest request{title, {}, {}};
    if (data.isEmpty()) {
        request.message = kavo::tr(u"%1. Aplikasinya dipindah ke Trash dan masih bisa dikembalikan."_s.arg(appSize),
                                   u"%1. The app moves to the Trash and can still be restored."_s.arg(appSize));
        request.buttons = {kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), cancel};
    } else {
        const QString count = QString::number(data.size());
        const QString library = isBundleName(item.url) ? u" Library"_s : QString();
        const QString folders = data.size() == 1 ? u"folder"_s : u"folders"_s;
        // The multi-argument arg() fills the markers in one pass, so a "%1" inside a folder's name
        // stays as it is. For three folders the English text reads "in 3 Library folders" for a
        // bundle and "in 3 folders" otherwise.
        request.message = kavo::tr(
            u"Aplikasi %1, ditambah %2 data, cache, dan pengaturannya di %3 folder%4. Semuanya dipindah ke Trash dan masih bisa dikembalikan.\n\n%5"_s
                .arg(appSize, fmt(dataSize), count, library, folderLines(data, sizes)),
            u"The app is %1, plus %2 of its data, caches and settings in %3%4 %5. Everything moves to the Trash and can still be restored.\n\n%6"_s
                .arg(appSize, fmt(dataSize), count, library, folders, folderLines(data, sizes)));
        request.buttons = {kavo::tr(u"Uninstall semua"_s, u"Uninstall everything"_s),
                           kavo::tr(u"Aplikasinya saja"_s, u"App only"_s), cancel};
    }
    const int choice = choose(request);
    // Cancel is the last button in both forms: index 1 of two, or 2 of three. Index 0 takes the
    // data along, which is an empty list in the short form, and index 1 of three leaves it behind.
    if (choice == int(request.buttons.size()) - 1)
        return;
    uninstall(item, choice == 0 ? data : QStringList());
}

// Moves the application to the Trash, then, only once it is there, the chosen data, off
// the interface thread. An application that stays keeps its data: without its settings it
// would be broken.
void Model::uninstall(const FileItem &item, const QStringList &data)
{
    QList<Engine::RemovalEntry> dataEntries;
    for (const QString &place : data)
        dataEntries.append({place, -1});
    // The application's target has its own path as id, and the data target names that id in its
    // last field, tying it to the application. finishUninstall() finds both results again by these
    // ids, so they must stay in step.
    const QList<Engine::RemovalTarget> targets{
        {item.url, Engine::RemovalWay::moveToTrash, {{item.url, item.size}}, u"uninstall"_s, false},
        {u"data"_s, Engine::RemovalWay::moveToTrash, dataEntries, u"uninstall"_s, false, item.url}};
    if (demo()) {
        Engine::RemovalReport pretended;
        // Builds the report a complete success would give, without touching the disk. The -1 sizes
        // of data entries are raised to 0 so they take nothing off a total.
        for (const Engine::RemovalTarget &target : targets) {
            Engine::TargetReport moved{target.id, target.way, {}};
            for (const Engine::RemovalEntry &entry : target.entries)
                moved.entries.append({entry.path, Engine::Outcome::done, {}, 0, std::max<qint64>(entry.size, 0)});
            pretended.targets.append(moved);
        }
        applyReport(pretended);
        finishUninstall(item, pretended);
        return;
    }
    setBusy(true);
    // targets is copied into the job, which outlives this call; the second lambda receives the
    // report and ends the busy state before showing the result.
    removeInBackground([targets] { return PlannedRemoval{{targets, {}}, {}, {}, {}}; },
                       [this, item](const PlannedRemoval &, const Engine::RemovalReport &report) {
                           setBusy(false);
                           finishUninstall(item, report);
                       });
}

void Model::finishUninstall(const FileItem &item, const Engine::RemovalReport &report)
{
    const Engine::TargetReport app = report.target(item.url);
    // If the application did not move, its first entry's reason is shown and nothing is logged.
    if (!app.allDone()) {
        const QString reason = app.entries.isEmpty() ? QString() : app.entries.first().reason;
        setResult(kavo::tr(u"Gagal: %1"_s.arg(reason), u"Failed: %1"_s.arg(reason)));
        return;
    }
    const Engine::TargetReport data = report.target(u"data"_s);
    const qsizetype moved = data.with(Engine::Outcome::done).size();
    logRemoval(u"uninstall: %1 plus %2 folder data"_s.arg(item.url, QString::number(moved)));
    const QString name = nameOf(item);
    QString text = kavo::tr(u"%1 di-uninstall ke Trash. Kosongkan Trash supaya ruangnya kembali."_s.arg(name),
                            u"%1 uninstalled to the Trash. Empty the Trash to get the space back."_s.arg(name));
    // Data that stayed does not undo the uninstall; it adds a sentence to the success text. With
    // two failures the count says 2, but the reason is that of the first.
    if (const QList<Engine::EntryReport> failed = data.with(Engine::Outcome::failed); !failed.isEmpty()) {
        const QString n = QString::number(failed.size());
        text += u' ' + kavo::tr(u"%1 folder data tetap ada: %2"_s.arg(n, failed.first().reason),
                               u"%1 data folders stayed: %2"_s.arg(n, failed.first().reason));
    }
    setResult(text);
}

} // namespace kavo
