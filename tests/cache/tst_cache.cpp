// SPDX-License-Identifier: GPL-3.0-or-later
// The cache catalogue: its targets, where their folders are, old Codex releases, cleaning.
#include "cache/CacheCatalogue.h"
#include "engine/platform/PlaceTable.h"
#include "core/Prefs.h"
#include "engine/Engine.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// A target deleted through the removal pipeline: what it freed and its first failure.
struct Cleaned {
    qint64 freed = 0;
    // Empty when no entry failed.
    std::optional<QString> error;
};

Cleaned cleanTarget(const CacheTarget &target)
{
    const Engine::RemovalReport report = Engine::remove({{Engine::removalOf(target, u"cepat"_s)}, {}});
    const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed);
    // Later failures are dropped, so a test that compares the reason should arrange for one known
    // entry to fail first.
    return {report.freed(), failed.isEmpty() ? std::nullopt : std::optional(failed.first().reason)};
}

// Keeps the order of the list, so comparing the result checks the order of the catalogue as well
// as its members.
QStringList idsOf(const QList<CacheTarget> &targets)
{
    QStringList ids;
    for (const CacheTarget &target : targets)
        ids.append(target.id);
    return ids;
}

// Only the paths matter to the tests that use this; the remaining fields, such as blockers and
// perApplication, keep their defaults.
CacheTarget targetWith(const QStringList &paths)
{
    return {u"test"_s, u"Test"_s, u"note"_s, u"hammer"_s, paths};
}

// Builds the catalogue anew on each call, so it reflects the place table and language in force at
// that moment. An unknown id gives a default-built target instead of a failure, so ids must be
// spelt as in catalogueHasElevenTargetsThenLinuxOwn.
CacheTarget targetById(const QString &id)
{
    for (const CacheTarget &target : quickTargets()) {
        if (target.id == id)
            return target;
    }
    return {};
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // The marker sets a file that cannot be opened apart from one that is merely empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// What a Linux home keeps inside its caches.
const QStringList cacheFiles{
    u".cache/google-chrome/Default/Cache/Cache_Data/data_0"_s,
    u".cache/google-chrome/Default/Code Cache/js/index"_s,
    u".config/google-chrome/Default/Service Worker/CacheStorage/abc/index"_s,
    u".config/google-chrome/Profile 1/Service Worker/CacheStorage/def/index"_s,
    u".cache/Homebrew/downloads/bottle.tar.gz"_s,
    u".npm/_cacache/index-v5/00/ab"_s,
    u".cache/pip/http-v2/a/b"_s,
    u".cache/uv/wheels-v1/x.whl"_s,
    u".cache/go-build/00/abc-d"_s,
    u".cache/node-gyp/20.1.0/include/node/node.h"_s,
    u".cache/clang/ModuleCache/ABC/Darwin.pcm"_s,
    u".config/google-chrome/Default/GPUCache/data_0"_s,
    u".config/google-chrome/GrShaderCache/data_1"_s,
    u".cache/mozilla/firefox/abcd.default-release/cache2/entries/0A1B"_s,
    u".cache/mozilla/firefox/abcd.default-release/startupCache/scriptCache-current.bin"_s,
    u".cache/mozilla/firefox/abcd.default-release/thumbnails/0a1b.png"_s,
    u".cache/mozilla/firefox/abcd.default-release/jumpListCache/x.ico"_s,
    u".var/app/org.mozilla.firefox/cache/mozilla/firefox/x.default/cache2/entries/1"_s,
    u"snap/firefox/common/.cache/mozilla/firefox/y.default/cache2/entries/2"_s,
    u".cache/thunderbird/t.default-release/cache2/entries/3"_s,
    u".var/app/org.mozilla.Thunderbird/cache/thunderbird/u.default/startupCache/s.bin"_s,
    u".cache/chromium/Default/Cache/Cache_Data/data_1"_s,
    u".config/chromium/Default/Code Cache/js/index"_s,
    u".config/chromium/Default/GPUCache/data_0"_s,
    u".config/chromium/Default/DawnWebGPUCache/data_0"_s,
    u".config/chromium/Default/DawnGraphiteCache/data_0"_s,
    u".config/chromium/Profile 1/Service Worker/CacheStorage/abc/index"_s,
    u".config/chromium/GPUPersistentCache/GPUCache/data_0"_s,
    u".config/chromium/component_crx_cache/abc_1.crx3"_s,
    u"snap/chromium/common/.cache/chromium/Default/Cache/Cache_Data/data_2"_s,
    u".cache/chromium-headless/scoped_dir1234_567/Default/Preferences"_s,
    u".config/Slack/Cache/Cache_Data/data_0"_s,
    u".config/Slack/Code Cache/js/index"_s,
    u".config/Slack/GPUCache/data_0"_s,
    u".config/discord/Cache/Cache_Data/f_000001"_s,
    u".config/Microsoft/Microsoft Teams/Cache/data_0"_s,
    u".config/teams-for-linux/GPUCache/data_0"_s,
    u".config/Element/Code Cache/wasm/index"_s,
    u".config/Signal/DawnCache/data_0"_s,
    u".cache/mesa_shader_cache/index"_s,
    u".cache/mesa_shader_cache_db/part0/mesa_cache.db"_s,
    u".cache/nvidia/GLCache/0a1b/2c3d"_s,
    u".cache/gstreamer-1.0/registry.x86_64.bin"_s,
    u".cache/gimp/2.10/thumbnails/x.png"_s,
    u".cache/gegl-0.4/swap/12345-shared-0.swap"_s,
    u".cache/babl/babl-fishes"_s,
    u".yarn/berry/cache/left-pad-npm-1.3.0-abc.zip"_s,
    u".cache/pypoetry/cache/repositories/PyPI/_http/a/b"_s,
    u".cache/pypoetry/artifacts/aa/bb/requests-2.31.0-py3-none-any.whl"_s,
    u".cache/composer/files/vendor/pkg/abc.zip"_s,
    u".cache/electron/electron-v28.0.0-linux-x64.zip"_s,
    u".cache/electron-builder/appimage/appimage-12.0.1/AppRun"_s,
    u".cache/BraveSoftware/Brave-Browser/Default/Cache/Cache_Data/data_1"_s,
    u".cache/Microsoft/Edge/Default/Cache/Cache_Data/data_1"_s,
    u".cache/vivaldi/Default/Cache/Cache_Data/data_1"_s,
    u".cache/thumbnails/large/0123.png"_s,
    u".cache/yarn/v6/npm-left-pad-1.3.0/package.json"_s,
    u".cargo/registry/cache/index.crates.io-6f17d22bba15001f/serde-1.0.0.crate"_s,
    u".cache/ccache/0/1/result"_s,
    u".cache/ccache/a/b/result"_s,
    u".config/Code/Cache/Cache_Data/data_0"_s,
    u".config/Code/CachedData/1a2b/chrome/js/index"_s,
    u".config/Code/Code Cache/js/index"_s,
    u".config/Code/GPUCache/data_0"_s,
    u".config/Code/CachedExtensionVSIXs/ms-python.python-2024.1.0"_s,
    u".cache/JetBrains/PyCharm2024.1/caches/content.dat"_s,
    u".cache/JetBrains/PyCharm2024.1/index/stubs/x"_s,
    u".cache/spotify/Data/00/0000a.file"_s,
    u".cache/spotify/Browser/Cache/data_0"_s,
    u".var/app/org.gimp.GIMP/cache/gegl/swap"_s,
};

// What lives next to those caches and must survive every clean.
QStringList profileFiles()
{
    // Many of these are direct neighbours of a cache: Service Worker/Database beside CacheStorage,
    // ccache.conf beside the folders 0 and a, LocalHistory beside caches and index. A target that
    // named the parent folder would take them along, which is what the two profile tests look for.
    // When a target gains a place, add the files that lie next to it here.
    return {
        u".config/google-chrome/Default/Cookies"_s,
        u".config/google-chrome/Default/History"_s,
        u".config/google-chrome/Default/Bookmarks"_s,
        u".config/google-chrome/Default/Login Data"_s,
        u".config/google-chrome/Default/Current Session"_s,
        u".config/google-chrome/Default/Service Worker/Database/000003.log"_s,
        u".mozilla/firefox/abcd.default-release/cookies.sqlite"_s,
        u".mozilla/firefox/abcd.default-release/places.sqlite"_s,
        u".mozilla/firefox/abcd.default-release/logins.json"_s,
        u".mozilla/firefox/abcd.default-release/sessionstore.jsonlz4"_s,
        u".var/app/org.mozilla.firefox/.mozilla/firefox/x.default/places.sqlite"_s,
        u"snap/firefox/common/.mozilla/firefox/y.default/places.sqlite"_s,
        u".config/chromium/Default/Cookies"_s,
        u".config/chromium/Default/History"_s,
        u".config/chromium/Default/Bookmarks"_s,
        u".config/chromium/Default/Preferences"_s,
        u".config/chromium/Default/Local Storage/leveldb/000003.log"_s,
        u".config/chromium/Default/IndexedDB/https_example.org_0.indexeddb.leveldb/000003.log"_s,
        u".config/chromium/Default/Sessions/Session_13350000000000000"_s,
        u".config/chromium/Profile 1/Service Worker/Database/000001.log"_s,
        u".config/chromium/Local State"_s,
        u".config/chromium/WasmTtsEngine/20250101.1/manifest.json"_s,
        u"snap/chromium/common/chromium/Default/Login Data"_s,
        u".thunderbird/t.default-release/prefs.js"_s,
        u".thunderbird/t.default-release/global-messages-db.sqlite"_s,
        u".thunderbird/t.default-release/ImapMail/imap.example.org/INBOX"_s,
        u".config/Slack/Cookies"_s,
        u".config/Slack/Local Storage/leveldb/000003.log"_s,
        u".config/Slack/storage/root-state.json"_s,
        u".config/discord/settings.json"_s,
        u".config/Microsoft/Microsoft Teams/Cookies"_s,
        u".config/teams-for-linux/config.json"_s,
        u".config/Element/IndexedDB/vector_vector_0.indexeddb.leveldb/000003.log"_s,
        u".config/Element/config.json"_s,
        u".config/Signal/sql/db.sqlite"_s,
        u".config/Signal/config.json"_s,
        u".cache/nvidia/ComputeCache/index"_s,
        u".config/GIMP/2.10/gimprc"_s,
        u".config/GIMP/2.10/brushes/mine.gbr"_s,
        u".cache/pypoetry/virtualenvs/project-AbCdEf-py3.11/pyvenv.cfg"_s,
        u".local/share/pnpm/store/v3/files/00/abc"_s,
        u".gradle/caches/modules-2/files-2.1/x.jar"_s,
        u"go/pkg/mod/example.com/m@v1.0.0/go.mod"_s,
        u".config/BraveSoftware/Brave-Browser/Default/History"_s,
        u".config/Code/User/settings.json"_s,
        u".config/Code/User/globalStorage/state.vscdb"_s,
        u".config/Code/Local Storage/leveldb/000003.log"_s,
        u".cache/JetBrains/PyCharm2024.1/LocalHistory/changes.storageData"_s,
        u".cache/spotify/Storage/offline.bnk"_s,
        u".cache/ccache/ccache.conf"_s,
        u".cargo/registry/src/index.crates.io-6f17d22bba15001f/serde-1.0.0/Cargo.toml"_s,
        u".cargo/config.toml"_s,
        u".var/app/org.gimp.GIMP/config/GIMP/gimprc"_s,
        u".var/app/org.gimp.GIMP/data/brushes/a.gbr"_s,
        u".zoom/data/zoomus.db"_s,
        u"Library/Caches/Arc/macOS-only"_s,
    };
}

} // namespace

// Tests the catalogue against a made-up home folder. The tests either build the few folders they
// need or call buildLinuxHome for the full set; programs such as ps are answered through the
// platform object of that home.
class CacheTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so every row starts with a
    // home of its own.
    void init() { m_home = std::make_unique<test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void catalogueHasElevenTargetsThenLinuxOwn()
    {
        const QList<CacheTarget> targets = quickTargets();
        // The index checks below lean on this order: 0 is codex, 3 chrome, 4 zoom, 6 brew and 11
        // firefox. Inserting a target before one of them means moving the indices too.
        QCOMPARE(idsOf(targets),
                 QStringList({u"codex"_s,     u"arc"_s,        u"comet"_s,     u"chrome"_s,     u"zoom"_s,
                              u"zcode"_s,     u"brew"_s,       u"npm"_s,       u"pip"_s,        u"build"_s,
                              u"clang"_s,     u"firefox"_s,    u"chromium"_s,  u"chromiumheadless"_s,
                              u"brave"_s,     u"edge"_s,       u"vivaldi"_s,   u"thunderbird"_s, u"slack"_s,
                              u"discord"_s,   u"teams"_s,      u"element"_s,   u"signal"_s,     u"thumbnails"_s,
                              u"graphics"_s,  u"gimp"_s,       u"yarn"_s,      u"devtools"_s,   u"cargo"_s,
                              u"ccache"_s,    u"vscode"_s,     u"jetbrains"_s, u"spotify"_s,    u"flatpak"_s}));
        // This target has no fixed paths: its folders are the old releases, worked out when they
        // are asked for.
        QVERIFY(targets[0].codexReleases && targets[0].paths.isEmpty());
        QCOMPARE(targets[3].blockers, QStringList(u"Google Chrome"_s));
        QCOMPARE(targets[4].app, std::optional<QString>(u"zoom.us"_s));
        // These are arc, comet, zoom and zcode, which stay in the catalogue on Linux but have
        // neither places nor blockers there.
        for (const int none : {1, 2, 4, 5})
            QVERIFY2(targets[none].paths.isEmpty() && targets[none].blockers.isEmpty(), qPrintable(targets[none].id));
        QVERIFY(!targets[6].app.has_value() && targets[6].blockers.isEmpty());
        QCOMPARE(targets[11].blockers, QStringList(u"Firefox"_s));
        QCOMPARE(targetById(u"spotify"_s).blockers, QStringList(u"Spotify"_s));
        QCOMPARE(targetById(u"chromiumheadless"_s).blockers, QStringList(u"Chromium"_s));
        QCOMPARE(targetById(u"slack"_s).blockers, QStringList(u"Slack"_s));
        QCOMPARE(targetById(u"gimp"_s).blockers, QStringList({u"GNU Image Manipulation Program"_s, u"GIMP"_s}));
        QVERIFY(targets.last().perApplication && !targets[11].perApplication);
        // macTableKeepsItsPlaces appends a relative path straight to this folder and needs the
        // slash.
        QVERIFY(userCacheDir().endsWith(u'/'));
    }

    // The names and notes are chosen while the catalogue is built, so quickTargets is called again
    // after each change of language.
    void catalogueFollowsTheLanguage()
    {
        QCOMPARE(quickTargets()[0].name, u"Old Codex versions"_s);
        QCOMPARE(quickTargets().last().name, u"Flatpak app caches"_s);
        Prefs::set(Prefs::language, u"id"_s);
        QCOMPARE(quickTargets()[0].name, u"Versi lama Codex"_s);
        QCOMPARE(quickTargets()[8].note, u"Unduhan paket Python"_s);
        QCOMPARE(quickTargets().last().name, u"Cache aplikasi Flatpak"_s);
        QCOMPARE(quickTargets().last().note, u"Dibuat ulang oleh tiap aplikasi"_s);
        // Switching back shows that the Indonesian texts do not stick, and that a language code
        // with a region still gives English.
        Prefs::set(Prefs::language, u"en-US"_s);
        QCOMPARE(quickTargets()[0].name, u"Old Codex versions"_s);
    }

    // Each row pairs an id with the folders it should find in the home of buildLinuxHome, relative
    // to that home. The lists follow the order of the place table, not that of cacheFiles, and a
    // folder can be expected only if some file in cacheFiles creates it.
    void everyTargetListsItsLinuxPlaces_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("expected");
        // For targets that have nothing to clean in this Linux home.
        const QStringList none;
        QTest::newRow("codex") << u"codex"_s << none;
        QTest::newRow("arc") << u"arc"_s << none;
        QTest::newRow("comet") << u"comet"_s << none;
        // The first folder covers both files under .cache/google-chrome. Below .config the single
        // cache folders are named instead, because cookies, history and bookmarks live beside
        // them; the two CacheStorage entries come from one pattern that matches both profiles.
        QTest::newRow("chrome") << u"chrome"_s
                                << QStringList{u".cache/google-chrome"_s, u".config/google-chrome/Default/GPUCache"_s,
                                               u".config/google-chrome/Default/Service Worker/CacheStorage"_s,
                                               u".config/google-chrome/Profile 1/Service Worker/CacheStorage"_s,
                                               u".config/google-chrome/GrShaderCache"_s};
        QTest::newRow("zoom") << u"zoom"_s << none;
        QTest::newRow("zcode") << u"zcode"_s << none;
        QTest::newRow("brew") << u"brew"_s << QStringList{u".cache/Homebrew"_s};
        QTest::newRow("npm") << u"npm"_s << QStringList{u".npm/_cacache"_s};
        QTest::newRow("pip") << u"pip"_s << QStringList{u".cache/pip"_s, u".cache/uv"_s};
        QTest::newRow("build") << u"build"_s << QStringList{u".cache/go-build"_s, u".cache/node-gyp"_s};
        QTest::newRow("clang") << u"clang"_s << QStringList{u".cache/clang/ModuleCache"_s};
        // One profile for each way of installing: the plain package, Flatpak and Snap. The profile
        // folder itself is the location, so startupCache, thumbnails and jumpListCache go with it.
        QTest::newRow("firefox") << u"firefox"_s
                                 << QStringList{u".cache/mozilla/firefox/abcd.default-release"_s,
                                                u".var/app/org.mozilla.firefox/cache/mozilla/firefox/x.default"_s,
                                                u"snap/firefox/common/.cache/mozilla/firefox/y.default"_s};
        // The Dawn folders show that the table sets the order: cacheFiles creates DawnWebGPUCache
        // first, yet DawnGraphiteCache is expected before it.
        QTest::newRow("chromium") << u"chromium"_s
                                  << QStringList{u".cache/chromium"_s,
                                                 u"snap/chromium/common/.cache/chromium"_s,
                                                 u".config/chromium/Default/Code Cache"_s,
                                                 u".config/chromium/Default/GPUCache"_s,
                                                 u".config/chromium/Default/DawnGraphiteCache"_s,
                                                 u".config/chromium/Default/DawnWebGPUCache"_s,
                                                 u".config/chromium/Profile 1/Service Worker/CacheStorage"_s,
                                                 u".config/chromium/GPUPersistentCache"_s,
                                                 u".config/chromium/component_crx_cache"_s};
        QTest::newRow("chromium headless") << u"chromiumheadless"_s << QStringList{u".cache/chromium-headless"_s};
        QTest::newRow("brave") << u"brave"_s << QStringList{u".cache/BraveSoftware/Brave-Browser"_s};
        QTest::newRow("edge") << u"edge"_s << QStringList{u".cache/Microsoft/Edge"_s};
        QTest::newRow("vivaldi") << u"vivaldi"_s << QStringList{u".cache/vivaldi"_s};
        QTest::newRow("thunderbird")
            << u"thunderbird"_s
            << QStringList{u".cache/thunderbird/t.default-release"_s,
                           u".var/app/org.mozilla.Thunderbird/cache/thunderbird/u.default"_s};
        QTest::newRow("slack") << u"slack"_s
                               << QStringList{u".config/Slack/Cache"_s, u".config/Slack/Code Cache"_s,
                                              u".config/Slack/GPUCache"_s};
        QTest::newRow("discord") << u"discord"_s << QStringList{u".config/discord/Cache"_s};
        QTest::newRow("teams") << u"teams"_s
                               << QStringList{u".config/Microsoft/Microsoft Teams/Cache"_s,
                                              u".config/teams-for-linux/GPUCache"_s};
        QTest::newRow("element") << u"element"_s << QStringList{u".config/Element/Code Cache"_s};
        QTest::newRow("signal") << u"signal"_s << QStringList{u".config/Signal/DawnCache"_s};
        QTest::newRow("thumbnails") << u"thumbnails"_s << QStringList{u".cache/thumbnails"_s};
        // Of .cache/nvidia only GLCache belongs here; ComputeCache is among the files that must
        // survive.
        QTest::newRow("graphics") << u"graphics"_s
                                  << QStringList{u".cache/mesa_shader_cache"_s, u".cache/mesa_shader_cache_db"_s,
                                                 u".cache/nvidia/GLCache"_s, u".cache/gstreamer-1.0"_s};
        QTest::newRow("gimp") << u"gimp"_s
                              << QStringList{u".cache/gimp"_s, u".cache/gegl-0.4"_s, u".cache/babl"_s};
        QTest::newRow("yarn") << u"yarn"_s << QStringList{u".cache/yarn"_s, u".yarn/berry/cache"_s};
        // Poetry's cache and artifacts are named one by one, because its virtualenvs folder lies
        // next to them and must stay.
        QTest::newRow("devtools") << u"devtools"_s
                                  << QStringList{u".cache/pypoetry/cache"_s, u".cache/pypoetry/artifacts"_s,
                                                 u".cache/composer"_s, u".cache/electron"_s,
                                                 u".cache/electron-builder"_s};
        QTest::newRow("cargo") << u"cargo"_s << QStringList{u".cargo/registry/cache"_s};
        // The subfolders are the locations, not .cache/ccache itself, since ccache.conf sits in
        // that folder.
        QTest::newRow("ccache") << u"ccache"_s << QStringList{u".cache/ccache/0"_s, u".cache/ccache/a"_s};
        QTest::newRow("vscode") << u"vscode"_s
                                << QStringList{u".config/Code/Cache"_s, u".config/Code/Code Cache"_s,
                                               u".config/Code/GPUCache"_s, u".config/Code/CachedData"_s,
                                               u".config/Code/CachedExtensionVSIXs"_s};
        QTest::newRow("jetbrains") << u"jetbrains"_s
                                   << QStringList{u".cache/JetBrains/PyCharm2024.1/caches"_s,
                                                  u".cache/JetBrains/PyCharm2024.1/index"_s};
        QTest::newRow("spotify") << u"spotify"_s << QStringList{u".cache/spotify/Data"_s, u".cache/spotify/Browser"_s};
        // The home also holds Flatpak caches of Firefox and Thunderbird. Those belong to their own
        // targets, so they must not appear here and be counted twice.
        QTest::newRow("flatpak") << u"flatpak"_s << QStringList{u".var/app/org.gimp.GIMP/cache"_s};
    }

    void everyTargetListsItsLinuxPlaces()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, expected);
        buildLinuxHome();
        QStringList paths;
        for (const QString &relative : expected)
            paths.append(m_home->path(relative));
        // Compares whole lists, so an extra folder or a different order fails as well as a missing
        // one.
        QCOMPARE(Engine::urls(targetById(id)), paths);
    }

    void noProfileFileIsInsideATarget()
    {
        buildLinuxHome();
        QStringList locations;
        for (const CacheTarget &target : quickTargets())
            locations += Engine::urls(target);
        // Keeps the loops below from passing because nothing was found. The rows of
        // everyTargetListsItsLinuxPlaces_data add up to 66 locations.
        QVERIFY(locations.size() > 60);
        for (const QString &file : profileFiles()) {
            // The slash limits the match to files inside the folder: .cache/ccache/a must not
            // count as holding something under .cache/ccache/abc.
            for (const QString &location : std::as_const(locations))
                QVERIFY2(!m_home->path(file).startsWith(location + u'/'), qPrintable(file + u" in "_s + location));
        }
    }

    void cleaningEveryTargetKeepsEveryProfileFile()
    {
        buildLinuxHome();
        // The contents are kept, not just the names, so a file that was emptied or rewritten is
        // noticed too.
        QHash<QString, QByteArray> before;
        for (const QString &file : profileFiles())
            before.insert(file, contentsOf(m_home->path(file)));
        QStringList cleaned;
        for (const CacheTarget &target : quickTargets()) {
            // Must be read before the clean: urls lists what exists, so afterwards it would have
            // nothing left to report.
            cleaned += Engine::urls(target);
            QVERIFY(!cleanTarget(target).error.has_value());
        }
        // Checked after the last clean, so a location that a later target brought back would show
        // up as well.
        for (const QString &location : std::as_const(cleaned))
            QVERIFY2(!QFileInfo::exists(location), qPrintable(location));
        for (const QString &file : profileFiles())
            QVERIFY2(contentsOf(m_home->path(file)) == before.value(file), qPrintable(file));
    }

    void macTableKeepsItsPlaces()
    {
        // Set before the first lookup, since the rest of the test expects the catalogue and its
        // places to come from this table.
        m_home->platform().usePlaceTable(&macPlaceTable);
        // The folder .cache/google-chrome is a decoy: it is a Linux place, and the check on chrome
        // below expects that this table does not find it.
        for (const QString &folder : {u"Library/Caches/Arc"_s, u".cache/google-chrome"_s,
                                      u"Library/Application Support/Arc/User Data/Default/Service Worker/CacheStorage"_s})
            QDir().mkpath(m_home->path(folder));
        QDir().mkpath(userCacheDir() + u"clang/ModuleCache"_s);
        // Just the shared targets that open the list; the ones Linux adds are absent.
        QCOMPARE(quickTargets().size(), 11);
        QCOMPARE(Engine::urls(targetById(u"arc"_s)),
                 QStringList({m_home->path(u"Library/Caches/Arc"_s),
                              m_home->path(u"Library/Application Support/Arc/User Data/Default/Service Worker/CacheStorage"_s)}));
        // The same target has no blockers under the Linux table, so this shows that blockers come
        // with the table too.
        QCOMPARE(targetById(u"zoom"_s).blockers, QStringList(u"zoom.us"_s));
        QVERIFY(Engine::urls(targetById(u"chrome"_s)).isEmpty());
        QCOMPARE(Engine::urls(targetById(u"clang"_s)), QStringList(userCacheDir() + u"clang/ModuleCache"_s));
    }

    void urlsKeepOnlyWhatExistsInOrder()
    {
        // Made in the opposite order to the target's paths, so the result shows that the target's
        // order counts.
        QDir().mkpath(m_home->path(u".cache/uv"_s));
        QDir().mkpath(m_home->path(u".cache/pip"_s));
        // Two of the four paths must drop out without an error: a folder that does not exist, and
        // one that starts with an unknown variable.
        const CacheTarget target = targetWith({u"$XDG_CACHE_HOME/pip"_s, u"~/missing"_s, u"~/.cache/uv"_s,
                                               u"$UNKNOWN_ROOT/uv"_s});
        QCOMPARE(Engine::urls(target), QStringList({m_home->path(u".cache/pip"_s), m_home->path(u".cache/uv"_s)}));
    }

    void starMatchesRealFoldersOnly()
    {
        const QString profiles = m_home->path(u".config/google-chrome/"_s);
        // One real profile, which should be found, and two folders that should not: a hidden one,
        // and a link whose CacheStorage really exists behind it. Following the link would lead the
        // clean to a folder outside the browser's profiles.
        QDir().mkpath(profiles + u"Default/Service Worker/CacheStorage"_s);
        QDir().mkpath(profiles + u".hidden/Service Worker/CacheStorage"_s);
        QDir().mkpath(m_home->path(u"elsewhere/Service Worker/CacheStorage"_s));
        QVERIFY(QFile::link(m_home->path(u"elsewhere"_s), profiles + u"Linked"_s));
        QCOMPARE(Engine::urls(targetById(u"chrome"_s)),
                 QStringList(profiles + u"Default/Service Worker/CacheStorage"_s));
    }

    void targetWithNothingOnDiskIsEmpty()
    {
        // The folder is not created, so the target has a path but no location. Cleaning it must
        // count as a success that freed nothing, not as a failure.
        const CacheTarget target = targetWith({u"$XDG_CACHE_HOME/Arc"_s});
        QVERIFY(Engine::urls(target).isEmpty());
        QCOMPARE(Engine::size(target), 0);
        const auto cleaned = cleanTarget(target);
        QCOMPARE(cleaned.freed, 0);
        QVERIFY(!cleaned.error.has_value());
    }

    void cleanDeletesAndCountsEachFolder()
    {
        test::writeFileOfSize(m_home->path(u"one/a.bin"_s), 50'000);
        // Lies in a hidden folder, so the test also covers measuring and deleting what a plain
        // listing leaves out.
        test::writeFileOfSize(m_home->path(u"two/.hidden/b.bin"_s), 20'000);
        const CacheTarget target = targetWith({u"~/one"_s, u"~/two"_s});
        // Measured before the clean, as nothing is left to measure afterwards.
        const qint64 measured = Engine::size(target);
        // The sum of the two folders is the yardstick, not the 70,000 bytes written, so the test
        // does not depend on how a size is counted.
        QCOMPARE(measured, Engine::size(m_home->path(u"one"_s)) + Engine::size(m_home->path(u"two"_s)));
        const auto cleaned = cleanTarget(target);
        QCOMPARE(cleaned.freed, measured);
        QVERIFY(!cleaned.error.has_value());
        QVERIFY(!QFileInfo::exists(m_home->path(u"one"_s)) && !QFileInfo::exists(m_home->path(u"two"_s)));
        QVERIFY2(!QFileInfo::exists(Engine::logPath()), "cleaning a cache writes no log line");
    }

    // ~/.npm/_cacache -> /data/npm is the user's redirect: deleting the link would free
    // nothing and lose it, so a location that is a link is neither measured nor removed.
    void cacheLocationThatIsALinkIsLeftAlone()
    {
        // Inside the test's root but outside the home folder, like a second disk.
        const QString data = m_home->platform().root() + u"/data/npm"_s;
        test::writeFileOfSize(data + u"/index-v5/blob"_s, 50'000);
        QVERIFY(QDir().mkpath(m_home->path(u".npm"_s)));
        QVERIFY(QFile::link(data, m_home->path(u".npm/_cacache"_s)));
        // A real folder in the same target, so the test also shows that a link does not stop the
        // other locations from being cleaned.
        test::writeFileOfSize(m_home->path(u".cache/uv/wheel.whl"_s), 10'000);
        const CacheTarget target = targetWith({u"~/.npm/_cacache"_s, u"~/.cache/uv"_s});

        QCOMPARE(Engine::urls(target), QStringList(m_home->path(u".cache/uv"_s)));
        const qint64 measured = Engine::size(target);
        QCOMPARE(measured, Engine::size(m_home->path(u".cache/uv"_s)));
        // Had the link been followed, the 50,000 bytes behind it would be part of this figure.
        QCOMPARE(cleanTarget(target).freed, measured);
        // Both ends have to survive, the link itself and the data it points to.
        QVERIFY(QFileInfo(m_home->path(u".npm/_cacache"_s)).isSymLink());
        QVERIFY(QFileInfo::exists(data + u"/index-v5/blob"_s));
    }

    void cleanGoesOnAfterAFailedFolder()
    {
        test::writeFileOfSize(m_home->path(u"stuck/inner/a.bin"_s), 40'000);
        test::writeFileOfSize(m_home->path(u"free/b.bin"_s), 30'000);
        // Measured before the owners change, and used below as the exact amount expected to be
        // freed.
        const qint64 freeSize = Engine::size(m_home->path(u"free"_s));
        test::handToNobody(m_home->path(u"stuck"_s), m_home->platform().root());
        test::handToNobody(m_home->path(u"free"_s), m_home->platform().root());
        // Deleting a file takes write access to its folder. With inner owned by root, nobody
        // cannot remove a.bin, while the folder "free" stays fully in its hands. This call itself
        // needs the test to run as root.
        QVERIFY(::chown(QFile::encodeName(m_home->path(u"stuck/inner"_s)).constData(), 0, 0) == 0);
        // Removing the folders themselves takes write access to the home folder.
        QVERIFY(::chmod(QFile::encodeName(m_home->home()).constData(), 0777) == 0);

        // The result comes back as bytes: the freed count, a newline, then the error or "(none)".
        // The failing folder stands first in the target, so anything freed proves that the clean
        // went on.
        const auto answer = test::runAsNobody([] {
            const auto cleaned = cleanTarget(targetWith({u"~/stuck"_s, u"~/free"_s}));
            return QByteArray::number(cleaned.freed) + '\n' + cleaned.error.value_or(u"(none)"_s).toUtf8();
        });
        QVERIFY(answer);
        const QList<QByteArray> parts = answer->split('\n');
        QCOMPARE(parts[0].toLongLong(), freeSize);
        // The error names the file that could not be deleted, not the target's folder. Its wording
        // is taken from strerror, so the comparison does not rest on one fixed phrase.
        QCOMPARE(QString::fromUtf8(parts[1]), u"%1 (%2)"_s.arg(QString::fromLocal8Bit(strerror(EACCES)),
                                                               m_home->path(u"stuck/inner/a.bin"_s)));
        QVERIFY(!QFileInfo::exists(m_home->path(u"free"_s)));
    }

    // A row gives the releases on disk, the one "current" links to, the one a process runs from,
    // and those expected to be old. The two newest, the linked one and the running one are kept,
    // and whatever remains is listed oldest first.
    void codexKeepsActiveNewestAndInUseReleases_data()
    {
        QTest::addColumn<QStringList>("releases");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("runningRelease");
        QTest::addColumn<QStringList>("stale");
        // By number 0.9.0 is the oldest of these, although sorted as text it would come last. The
        // .DS_Store entry is a plain file and must not count as a release.
        const QStringList three{u"0.9.0"_s, u"0.10.0"_s, u"0.11.0"_s, u".DS_Store"_s};
        QTest::newRow("active and two newest kept") << three << u"0.9.0"_s << QString() << QStringList();
        QTest::newRow("no current link") << three << QString() << QString() << QStringList(u"0.9.0"_s);
        QTest::newRow("used by a running process") << three << QString() << u"0.9.0"_s << QStringList();
        // The linked release is one of the two newest, so it does not protect a third one: 0.10.0
        // and 0.11.0 stay and 0.9.0 goes.
        QTest::newRow("active is a newest one") << three << u"0.11.0"_s << QString() << QStringList(u"0.9.0"_s);
        // Sorted by number this is 0.2.0, 0.9.1, 0.10.0, 0.11.0, 0.12.0. The last two are kept,
        // one of them also being the linked one, and the first three are old.
        QTest::newRow("numeric order, oldest first")
            << QStringList{u"0.2.0"_s, u"0.10.0"_s, u"0.9.1"_s, u"0.12.0"_s, u"0.11.0"_s} << u"0.11.0"_s << QString()
            << QStringList{u"0.2.0"_s, u"0.9.1"_s, u"0.10.0"_s};
        QTest::newRow("one release") << QStringList{u"0.1.0"_s} << QString() << QString() << QStringList();
        QTest::newRow("two releases") << QStringList{u"0.1.0"_s, u"0.2.0"_s} << QString() << QString() << QStringList();
    }

    void codexKeepsActiveNewestAndInUseReleases()
    {
        QFETCH(QStringList, releases);
        QFETCH(QString, current);
        QFETCH(QString, runningRelease);
        QFETCH(QStringList, stale);
        const QString package = m_home->path(u".codex/packages/standalone"_s);
        // Writing a file inside creates the release folder. A name that starts with a dot gets no
        // such file and becomes a plain file itself.
        for (const QString &name : releases)
            test::writeFile(package + u"/releases/"_s + name + (name.startsWith(u'.') ? QString() : u"/codex"_s), "x");
        if (!current.isEmpty())
            QVERIFY(QFile::link(package + u"/releases/"_s + current, package + u"/current"_s));
        // Imitates the output of ps: a heading, an unrelated program and, where the row asks for
        // it, a program started from inside a release folder.
        QString processes = u"COMMAND\n/usr/bin/zsh\n"_s;
        if (!runningRelease.isEmpty())
            processes += package + u"/releases/"_s + runningRelease + u"/codex --serve\n"_s;
        m_home->platform().setProgramResult(u"/bin/ps"_s, {0, processes});

        QStringList expected;
        for (const QString &name : stale)
            expected.append(package + u"/releases/"_s + name);
        QCOMPARE(Engine::codexOldReleases(), expected);
    }

    void codexSeesARunningReleaseOnANarrowTerminal()
    {
        const QString releases = m_home->path(u".codex/packages/standalone/releases/"_s);
        for (const QString &name : {u"0.9.0"_s, u"0.10.0"_s, u"0.11.0"_s})
            test::writeFile(releases + name + u"/codex"_s, "x");
        // The oldest release runs, under a path far wider than the terminal.
        const QString running = releases + u"0.9.0/codex"_s;
        // The release must really run, so its placeholder gives way to a copy of sleep. The file
        // has to be removed first, because QFile::copy does not overwrite.
        QVERIFY(QFile::remove(running) && QFile::copy(u"/bin/sleep"_s, running));
        QProcess sleeper;
        sleeper.start(running, {u"60"_s});
        QVERIFY(sleeper.waitForStarted());
        // ps fits its lines to this width unless told otherwise. A path cut at 40 characters would
        // no longer name the release, and the running one would be listed as old.
        qputenv("COLUMNS", "40");
        // Uses the real ps in place of a prepared answer, since its own cutting of lines is what
        // is being tested.
        m_home->platform().runForReal(u"/bin/ps"_s);

        const QStringList stale = Engine::codexOldReleases();
        // The clean-up comes before the comparison, because a failing QCOMPARE leaves the function
        // at once and would carry the variable into later tests.
        qunsetenv("COLUMNS");
        sleeper.kill();
        sleeper.waitForFinished();
        QCOMPARE(stale, QStringList());
    }

    void codexKeepsEveryReleaseWhenPsFails()
    {
        const QString releases = m_home->path(u".codex/packages/standalone/releases/"_s);
        // Four releases, so two would be listed as old if ps worked.
        for (const QString &name : {u"0.1"_s, u"0.2"_s, u"0.3"_s, u"0.4"_s})
            test::writeFile(releases + name + u"/codex"_s, "x");
        // Exit code 1 means that it is not known what is running, so no release may be offered for
        // deletion.
        m_home->platform().setProgramResult(u"/bin/ps"_s, {1, u"ps: cannot read /proc"_s});
        QCOMPARE(Engine::codexOldReleases(), QStringList());
    }

    void codexLooksAtBothPackagesInOrder()
    {
        const QString packages = m_home->path(u".codex/packages/"_s);
        // With four releases the two newest, 1.2 and 1.3, stay, which leaves 1.0 and 1.1.
        for (const QString &name : {u"1.0"_s, u"1.1"_s, u"1.2"_s, u"1.3"_s})
            test::writeFile(packages + u"app-server-daemon/releases/"_s + name + u"/bin"_s, "x");
        m_home->platform().setProgramResult(u"/bin/ps"_s, {0, u"COMMAND\n"_s});
        // "standalone" is missing; the daemon is still examined.
        QCOMPARE(Engine::codexOldReleases(), QStringList({packages + u"app-server-daemon/releases/1.0"_s,
                                                          packages + u"app-server-daemon/releases/1.1"_s}));

        for (const QString &name : {u"0.1"_s, u"0.2"_s, u"0.3"_s})
            test::writeFile(packages + u"standalone/releases/"_s + name + u"/bin"_s, "x");
        // Releases under "standalone" now come before those of the daemon, although they were
        // created later.
        QCOMPARE(Engine::codexOldReleases().first(), packages + u"standalone/releases/0.1"_s);
        // One old release from "standalone" and two from the daemon. They are reached through the
        // catalogue's first target, which shows that urls lists the releases for it.
        QCOMPARE(Engine::urls(quickTargets()[0]).size(), 3);
    }

private:
    void buildLinuxHome()
    {
        for (const QString &file : cacheFiles)
            test::writeFileOfSize(m_home->path(file), 4'096);
        // Each file holds its own relative path, so a lost, emptied or swapped file shows when the
        // contents are compared.
        for (const QString &file : profileFiles())
            test::writeFile(m_home->path(file), file.toUtf8());
        // Just the heading of ps: it succeeds and no program is running, so the codex target does
        // not depend on the machine that runs the tests.
        m_home->platform().setProgramResult(u"/bin/ps"_s, {0, u"COMMAND\n"_s});
    }

    // Null outside a running test; init makes it and cleanup deletes it, even when the test has
    // failed.
    std::unique_ptr<test::TestHome> m_home;
};

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(CacheTest)
#include "tst_cache.moc"
