// SPDX-License-Identifier: GPL-3.0-or-later
// Renders Kavo's screens in demonstration mode into PNG files, to look at them:
//   kavo-shots OUTDIR                every picture
//   kavo-shots OUTDIR PART           only one part: panes, skins, settings, smallest,
//                                    update, map, duplicates or lists
// Every pane in light and dark and in both languages, the tray panel, the Home pane in every
// skin in both, Settings as a new install has them, the space map three folders down after a
// real scan of a sample home, the Duplicates page after a real search of it, a cache row's
// folders read from sample files, and every pane at the smallest
// window size. Each picture is taken once the screen has come to rest. It runs in a
// throw-away world (preferences and home folder in a temporary folder), so it changes
// nothing of yours; run it with QT_QPA_PLATFORM=offscreen where there is no display.
#include "cache/CacheCatalogue.h"
#include "core/Prefs.h"
#include "core/SpaceItem.h"
#include "engine/Engine.h"
#include "engine/platform/fake/FakePlatform.h"
#include "items/Items.h"
#include "look/Skin.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "shell/AccessSheet.h"
#include "shell/MenuBarPanel.h"
#include "space/views/SpaceList.h"
#include "space/views/SpacePane.h"
#include "space/views/SpaceRow.h"
#include "update/Updater.h"
#include "window/CacheFolders.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <fcntl.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

constexpr std::pair<Pane, const char *> panes[] = {
    {Pane::home, "home"},   {Pane::cache, "cache"}, {Pane::leftovers, "leftovers"}, {Pane::trash, "trash"},
    {Pane::large, "large"}, {Pane::apps, "apps"},   {Pane::appdata, "appdata"},     {Pane::duplicates, "duplicates"}, {Pane::map, "map"},
    {Pane::history, "history"}, {Pane::settings, "settings"},
};

// Declines every question: the screenshots must never start a removal.
class DecliningPrompt : public Prompt {
public:
    int choose(const PromptRequest &request) override { return int(request.buttons.size()) - 1; }
};

// Waits until the entrance animations (the dial sweeping to its figure, rows fading in,
// rolling numbers) have come to rest: two grabs a little apart that are the same. The
// background's slow drift would never rest, so the shots are taken with the window
// inactive, where it stands still.
QPixmap settled(QWidget &window)
{
    QTest::qWait(300); // entrances start after short delays
    QImage before = window.grab().toImage();
    for (int tries = 0; tries < 40; ++tries) {
        QTest::qWait(150);
        QImage now = window.grab().toImage();
        if (now == before)
            break;
        before = std::move(now);
    }
    return QPixmap::fromImage(before);
}

void save(QWidget &window, const QString &path)
{
    if (!settled(window).save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Stores the appearance ("terang", "gelap" or "sistem"), paints with it and builds the
// window again, as choosing it in Settings does.
void useAppearance(MainWindow &window, const char *appearance)
{
    Prefs::set(Prefs::appearance, QString::fromLatin1(appearance));
    applyAppearance(QString::fromLatin1(appearance));
    window.rebuild();
}

// Every pane in light and dark, as NAME-TAG-APPEARANCE.png.
void savePanes(MainWindow &window, Model &model, const QString &out, const QString &tag)
{
    for (const char *appearance : {"terang", "gelap"}) {
        useAppearance(window, appearance);
        for (const auto &[pane, name] : panes) {
            model.setPane(pane);
            save(window, u"%1/%2-%3-%4.png"_s.arg(out, QLatin1StringView(name), tag, QLatin1StringView(appearance)));
        }
    }
}

// Answers every request on the loopback interface with a feed that announces Kavo 2.0, so
// the Home banner and the Updates section show a newer release.
void announceNewerRelease(QTcpServer &server)
{
    const QByteArray body = R"({"version":"2.0","intel":"https://dl.kavo.example/Kavo-2.0.AppImage",)"
                            R"("appleSilicon":"https://dl.kavo.example/Kavo-2.0-arm64.AppImage",)"
                            R"("notes":"Faster scans of large home folders, and a tidier space map."})";
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, body] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });
    if (!server.listen(QHostAddress::LocalHost))
        return;
    Prefs::set(Prefs::updateFeed, u"http://127.0.0.1:%1/version.json"_s.arg(server.serverPort()));
    Updater &updater = Updater::shared();
    QEventLoop wait;
    QObject::connect(&updater, &Updater::checkingChanged, &wait, [&wait, &updater] {
        if (!updater.checking())
            wait.quit();
    });
    updater.check(true);
    if (updater.checking())
        wait.exec();
}

// Demonstration mode never runs the space scan; the map and the leftovers are shown with
// what a scan of a typical home finds.
void fillSpace(Model &model, const QString &home)
{
    SpaceItem editor{home + u"/.config/OldEditor"_s, 2'400'000'000, u"OldEditor"_s, u"~/.config"_s};
    editor.reasonIndonesian = u"Tidak ada program terpasang bernama OldEditor; terakhir diubah 212 hari lalu"_s;
    editor.reasonEnglish = u"No installed program is called OldEditor; last changed 212 days ago"_s;
    SpaceItem tool{home + u"/.local/share/old-tool"_s, 610'000'000, u"old-tool"_s, u"~/.local/share"_s};
    tool.reasonIndonesian = u"Tidak ada program terpasang bernama old-tool; terakhir diubah 61 hari lalu"_s;
    tool.reasonEnglish = u"No installed program is called old-tool; last changed 61 days ago"_s;
    const QList<SpaceItem> leftovers{editor, tool};
    QList<SpaceItem> space{{home + u"/Projects"_s, 48'200'000'000, u"Projects"_s, u"~"_s},
                           {home + u"/Videos"_s, 21'700'000'000, u"Videos"_s, u"~"_s},
                           {home + u"/.var/app/com.valvesoftware.Steam"_s, 9'300'000'000,
                            u"com.valvesoftware.Steam"_s, u"~/.var/app"_s},
                           {home + u"/Pictures"_s, 6'100'000'000, u"Pictures"_s, u"~"_s},
                           {home + u"/Downloads"_s, 3'900'000'000, u"Downloads"_s, u"~"_s}};
    space += leftovers;
    for (const SpaceItem &item : space) // so that each row shows a folder's icon
        QDir().mkpath(item.url);
    std::sort(space.begin(), space.end(), [](const SpaceItem &a, const SpaceItem &b) { return a.size > b.size; });
    model.setSpace(space);
    model.setLeftovers(leftovers);
    model.setSpaceScannedAt(QDateTime::currentDateTime());
}

// A cleanup log of `count` lines like the ones Kavo writes, a clean every few hours.
void writeSampleLog(int count)
{
    const QStringList messages{u"cepat: dibebaskan 1.3 GB"_s,
                               u"sisa aplikasi: trash /home/ana/.config/OldEditor"_s,
                               u"clean: trash /home/ana/Downloads/Meeting recording.mp4"_s,
                               u"clean: dibebaskan 10.06 GB, ke Trash 2.78 GB"_s,
                               u"lanjutan: kosongkan trash"_s,
                               u"saran restart: swap 4.83 GB"_s};
    QFile log(Engine::logPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600 * qint64(count));
    for (int i = 0; i < count; ++i, when = when.addSecs(3 * 3600))
        log.write((when.toString(Qt::ISODate) + u' ' + messages[i % messages.size()] + u'\n').toUtf8());
}

// The window as it is, dimmed, with the access sheet over its upper middle: a sheet is a
// window of its own, which a grab of the main window does not include.
void saveWithAccessSheet(QWidget &window, Model &model, const QString &path)
{
    AccessSheet sheet(model, &window);
    sheet.show();
    QPixmap shot = settled(window);
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 70));
    const QPixmap card = settled(sheet);
    const QRect frame((shot.width() - card.width()) / 2, 48, card.width(), card.height());
    painter.drawPixmap(frame.topLeft(), card);
    painter.setPen(withOpacity(primaryText(), 0.18)); // the edge a window manager would draw
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.end();
    sheet.hide();
    if (!shot.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The treemap alone, on the window's colour, showing a home folder the way a scan finds it:
// a few large folders with their own largest entries, some middling ones and loose files.
void allocate(const QString &path, qint64 bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (::posix_fallocate(fd, 0, bytes) != 0)
        std::fprintf(stderr, "cannot allocate %s\n", qPrintable(path));
    ::close(fd);
}

struct SampleFile {
    const char *path; // below the home folder
    int megabytes;
};

void allocateAll(const QString &home, std::span<const SampleFile> samples)
{
    for (const SampleFile &sample : samples)
        allocate(home + u'/' + QString::fromUtf8(sample.path), qint64(sample.megabytes) * 1'000'000);
}

// A Linux home of a few gigabytes scaled down to a few hundred megabytes, real files on
// disk, so the space map's way down is shown from a real scan.
void buildLinuxHome(const QString &home)
{
    static constexpr SampleFile samples[] = {
        {"Projects/kavo/build/kavo", 90},
        {"Projects/kavo/.git/objects/pack/pack-1.pack", 24},
        {"Projects/website/node_modules/.cache/bundle.js", 60},
        {"Projects/website/src/index.ts", 1},
        {"Videos/Holiday 2025.mkv", 110},
        {"Videos/Screencasts/install.webm", 45},
        {"Pictures/2025/beach.jpg", 30},
        {"Pictures/2026/garden.jpg", 40},
        {"Downloads/debian-12.iso", 75},
        {".local/share/Steam/steamapps/common/Portal 2/portal2.vpk", 150},
        {".local/share/Steam/steamapps/common/Hades/content.pkg", 70},
        {".local/share/Steam/steamapps/shadercache/cache.bin", 20},
        {".local/share/Steam/ubuntu12_32/steamui.so", 12},
        {".local/share/Steam/logs/content_log.txt", 2},
        {".local/share/Steam/registry.vdf", 1},
        {".local/share/flatpak/repo/objects/pack.bin", 55},
        {".local/share/Trash/files/old-video.mp4", 18},
        {".local/share/fonts/Inter.ttf", 4},
        {".local/share/recently-used.xbel", 1},
        {".local/bin/kavo-nightly.AppImage", 6},
        {".local/state/wireplumber/stream-properties", 1},
        {".cache/mozilla/firefox/cache2/entries.bin", 35},
        {".cache/pip/http/wheels.bin", 22},
        {".cache/thumbnails/large/thumbs.bin", 6},
        {".config/Code/CachedData/data.bin", 28},
        {".config/discord/Cache/data.bin", 11},
        {".var/app/org.mozilla.firefox/.mozilla/places.sqlite", 32},
        {".mozilla/firefox/a1b2.default-release/places.sqlite", 38},
        {".cargo/registry/cache/crates.bin", 45},
        {".rustup/toolchains/stable/lib/librustc_driver.so", 80},
        {"Documents/thesis.odt", 1},
    };
    allocateAll(home, samples);
}

void waitUntil(const std::function<bool()> &done)
{
    for (int tries = 0; tries < 600 && !done(); ++tries)
        QTest::qWait(50);
}

// The window with the actions of the map's row `path` open over it: a menu is a window of
// its own, which a grab of the main window does not include.
void saveWithActions(MainWindow &window, const QString &path, const QString &file)
{
    SpaceList *list = window.findChild<SpaceList *>();
    SpaceRow *row = nullptr;
    for (SpaceRow *candidate : list->rows()) {
        if (candidate->item().url == path)
            row = candidate;
    }
    if (!row)
        return;
    if (auto *page = window.findChild<SpacePane *>())
        page->ensureWidgetVisible(row, 0, 120);
    QTest::qWait(100);
    QPoint at = row->mapTo(&window, QPoint(row->width() - 260, row->height() - 6));
    list->showActions(list->entryOf(path), window.mapToGlobal(at));
    if (QMenu *menu = list->openMenu()) // kept inside the window's picture
        at.setY(std::min(at.y(), window.height() - menu->sizeHint().height() - 12));
    QPixmap shot = settled(window);
    if (QMenu *menu = list->openMenu()) {
        const QPixmap drawn = settled(*menu);
        QPainter painter(&shot);
        painter.drawPixmap(at, drawn);
        painter.setPen(withOpacity(primaryText(), 0.18));
        painter.drawRect(QRect(at, drawn.size()).adjusted(0, 0, -1, -1));
        painter.end();
        menu->close();
    }
    if (!shot.save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// The space map three levels down (Home › .local › share › Steam) after a real scan; the
// first level with files drawn inside its folders, a row's actions, the largest files.
void saveMapLevels(MainWindow &window, Model &model, const QString &out)
{
    const QString home = Platform::current().homeDir();
    buildLinuxHome(home);
    Prefs::set(Prefs::demo, false);
    model.scanSpace(true);
    waitUntil([&] { return !model.scanningSpace(); });
    model.setPane(Pane::map);
    const QStringList levels{home + u"/.local"_s, home + u"/.local/share"_s, home + u"/.local/share/Steam"_s};
    for (const char *appearance : {"terang", "gelap"}) {
        useAppearance(window, appearance);
        const QLatin1StringView look(appearance);
        save(window, u"%1/map-files-%2.png"_s.arg(out, look));
        saveWithActions(window, home + u"/Videos"_s, u"%1/map-actions-%2.png"_s.arg(out, look));
        for (qsizetype i = 0; i < levels.size(); ++i) {
            model.openMapFolder(levels[i]);
            waitUntil([&] { return model.mapLevel().folder == levels[i]; });
            save(window, u"%1/map-level%2-%3.png"_s.arg(out).arg(i + 1).arg(look));
        }
        model.openMapHome();
        model.setMapView(MapView::largestFiles);
        save(window, u"%1/map-largest-%2.png"_s.arg(out, look));
        model.setMapView(MapView::folders);
    }
}

// Copies of a few photos, a video and an installer spread over the personal folders, as
// the Duplicates page finds them after a real search; in both appearances and languages.
void saveDuplicates(MainWindow &window, Model &model, const QString &out)
{
    const QString home = Platform::current().homeDir();
    const auto age = [&home](const QString &path, int daysOld) {
        QFile file(home + u'/' + path);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime);
    };
    const auto copy = [&home, &age](const QString &from, const QString &to, int daysOld) {
        QDir().mkpath((home + u'/' + to).section(u'/', 0, -2));
        QFile::copy(home + u'/' + from, home + u'/' + to);
        age(to, daysOld);
    };
    const auto write = [&home, &age](const QString &path, qint64 bytes, char seed, int daysOld) {
        QDir().mkpath((home + u'/' + path).section(u'/', 0, -2));
        QFile file(home + u'/' + path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(bytes, seed));
        file.close();
        age(path, daysOld);
    };
    write(u"Videos/Holiday 2025.mp4"_s, 48'000'000, 'v', 300);
    copy(u"Videos/Holiday 2025.mp4"_s, u"Backup/phone/VID_20250812.mp4"_s, 120);
    copy(u"Videos/Holiday 2025.mp4"_s, u"Desktop/Holiday 2025 (copy).mp4"_s, 12);
    write(u"Downloads/code_1.95_amd64.deb"_s, 21'000'000, 'd', 40);
    copy(u"Downloads/code_1.95_amd64.deb"_s, u"Downloads/code_1.95_amd64 (1).deb"_s, 39);
    write(u"Pictures/2025/beach.jpg"_s, 6'200'000, 'p', 200);
    copy(u"Pictures/2025/beach.jpg"_s, u"Documents/trip/beach.jpg"_s, 90);
    copy(u"Pictures/2025/beach.jpg"_s, u"Backup/phone/IMG_0412.jpg"_s, 120);
    Prefs::set(Prefs::demo, false);
    model.findDuplicates();
    waitUntil([&] { return !model.searchingDuplicates(); });
    model.setPane(Pane::duplicates);
    window.resize(1100, 1060); // down to the footer
    for (const char *language : {"en", "id"}) {
        Prefs::set(Prefs::language, QString::fromLatin1(language));
        for (const char *appearance : {"terang", "gelap"}) {
            useAppearance(window, appearance);
            save(window, u"%1/duplicates-found-%2-%3.png"_s.arg(out, QLatin1StringView(language),
                                                                QLatin1StringView(appearance)));
        }
    }
    // Ticking the last copy of a group is refused, and the group says why.
    const DuplicateGroup &photos = model.duplicates().last();
    model.tickDuplicate(photos.copies.first().path, true);
    save(window, u"%1/duplicates-refused-id-gelap.png"_s.arg(out));
    Prefs::set(Prefs::language, u"en"_s);
    window.resize(1100, 720);
}

// Google Chrome's cache folder and the caches inside two of its profiles: one cache row
// that stands for several folders.
void fillChromeCaches(const QString &home)
{
    static constexpr SampleFile samples[] = {
        {".cache/google-chrome/Default/Cache/Cache_Data/data_3", 468},
        {".config/google-chrome/Default/Service Worker/CacheStorage/5f1c/index", 152},
        {".config/google-chrome/Default/Code Cache/js/index-dir/the-real-index", 81},
        {".config/google-chrome/Profile 1/Service Worker/CacheStorage/a09e/index", 38},
        {".config/google-chrome/GrShaderCache/data_1", 9},
    };
    allocateAll(home, samples);
}

qint64 measuredCache(const QString &id)
{
    for (const CacheTarget &target : quickTargets()) {
        if (target.id == id)
            return Engine::size(target);
    }
    return 0;
}

// Opens the row's "Show folders" list, as a click does.
void openCacheRow(MainWindow &window, const QString &id)
{
    if (auto *folders = window.findChild<CacheFolders *>(u"folders:"_s + id))
        folders->toggle()->click();
}

// What demonstration mode leaves out, as its sample figures have no files behind them: a
// cache row opened on its folders. Taken with demonstration mode off over sample files in the
// throw-away home, with that row's figure measured from them, in both languages, light and
// dark.
void saveLists(MainWindow &window, Model &model, const QString &out)
{
    const QString home = Platform::current().homeDir();
    fillChromeCaches(home);
    model.loadDemo();
    fillSpace(model, home); // the real scans before may have found other leftovers
    QMap<QString, qint64> sizes = model.sizes();
    sizes.insert(u"chrome"_s, measuredCache(u"chrome"_s));
    model.setSizes(sizes);
    Prefs::set(Prefs::demo, false);
    for (const char *language : {"en", "id"}) {
        Prefs::set(Prefs::language, QString::fromLatin1(language));
        for (const char *appearance : {"terang", "gelap"}) {
            useAppearance(window, appearance);
            const QString tag = u"%1-%2"_s.arg(QLatin1StringView(language), QLatin1StringView(appearance));
            model.setPane(Pane::cache);
            openCacheRow(window, u"chrome"_s);
            save(window, u"%1/cache-open-%2.png"_s.arg(out, tag));
        }
    }
    Prefs::set(Prefs::language, u"en"_s);
    Prefs::set(Prefs::demo, true);
    model.loadDemo();
}

// Settings as a new install has them: no preference stored, so every choice shows its
// default (the desktop's own appearance, here light and then dark) and no release is known
// yet. Demonstration mode and the quiet update check are stored again afterwards.
void saveNewInstallSettings(MainWindow &window, Model &model, const QString &out)
{
    QSettings(u"Kavo"_s, u"Kavo"_s).clear();
    auto &desktop = static_cast<FakePlatform &>(Platform::current());
    model.setPane(Pane::settings);
    for (const auto &[scheme, look] : {std::pair{ColorScheme::light, "terang"}, std::pair{ColorScheme::dark, "gelap"}}) {
        desktop.setDesktopLook(scheme, false);
        applyAppearance();
        window.rebuild();
        save(window, u"%1/settings-new-%2.png"_s.arg(out, QLatin1StringView(look)));
    }
    desktop.setDesktopLook(ColorScheme::light, false);
    Prefs::set(Prefs::demo, true);
    Prefs::set(Prefs::autoUpdateCheck, false);
}

// Every pane of the window at its smallest size, in both languages: where long words and
// figures have the least room.
void saveSmallest(MainWindow &window, Model &model, const QString &out)
{
    const QSize before = window.size();
    window.resize(window.minimumSize());
    for (const char *language : {"en", "id"}) {
        Prefs::set(Prefs::language, QString::fromLatin1(language));
        savePanes(window, model, out, u"smallest-"_s + QLatin1StringView(language));
    }
    Prefs::set(Prefs::language, u"en"_s);
    window.resize(before);
}

// Every pane in English with the extra screens (a long history, the access sheet, Home after
// a scan, the tray panel), then every pane in Indonesian.
void saveEveryPane(MainWindow &window, Model &model, const QString &out)
{
    for (const char *appearance : {"terang", "gelap"}) {
        useAppearance(window, appearance);
        const QLatin1StringView look(appearance);
        for (const auto &[pane, name] : panes) {
            model.setPane(pane);
            save(window, u"%1/%2-%3.png"_s.arg(out, QLatin1StringView(name), look));
        }
        writeSampleLog(250);
        model.setPane(Pane::history);
        save(window, u"%1/history-log-%2.png"_s.arg(out, look));
        QFile::remove(Engine::logPath());
        model.setPane(Pane::home);
        saveWithAccessSheet(window, model, u"%1/access-%2.png"_s.arg(out, look));
        // Home after a scan, with the demonstration figures as its findings.
        model.setPhase(Phase::results);
        save(window, u"%1/results-%2.png"_s.arg(out, look));
        model.setPhase(Phase::idle);
        MenuBarPanel panel(model);
        panel.show();
        save(panel, u"%1/panel-%2.png"_s.arg(out, look));
        panel.hide();
    }
    Prefs::set(Prefs::language, u"id"_s);
    savePanes(window, model, out, u"id"_s);
    model.setPane(Pane::home);
    model.setPhase(Phase::results);
    save(window, u"%1/results-id-gelap.png"_s.arg(out));
    model.setPhase(Phase::idle);
    Prefs::set(Prefs::language, u"en"_s);
}

void saveSkins(MainWindow &window, Model &model, const QString &out)
{
    model.setPane(Pane::home);
    for (const char *appearance : {"terang", "gelap"}) {
        for (const Skin skin : allSkins()) {
            Prefs::set(Prefs::skin, rawValue(skin));
            useAppearance(window, appearance); // the palette's highlight is the accent
            save(window, u"%1/skin-%2-%3.png"_s.arg(out, rawValue(skin), QLatin1StringView(appearance)));
        }
    }
    Prefs::set(Prefs::skin, u"sage"_s);
}

// The Home banner and the Updates section once a newer release is known.
void saveUpdateShots(MainWindow &window, Model &model, const QString &out)
{
    QTcpServer feed;
    announceNewerRelease(feed);
    for (const char *appearance : {"terang", "gelap"}) {
        useAppearance(window, appearance);
        for (const auto &[pane, name] : {std::pair{Pane::home, "banner"}, std::pair{Pane::settings, "settings-update"}}) {
            model.setPane(pane);
            save(window, u"%1/%2-%3.png"_s.arg(out, QLatin1StringView(name), QLatin1StringView(appearance)));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    using Shots = void (*)(MainWindow &, Model &, const QString &);
    const QList<std::pair<QByteArray, Shots>> parts{
        {"panes", saveEveryPane},   {"skins", saveSkins},       {"settings", saveNewInstallSettings},
        {"smallest", saveSmallest}, {"update", saveUpdateShots}, {"map", saveMapLevels},
        {"duplicates", saveDuplicates}, {"lists", saveLists}};
    const QByteArray only = argc == 3 ? QByteArray(argv[2]) : QByteArray();
    const bool known = std::any_of(parts.begin(), parts.end(), [&only](const auto &part) { return part.first == only; });
    if (argc < 2 || argc > 3 || (argc == 3 && !known)) {
        std::fputs("usage: kavo-shots OUTDIR [panes|skins|settings|smallest|update|map|duplicates|lists]\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir world;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, world.path() + u"/config"_s);
    FakePlatform::installAt(world.path());
    Prefs::set(Prefs::demo, true);
    Prefs::set(Prefs::autoUpdateCheck, false);

    Model model(std::make_unique<DecliningPrompt>());
    fillSpace(model, Platform::current().homeDir());
    MainWindow window(model);
    window.resize(1100, 720);
    window.show();
    QWidget elsewhere; // holds the focus, so the window's background stands still
    elsewhere.setGeometry(0, 0, 1, 1);
    elsewhere.show();
    elsewhere.activateWindow();
    // In this order: Settings as new before a release is known; the real scans, and the
    // sample files of the lists after them, last.
    for (const auto &[name, shots] : parts) {
        if (only.isEmpty() || only == name)
            shots(window, model, out);
    }
    return 0;
}
