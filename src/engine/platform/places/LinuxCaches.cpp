// SPDX-License-Identifier: GPL-3.0-or-later
// The caches Linux programs write, after the eleven of the catalogue. Each is named only
// where its program rebuilds it by itself; a target whose folders do not exist measures 0
// and is not shown. Profile data that lives next to a cache (cookies, history, bookmarks,
// Local Storage, IndexedDB, sessions, settings) is never a place: where a program keeps both
// in one folder, only the cache folders inside are named.
#include "engine/platform/places/LinuxCaches.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Appends `folder` + "/" + each name.
QStringList within(const QString &folder, const QStringList &names)
{
    QStringList places;
    for (const QString &name : names)
        places.append(folder + u'/' + name);
    return places;
}

// The caches an Electron application keeps in its own config folder, beside its settings
// and Local Storage: the HTTP cache, compiled scripts and shader caches.
QStringList electronCaches(const QString &folder)
{
    return within(folder, {u"Cache"_s, u"Code Cache"_s, u"GPUCache"_s, u"DawnCache"_s, u"DawnGraphiteCache"_s,
                           u"DawnWebGPUCache"_s});
}

// A Mozilla program's local profile folders under a cache root. Each one holds only what the
// program rebuilds (cache2, startupCache, thumbnails, jumpListCache, safe-browsing lists);
// the profile itself, with cookies, history and bookmarks, lies in ~/.mozilla or
// ~/.thunderbird and is never named. The Flatpak and Snap builds keep theirs in their own homes.
QStringList mozillaProfileCaches(const QString &folder, const QString &flatpakId, const QString &snap)
{
    return {u"$XDG_CACHE_HOME/"_s + folder + u"/*"_s, u"~/.var/app/"_s + flatpakId + u"/cache/"_s + folder + u"/*"_s,
            u"~/snap/"_s + snap + u"/common/.cache/"_s + folder + u"/*"_s};
}

PlatformCache browserCache(QString id, QString name, QStringList places, QStringList blockers)
{
    return {std::move(id), name, name, u"Dibuat ulang saat browsing"_s, u"Rebuilt while you browse"_s,
            u"globe"_s, std::move(places), std::move(blockers)};
}

PlatformCache chatCache(QString id, QString name, QStringList places, QStringList blockers)
{
    return {std::move(id), u"Cache "_s + name, u"Cache "_s + name, u"Dibuat ulang saat aplikasinya dibuka"_s,
            u"Rebuilt when the app opens"_s, u"message"_s, std::move(places), std::move(blockers)};
}

QList<PlatformCache> browserCaches()
{
    const QStringList chromiumBlockers{u"Chromium"_s};
    return {
        browserCache(u"firefox"_s, u"Cache Firefox"_s,
                     mozillaProfileCaches(u"mozilla/firefox"_s, u"org.mozilla.firefox"_s, u"firefox"_s),
                     {u"Firefox"_s}),
        // The cache folder of each Chromium-based browser holds only caches; the profiles in
        // the config folder are named cache by cache.
        browserCache(u"chromium"_s, u"Cache Chromium"_s,
                     QStringList{u"$XDG_CACHE_HOME/chromium"_s, u"~/snap/chromium/common/.cache/chromium"_s}
                         + chromiumProfileCaches(u"$XDG_CONFIG_HOME/chromium"_s)
                         + chromiumProfileCaches(u"~/snap/chromium/common/chromium"_s),
                     chromiumBlockers),
        // Headless runs (tests, printing to PDF, scrapers) copy a profile into scoped_dir
        // folders here and leave them behind; a run in progress still needs its copy.
        {u"chromiumheadless"_s, u"Sisa Chromium headless"_s, u"Chromium headless leftovers"_s,
         u"Salinan sementara dari jalankan tanpa jendela"_s, u"Temporary copies from windowless runs"_s, u"globe"_s,
         {u"$XDG_CACHE_HOME/chromium-headless"_s}, chromiumBlockers},
        browserCache(u"brave"_s, u"Cache Brave"_s,
                     QStringList{u"$XDG_CACHE_HOME/BraveSoftware/Brave-Browser"_s}
                         + chromiumProfileCaches(u"$XDG_CONFIG_HOME/BraveSoftware/Brave-Browser"_s),
                     {u"Brave"_s}),
        browserCache(u"edge"_s, u"Cache Microsoft Edge"_s,
                     QStringList{u"$XDG_CACHE_HOME/Microsoft/Edge"_s}
                         + chromiumProfileCaches(u"$XDG_CONFIG_HOME/microsoft-edge"_s),
                     {u"Microsoft Edge"_s}),
        browserCache(u"vivaldi"_s, u"Cache Vivaldi"_s,
                     QStringList{u"$XDG_CACHE_HOME/vivaldi"_s} + chromiumProfileCaches(u"$XDG_CONFIG_HOME/vivaldi"_s),
                     {u"Vivaldi"_s}),
        {u"thunderbird"_s, u"Cache Thunderbird"_s, u"Cache Thunderbird"_s, u"Dibuat ulang saat email dibuka"_s,
         u"Rebuilt as mail is read"_s, u"message"_s,
         mozillaProfileCaches(u"thunderbird"_s, u"org.mozilla.Thunderbird"_s, u"thunderbird"_s), {u"Thunderbird"_s}},
    };
}

// Electron chat applications, each blocked by itself alone.
QList<PlatformCache> chatCaches()
{
    return {
        chatCache(u"slack"_s, u"Slack"_s, electronCaches(u"$XDG_CONFIG_HOME/Slack"_s), {u"Slack"_s}),
        chatCache(u"discord"_s, u"Discord"_s, electronCaches(u"$XDG_CONFIG_HOME/discord"_s), {u"Discord"_s}),
        chatCache(u"teams"_s, u"Microsoft Teams"_s,
                  electronCaches(u"$XDG_CONFIG_HOME/Microsoft/Microsoft Teams"_s)
                      + electronCaches(u"$XDG_CONFIG_HOME/teams-for-linux"_s),
                  {u"Microsoft Teams"_s, u"Teams for Linux"_s}),
        chatCache(u"element"_s, u"Element"_s, electronCaches(u"$XDG_CONFIG_HOME/Element"_s), {u"Element"_s}),
        chatCache(u"signal"_s, u"Signal"_s, electronCaches(u"$XDG_CONFIG_HOME/Signal"_s), {u"Signal"_s}),
    };
}

QList<PlatformCache> desktopCaches()
{
    return {
        // The freedesktop.org thumbnail cache: file managers draw them again when a folder opens.
        {u"thumbnails"_s, u"Thumbnail file"_s, u"File thumbnails"_s, u"Dibuat ulang saat folder dibuka"_s,
         u"Rebuilt when folders are opened"_s, u"photo"_s, {u"$XDG_CACHE_HOME/thumbnails"_s}},
        // Compiled shaders of Mesa (each of its three layouts) and of NVIDIA's driver, compiled
        // again the next time a program draws; GStreamer's plugin registry, read again from
        // the installed plugins when a media program starts. A program that has one open keeps
        // its copy until it ends.
        {u"graphics"_s, u"Cache grafis dan media"_s, u"Graphics and media caches"_s,
         u"Dibuat ulang saat program berikutnya dibuka"_s, u"Rebuilt when the next program starts"_s, u"photo"_s,
         {u"$XDG_CACHE_HOME/mesa_shader_cache"_s, u"$XDG_CACHE_HOME/mesa_shader_cache_db"_s,
          u"$XDG_CACHE_HOME/mesa_shader_cache_sf"_s, u"$XDG_CACHE_HOME/nvidia/GLCache"_s,
          u"$XDG_CACHE_HOME/gstreamer-1.0"_s}},
        // GIMP's own cache and the tile swap and conversion tables of its GEGL and babl
        // libraries; GIMP uses the swap while it runs. Brushes, settings and scripts are in
        // ~/.config/GIMP and stay.
        {u"gimp"_s, u"Cache GIMP"_s, u"Cache GIMP"_s, u"Dibuat ulang saat GIMP dibuka"_s,
         u"Rebuilt when GIMP opens"_s, u"photo"_s,
         {u"$XDG_CACHE_HOME/gimp"_s, u"$XDG_CACHE_HOME/gegl-0.4"_s, u"$XDG_CACHE_HOME/babl"_s},
         {u"GNU Image Manipulation Program"_s, u"GIMP"_s}},
    };
}

QList<PlatformCache> developerCaches()
{
    return {
        // Yarn's package download cache (Classic and Berry), fetched again on the next install.
        {u"yarn"_s, u"Cache Yarn"_s, u"Cache Yarn"_s, u"Unduhan paket Node.js"_s, u"Node.js package downloads"_s,
         u"cube"_s, {u"$XDG_CACHE_HOME/yarn"_s, u"~/.yarn/berry/cache"_s}},
        // Poetry's downloads and built wheels (its virtualenvs, in the same folder, are
        // projects' environments and stay), Composer's package cache, and the Electron
        // releases that electron and electron-builder download for a build.
        {u"devtools"_s, u"Unduhan alat pengembang"_s, u"Developer tool downloads"_s,
         u"Diunduh ulang saat dibutuhkan"_s, u"Downloaded again when needed"_s, u"cube"_s,
         {u"$XDG_CACHE_HOME/pypoetry/cache"_s, u"$XDG_CACHE_HOME/pypoetry/artifacts"_s,
          u"$XDG_CACHE_HOME/composer"_s, u"$XDG_CACHE_HOME/electron"_s, u"$XDG_CACHE_HOME/electron-builder"_s}},
        // Downloaded .crate archives; the unpacked sources (registry/src) and the index stay,
        // so builds keep working and Cargo downloads an archive again only when it needs it.
        {u"cargo"_s, u"Unduhan Cargo"_s, u"Cargo downloads"_s, u"Unduhan paket Rust"_s, u"Rust package downloads"_s,
         u"cube"_s, {u"~/.cargo/registry/cache"_s}},
        // ccache's results, one folder per hash prefix: "*" takes the folders only, so a
        // ccache.conf kept in the same folder stays.
        {u"ccache"_s, u"Cache ccache"_s, u"Cache ccache"_s, u"Dibuat ulang saat kompilasi berikutnya"_s,
         u"Rebuilt at the next compile"_s, u"hammer"_s, {u"$XDG_CACHE_HOME/ccache/*"_s}},
        // Electron's caches of the editor and the extension packages it downloaded; settings,
        // extensions and workspace state in the same folder are left alone.
        {u"vscode"_s, u"Cache Visual Studio Code"_s, u"Cache Visual Studio Code"_s,
         u"Dibuat ulang saat editor dibuka"_s, u"Rebuilt when the editor opens"_s, u"hammer"_s,
         electronCaches(u"$XDG_CONFIG_HOME/Code"_s)
             + within(u"$XDG_CONFIG_HOME/Code"_s, {u"CachedData"_s, u"CachedExtensionVSIXs"_s}),
         {u"Visual Studio Code"_s}},
        // What "Invalidate Caches" removes: the caches and indexes of each IDE. Its system
        // folder also holds Local History, which is the user's own and stays.
        {u"jetbrains"_s, u"Cache IDE JetBrains"_s, u"JetBrains IDE caches"_s, u"Dibuat ulang saat proyek diindeks"_s,
         u"Rebuilt when projects are indexed"_s, u"hammer"_s,
         {u"$XDG_CACHE_HOME/JetBrains/*/caches"_s, u"$XDG_CACHE_HOME/JetBrains/*/index"_s},
         {u"IntelliJ IDEA"_s, u"PyCharm"_s, u"WebStorm"_s, u"CLion"_s, u"GoLand"_s, u"PhpStorm"_s, u"RubyMine"_s,
          u"Rider"_s, u"DataGrip"_s, u"RustRover"_s, u"DataSpell"_s, u"Aqua"_s, u"Writerside"_s}},
    };
}

QList<PlatformCache> applicationCaches()
{
    return {
        // Streamed music and the web views' cache. Storage, where the songs a user chose to
        // keep offline live, is not named.
        {u"spotify"_s, u"Cache Spotify"_s, u"Cache Spotify"_s, u"Dibuat ulang saat musik diputar"_s,
         u"Rebuilt as music plays"_s, u"music.note"_s,
         {u"$XDG_CACHE_HOME/spotify/Data"_s, u"$XDG_CACHE_HOME/spotify/Browser"_s}, {u"Spotify"_s}},
        // A Flatpak application's cache folder is its $XDG_CACHE_HOME, which holds only what
        // it rebuilds; its data and config folders beside it are not named. Firefox's and
        // Thunderbird's are cleaned with their own targets above.
        {u"flatpak"_s, u"Cache aplikasi Flatpak"_s, u"Flatpak app caches"_s, u"Dibuat ulang oleh tiap aplikasi"_s,
         u"Rebuilt by each app"_s, u"square.grid.3x3"_s, {u"~/.var/app/*/cache"_s}, {}, true,
         {u"org.mozilla.firefox"_s, u"org.mozilla.Thunderbird"_s}},
    };
}

} // namespace

// What the Chromium engine rebuilds inside one user-data folder: per profile ("*") the
// compiled scripts, the GPU and WebGPU shader caches and the service workers' Cache
// Storage; beside the profiles the browser-wide shader caches and the downloaded packages
// of components and extensions (the installed ones are kept in folders of their own).
// Cookies, History, Local Storage, IndexedDB and the service workers' own Database stay.
QStringList chromiumProfileCaches(const QString &userData)
{
    return within(userData, {u"*/Code Cache"_s, u"*/GPUCache"_s, u"*/DawnCache"_s, u"*/DawnGraphiteCache"_s,
                             u"*/DawnWebGPUCache"_s, u"*/Service Worker/CacheStorage"_s, u"ShaderCache"_s,
                             u"GrShaderCache"_s, u"GraphiteDawnCache"_s, u"GPUPersistentCache"_s,
                             u"component_crx_cache"_s, u"extensions_crx_cache"_s});
}

QList<PlatformCache> linuxCaches()
{
    return browserCaches() + chatCaches() + desktopCaches() + developerCaches() + applicationCaches();
}

} // namespace kavo
