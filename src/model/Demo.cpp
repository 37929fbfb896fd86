// SPDX-License-Identifier: GPL-3.0-or-later
// Demonstration mode: fixed sample figures instead of measurements, and a scripted show.
#include "model/Model.h"

#include "core/Clock.h"
#include "core/Format.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"

#include "core/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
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

// The folder of the sample files, opened without following a link: a folder of the user's
// own, created when missing. -1 when it cannot be had.
int openSampleFolder(const QString &folder)
{
    QDir().mkpath(QFileInfo(folder).path());
    ::mkdir(nativePath(folder).constData(), 0700);
    return ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Real, empty files, so the rows show true file icons and can reveal their folder. Each is
// created only where nothing is yet, and never through a link planted in its place.
QList<FileItem> demoDownloads(const QDateTime &now)
{
    const QString folder = Platform::current().tempDir() + u"/kavo-demo"_s;
    const int dir = openSampleFolder(folder);
    QList<FileItem> items;
    for (const SampleFile &sample : sampleDownloads) {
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

QList<FileItem> demoApps(const QDateTime &now)
{
    QList<FileItem> apps;
    for (const char *name : {"Safari", "Xcode", "Keynote", "Numbers", "Pages"}) {
        const QString bundle = Platform::current().systemPath(u"/Applications/%1.app"_s.arg(QLatin1StringView(name)));
        if (QFileInfo::exists(bundle))
            apps.append(FileItem(bundle, 900'000'000, now));
    }
    return apps;
}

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
    setFree(6'600'000'000);
    setTotal(245'000'000'000);
    setSizes({{u"codex"_s, 7'500'000'000}, {u"npm"_s, 1'300'000'000}, {u"chrome"_s, 748'000'000},
              {u"firefox"_s, 436'000'000}, {u"build"_s, 547'000'000}, {u"brew"_s, 543'000'000},
              {u"clang"_s, 812'000'000}});
    setStatuses({});
    setAdv({{u"whatsapp"_s, 30'800'000'000}, {u"claudevm"_s, 7'300'000'000}, {u"autorecover"_s, 1'100'000'000},
            {u"playwright"_s, 201'000'000}});
    setMauInstalled(true);
    setMsApps({});
    setSwapBytes(4'830'000'000);
    setBootDate(now.addSecs(-154'800));
    setDownloads(demoDownloads(now));
    setApps(demoApps(now));
    setScanning(false);
    setScanningAdv(false);
}

void Model::scheduleDemo()
{
    if (Prefs::contains(Prefs::demoPane))
        setPane(demoPaneFrom(Prefs::text(Prefs::demoPane)));
    if (const double seconds = Prefs::number(Prefs::demoAutoClean); seconds > 0)
        QTimer::singleShot(int(seconds * 1000), this, &Model::cleanQuick);
    if (const double seconds = Prefs::number(Prefs::demoAsk); seconds > 0) {
        QTimer::singleShot(int(seconds * 1000), this, [this] {
            ask(kavo::tr(u"Hapus VM Claude Desktop?"_s, u"Delete the Claude Desktop VM?"_s),
                kavo::tr(u"Claude Desktop akan mengunduhnya ulang kalau fitur agent dipakai lagi. Penghapusan ini permanen."_s,
                         u"Claude Desktop downloads it again if the agent feature is used. This deletion is permanent."_s),
                [] {});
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
