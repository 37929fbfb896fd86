// SPDX-License-Identifier: GPL-3.0-or-later
// Programs a user installs and removes without the system's package manager: AppImages,
// single files moved to the Trash with their data, and Flatpaks, removed by the flatpak
// command itself (which asks for the administrator for a system installation) while their
// home under ~/.var/app moves to the Trash.
#include "items/Items.h"
#include "items/Listing.h"
#include "model/Model.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/AppImage.h"
#include "engine/Bundle.h"
#include "engine/Engine.h"
#include "engine/Places.h"
#include "engine/platform/DesktopEntry.h"
#include "engine/platform/Platform.h"
#include "space/FolderClaims.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

bool isPortableApp(const QString &name)
{
    return !name.startsWith(u'.') && (isBundleFileName(name) || Engine::isAppImageName(name));
}

QStringList folders(const QStringList &places)
{
    return Engine::placeFolders(places, Platform::current().placeTable());
}

// An application id as Flatpak accepts it; anything else (a name starting with "-" would
// read as an option of the command) is never handed to it.
bool isFlatpakId(const QString &id)
{
    static const QRegularExpression valid(u"^[A-Za-z_][A-Za-z0-9_-]*(\\.[A-Za-z_][A-Za-z0-9_-]*)+$"_s);
    return id.size() <= 255 && valid.match(id).hasMatch();
}

// The names AppImage integration tools (AppImageLauncher, appimaged) gave the AppImages
// they installed: by the AppImage's path, from the desktop entries they wrote.
QHash<QString, QString> integratedNames()
{
    QHash<QString, QString> names;
    for (const QString &folder : Engine::placePaths(u"$XDG_DATA_HOME/applications"_s)) {
        const QFileInfoList entries = QDir(folder).entryInfoList({u"*.desktop"_s}, QDir::Files);
        for (const QFileInfo &file : entries) {
            const std::optional<DesktopEntry> entry = readDesktopEntry(file.filePath());
            if (entry && !entry->name.isEmpty() && Engine::isAppImageName(entry->program))
                names.insert(entry->program, entry->name);
        }
    }
    return names;
}

QString appImageName(const QString &path, const QHash<QString, QString> &integrated)
{
    return integrated.value(path, Engine::appImageTitle(QFileInfo(path).fileName()));
}

// The name the Flatpak's own desktop entry gives it, else one made from its id.
QString flatpakTitle(const FlatpakInstallation &installation, const QString &id)
{
    const QString entryPlace = installation.place + u"/exports/share/applications/"_s + id + u".desktop"_s;
    for (const QString &path : Engine::placePaths(entryPlace)) {
        if (const std::optional<DesktopEntry> entry = readDesktopEntry(path); entry && !entry->name.isEmpty())
            return entry->name;
    }
    return Engine::friendly(id);
}

// Measured with its home under ~/.var/app: removing it frees both.
FileItem measuredFlatpak(const Engine::PlaceMatch &match, const FlatpakInstallation &installation, bool removable)
{
    const QString id = match.folders.value(0);
    qint64 bytes = Engine::size(match.path);
    for (const QString &data : Engine::flatpakData(id))
        bytes += Engine::size(data);
    const QDateTime modified = QFileInfo(match.path).lastModified();
    FileItem item(match.path, bytes, modified.isValid() ? modified : QDateTime::fromSecsSinceEpoch(0).addYears(-1000));
    item.title = flatpakTitle(installation, id);
    item.removable = removable;
    return item;
}

QList<FileItem> flatpakApps()
{
    const bool removable = !Engine::flatpakCommand().isEmpty();
    QList<FileItem> apps;
    for (const FlatpakInstallation &installation : Platform::current().placeTable().flatpaks) {
        for (const Engine::PlaceMatch &match : Engine::placeMatches(installation.place + u"/app/*"_s)) {
            if (isFlatpakId(match.folders.value(0)))
                apps.append(measuredFlatpak(match, installation, removable));
        }
    }
    return apps;
}

// A folder name a program's data may be kept under: one plain name.
bool isDataKey(const QString &key)
{
    return !key.isEmpty() && key != u"."_s && key != u".."_s && !key.contains(u'/');
}

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

} // namespace

QList<FileItem> Engine::portableAndFlatpakApps()
{
    const QHash<QString, QString> integrated = integratedNames();
    QList<FileItem> apps =
        largestEntries(folders(Platform::current().placeTable().portableAppFolders), INT_MAX, isPortableApp);
    for (FileItem &app : apps) {
        if (isAppImage(app.url))
            app.title = appImageName(app.url, integrated);
    }
    return apps + flatpakApps();
}

bool Engine::isAppImage(const QString &path)
{
    return isAppImageName(path.mid(path.lastIndexOf(u'/') + 1));
}

// A folder named like the AppImage may be another installation's (the distribution's
// package, a Flatpak, another AppImage, a command-line tool) or the desktop's: it is taken
// only when nothing installed besides this AppImage claims the name.
QStringList Engine::appImageData(const QString &appImage)
{
    const PlaceTable table = Platform::current().placeTable();
    const QString name = appImageName(appImage, integratedNames());
    std::optional<FolderClaims> others; // read only when a folder of the name exists
    QStringList found;
    for (const QString &area : folders(table.dataAreas)) {
        for (const QString &key : {name, name.toLower()}) {
            const QString place = area + u'/' + key;
            if (!isDataKey(key) || !exists(place) || found.contains(place))
                continue;
            if (!others)
                others.emplace(appImage);
            if (!others->claimed(key))
                found.append(place);
        }
    }
    return found;
}

std::optional<Engine::FlatpakApp> Engine::flatpakOf(const QString &path)
{
    const QString id = path.mid(path.lastIndexOf(u'/') + 1);
    if (!isFlatpakId(id))
        return std::nullopt;
    for (const FlatpakInstallation &installation : Platform::current().placeTable().flatpaks) {
        for (const QString &folder : placePaths(installation.place + u"/app"_s)) {
            if (path == folder + u'/' + id)
                return FlatpakApp{id, installation.scope};
        }
    }
    return std::nullopt;
}

QString Engine::flatpakCommand()
{
    for (const QString &folder : folders(Platform::current().placeTable().commandFolders)) {
        const QString command = folder + u"/flatpak"_s;
        if (::access(nativePath(command).constData(), X_OK) == 0)
            return command;
    }
    return {};
}

QStringList Engine::flatpakData(const QString &id)
{
    const QString home = url(u"~/.var/app/"_s + id);
    return isFlatpakId(id) && exists(home) ? QStringList{home} : QStringList();
}

namespace {

// The last thing a failed command said, short enough for one line of text.
QString lastLine(const QString &output)
{
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.constLast().trimmed().left(300);
}

PromptRequest flatpakQuestion(const QString &name, const QStringList &data, const QList<qint64> &sizes)
{
    PromptRequest request{kavo::tr(u"Uninstall %1?"_s.arg(name), u"Uninstall %1?"_s.arg(name)), {}, {}};
    const QString cancel = kavo::tr(u"Batal"_s, u"Cancel"_s);
    if (data.isEmpty()) {
        request.message = kavo::tr(u"Flatpak menghapus aplikasinya; langkah ini tidak lewat Trash."_s,
                                   u"Flatpak removes the app; this does not go through the Trash."_s);
        request.buttons = {u"Uninstall"_s, cancel};
        return request;
    }
    const qint64 dataSize = std::accumulate(sizes.begin(), sizes.end(), qint64(0));
    request.message = kavo::tr(
        u"Flatpak menghapus aplikasinya; %1 datanya di ~/.var/app dipindah ke Trash dan masih bisa dikembalikan."_s
            .arg(fmt(dataSize)),
        u"Flatpak removes the app; its %1 of data in ~/.var/app moves to the Trash and can still be restored."_s
            .arg(fmt(dataSize)));
    request.buttons = {kavo::tr(u"Uninstall semua"_s, u"Uninstall everything"_s),
                       kavo::tr(u"Aplikasinya saja"_s, u"App only"_s), cancel};
    return request;
}

} // namespace

void Model::askFlatpakUninstall(const FileItem &item, const Engine::UninstallFacts &facts)
{
    const Engine::FlatpakApp &app = *facts.flatpak;
    const QString name = item.title.isEmpty() ? app.id : item.title;
    if (facts.running) {
        setResult(kavo::tr(u"Tutup %1 dulu."_s.arg(name), u"Quit %1 first."_s.arg(name)));
        return;
    }
    const QString flatpak = facts.flatpakCommand;
    if (flatpak.isEmpty()) {
        setResult(kavo::tr(u"Gagal: perintah flatpak tidak ada"_s, u"Failed: the flatpak command is missing"_s));
        return;
    }
    const QStringList &data = facts.data;
    const PromptRequest request = flatpakQuestion(name, data, facts.sizes);
    const int choice = choose(request);
    if (choice == int(request.buttons.size()) - 1)
        return;
    const QStringList chosenData = choice == 0 ? data : QStringList();
    if (demo()) { // a demonstration never runs the flatpak command
        uninstall(item, chosenData);
        return;
    }
    setBusy(true);
    // The flatpak command removes the application; its data goes through Kavo's own removal.
    auto uninstalled = std::make_shared<ProcessResult>();
    removeInBackground(
        [app, flatpak, chosenData, uninstalled] {
            *uninstalled = Platform::current().runProcess(flatpak, {u"uninstall"_s, u"--noninteractive"_s, app.scope, app.id});
            Engine::RemovalTarget data{u"data"_s, Engine::RemovalWay::moveToTrash, {}, u"uninstall"_s, false};
            for (const QString &place : uninstalled->code == 0 ? chosenData : QStringList())
                data.entries.append({place, -1});
            return PlannedRemoval{{{data}, {}}, {}, {}, {}};
        },
        [this, item, name, uninstalled](const PlannedRemoval &, const Engine::RemovalReport &report) {
            setBusy(false);
            finishFlatpakUninstall(item, name, *uninstalled, report);
        });
}

void Model::finishFlatpakUninstall(const FileItem &item, const QString &name, const ProcessResult &uninstalled,
                                   const Engine::RemovalReport &report)
{
    if (uninstalled.code != 0) {
        const QString reason = lastLine(uninstalled.out);
        setResult(kavo::tr(u"Gagal: %1"_s.arg(reason), u"Failed: %1"_s.arg(reason)));
        return;
    }
    const qsizetype movedData = report.with(Engine::Outcome::done).size();
    Engine::log(u"uninstall: %1 plus %2 folder data"_s.arg(item.url, QString::number(movedData)));
    QList<FileItem> apps = m_apps;
    apps.removeIf([&item](const FileItem &other) { return other.id == item.id; });
    setApps(apps);
    QString text = movedData > 0 ? kavo::tr(u"%1 di-uninstall; datanya ada di Trash."_s.arg(name),
                                            u"%1 uninstalled; its data is in the Trash."_s.arg(name))
                                 : kavo::tr(u"%1 di-uninstall."_s.arg(name), u"%1 uninstalled."_s.arg(name));
    if (const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed); !failed.isEmpty())
        text += u' ' + kavo::tr(u"Datanya tetap ada: %1"_s.arg(failed.first().reason),
                               u"Its data stayed: %1"_s.arg(failed.first().reason));
    setResult(text);
}

} // namespace kavo
