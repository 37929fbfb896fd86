// SPDX-License-Identifier: GPL-3.0-or-later
// Demonstration mode: fixed sample figures instead of measurements, and a scripted show.
#include "model/Model.h"

#include "care/DownloadStores.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/AppImage.h"
#include "engine/platform/Platform.h"

#include "core/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <span>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr qint64 daySeconds = 86'400;
constexpr int simulatedCleanMs = 1400;

struct SampleFile {
    const char *name;
    qint64 size;
    int daysAgo;
};

constexpr SampleFile sampleDownloads[] = {
    {"Meeting recording.mp4", 381'000'000, 120}, {"Client proposal.pptx", 250'000'000, 160},
    {"Data science book.pdf", 117'000'000, 200}, {"Budget 2026.xlsx", 96'000'000, 60},
    {"Sample data.zip", 77'000'000, 90},         {"Final report.docx", 41'000'000, 30},
};

constexpr SampleFile sampleAppImages[] = {
    {"LM-Studio-0.3.5-x86_64.AppImage", 512'000'000, 45},
    {"Kdenlive-24.08.3-x86_64.AppImage", 236'000'000, 80},
    {"Cursor-0.42.3-x86_64.AppImage", 187'000'000, 20},
    {"Obsidian-1.7.7.AppImage", 118'000'000, 140},
};

struct SampleFlatpak {
    const char *id;
    const char *title;
    qint64 size; // the application with its home under ~/.var/app, as the real listing measures it
    int daysAgo;
};

constexpr SampleFlatpak flatpakSamples[] = {
    {"com.valvesoftware.Steam", "Steam", 9'460'000'000, 12},
    {"com.spotify.Client", "Spotify", 1'380'000'000, 30},
    {"org.blender.Blender", "Blender", 986'000'000, 64},
    {"org.gimp.GIMP", "GIMP", 412'000'000, 95},
};

// The folder of the sample files, opened without following a link: a folder of the user's
// own, created when missing. -1 when it cannot be had.
int openSampleFolder(const QString &folder)
{
    QDir().mkpath(QFileInfo(folder).path());
    ::mkdir(nativePath(folder).constData(), 0700);
    return ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

QString sampleFolder()
{
    return Platform::current().tempDir() + u"/kavo-demo"_s;
}

// Real, empty files, so the rows show true file icons and can reveal their folder. Each is
// created only where nothing is yet, and never through a link planted in its place.
QList<FileItem> sampleFiles(std::span<const SampleFile> samples, const QDateTime &now)
{
    const QString folder = sampleFolder();
    const int dir = openSampleFolder(folder);
    QList<FileItem> items;
    for (const SampleFile &sample : samples) {
        if (dir >= 0) {
            const int file = ::openat(dir, sample.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (file >= 0)
                ::close(file);
        }
        const QString path = folder + u'/' + QString::fromUtf8(sample.name);
        items.append(FileItem(path, sample.size, now.addSecs(-sample.daysAgo * daySeconds)));
    }
    if (dir >= 0)
        ::close(dir);
    return items;
}

// A folder `name` inside the open folder `parent`, created when missing and opened without
// following a link. -1 when it cannot be had.
int openSampleSubfolder(int parent, const char *name)
{
    if (parent < 0)
        return -1;
    ::mkdirat(parent, name, 0700);
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Empty folders named like Flatpaks, as a Flatpak is a folder of its installation; kept
// outside every installation, so that Uninstall in demonstration mode never reaches the
// flatpak command, which would remove the user's own copy of the application.
QList<FileItem> sampleFlatpaks(const QDateTime &now)
{
    // Laid out as an installation is ("flatpak/app/ID"), so the rows show the app's icon.
    const QString folder = sampleFolder() + u"/flatpak/app"_s;
    const int demo = openSampleFolder(sampleFolder());
    const int installation = openSampleSubfolder(demo, "flatpak");
    const int flatpaks = openSampleSubfolder(installation, "app");
    QList<FileItem> items;
    for (const SampleFlatpak &sample : flatpakSamples) {
        if (flatpaks >= 0)
            ::mkdirat(flatpaks, sample.id, 0700);
        FileItem item(folder + u'/' + QLatin1StringView(sample.id), sample.size, now.addSecs(-sample.daysAgo * daySeconds));
        item.title = QString::fromUtf8(sample.title);
        items.append(item);
    }
    for (const int dir : {flatpaks, installation, demo}) {
        if (dir >= 0)
            ::close(dir);
    }
    return items;
}

// A Linux desktop's own applications: AppImages kept by hand and Flatpaks, largest first
// as the real listing has them.
QList<FileItem> demoApps(const QDateTime &now)
{
    QList<FileItem> apps = sampleFiles(sampleAppImages, now);
    for (FileItem &app : apps)
        app.title = Engine::appImageTitle(QFileInfo(app.url).fileName());
    apps += sampleFlatpaks(now);
    std::stable_sort(apps.begin(), apps.end(), [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    return apps;
}

// The store the scripted question is about: the largest of the sample's.
constexpr QStringView askedStore = u"huggingface";

Pane demoPaneFrom(const QString &text)
{
    if (text == u"appdata"_s)
        return Pane::appdata;
    if (text == u"large"_s)
        return Pane::large;
    if (text == u"apps"_s)
        return Pane::apps;
    if (text == u"leftovers"_s)
        return Pane::leftovers;
    return Pane::home;
}

} // namespace

void Model::loadDemo()
{
    const QDateTime now = Clock::now();
    setFree(548'270'000'000);
    setTotal(1'000'200'000'000);
    setSizes({{u"jetbrains"_s, 3'400'000'000}, {u"pip"_s, 1'900'000'000}, {u"flatpak"_s, 1'420'000'000},
              {u"npm"_s, 1'300'000'000}, {u"chrome"_s, 748'000'000}, {u"build"_s, 547'000'000},
              {u"firefox"_s, 436'000'000}, {u"thumbnails"_s, 312'000'000}});
    setStatuses({});
    setAdv({{askedStore.toString(), 14'600'000'000}, {u"gradle"_s, 3'900'000'000}, {u"gomod"_s, 2'200'000'000},
            {u"playwright"_s, 1'100'000'000}, {u"pnpm"_s, 860'000'000}});
    setTrashBytes(1'840'000'000);
    setMauInstalled(false);
    setMsApps({});
    setSwapBytes(4'830'000'000);
    setBootDate(now.addSecs(-154'800));
    setDownloads(sampleFiles(sampleDownloads, now));
    setApps(demoApps(now));
    setScanning(false);
    setScanningAdv(false);
}

QList<Engine::TrashedItem> Model::sampleTrash()
{
    struct Sample {
        const char *name;
        const char *folder; // below the home folder
        qint64 size;
        int daysAgo;
    };
    static constexpr Sample samples[] = {
        {"ubuntu-24.04.1-desktop-amd64.iso", "Downloads", 1'020'000'000, 9},
        {"Screencast from 2026-11-03 14-22-07.webm", "Videos/Screencasts", 412'000'000, 4},
        {"node_modules", "Projects/website", 236'000'000, 10},
        {"VirtualBox-7.0.20-Linux_amd64.run", "Downloads", 118'000'000, 22},
        {"old-video.mp4", "Videos", 46'000'000, 35},
        {"IMG_20250812_101523.jpg", "Pictures/2025", 6'000'000, 2},
        {"thesis-draft-old.odt", "Documents", 2'000'000, 41},
    };
    const QString home = Platform::current().homeDir();
    const QDateTime now = Clock::now();
    QList<Engine::TrashedItem> items;
    for (const Sample &sample : samples) {
        const QString name = QString::fromUtf8(sample.name);
        items.append({name, home + u'/' + QLatin1StringView(sample.folder) + u'/' + name,
                      now.addSecs(-sample.daysAgo * daySeconds), sample.size});
    }
    return items;
}

void Model::scheduleDemo()
{
    if (Prefs::contains(Prefs::demoPane))
        setPane(demoPaneFrom(Prefs::text(Prefs::demoPane)));
    if (const double seconds = Prefs::number(Prefs::demoAutoClean); seconds > 0)
        QTimer::singleShot(int(seconds * 1000), this, &Model::cleanQuick);
    if (const double seconds = Prefs::number(Prefs::demoAsk); seconds > 0) {
        QTimer::singleShot(int(seconds * 1000), this, [this] {
            for (const DownloadStore &store : downloadStores()) {
                if (store.id == askedStore)
                    ask(store.question, store.message, [] {});
            }
        });
    }
}

void Model::simulateAdvanced(const QString &id)
{
    const QString freed = fmt(std::max<qint64>(m_adv.value(id), 0));
    if (id == u"mau"_s)
        setMauInstalled(false);
    else
        setAdvEntry(id, 0);
    setResult(kavo::tr(u"%1 dibebaskan."_s.arg(freed), u"%1 freed."_s.arg(freed)));
}

void Model::logRemoval(const QString &message)
{
    if (!demo())
        Engine::log(message);
}

void Model::simulateQuickClean()
{
    QTimer::singleShot(simulatedCleanMs, this, [this] {
        QMap<QString, qint64> sizes = m_sizes;
        qint64 total = 0;
        for (auto it = sizes.begin(); it != sizes.end(); ++it) {
            if (it.key() == u"firefox"_s)
                continue;
            total += it.value();
            it.value() = 0;
        }
        setSizes(sizes);
        setFree(m_free + total);
        setStatuses({{u"firefox"_s, kavo::tr(u"Dilewati, Firefox sedang terbuka"_s, u"Skipped, Firefox is open"_s)}});
        setResult(kavo::tr(u"%1 dibebaskan."_s.arg(fmt(total)), u"%1 freed."_s.arg(fmt(total))));
        setBusy(false);
    });
}

} // namespace kavo
