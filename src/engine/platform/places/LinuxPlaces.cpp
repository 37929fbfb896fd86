// SPDX-License-Identifier: GPL-3.0-or-later
// Where Linux programs keep what Kavo cleans. The XDG base folders are roots of their own
// ($XDG_CACHE_HOME, else ~/.cache; $XDG_CONFIG_HOME, else ~/.config; $XDG_DATA_HOME, else
// ~/.local/share), since every program below honours them.
//
// A place is a cache only when its program rebuilds it by itself. Profile data that lives
// next to a cache (cookies, history, bookmarks, passwords, sessions, settings) is never a
// place: where a program keeps both in one folder, only the cache folders inside are named.
#include "engine/platform/PlaceTable.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The Part's eleven targets. Arc, Comet and the zcode updater do not exist on Linux, and
// ~/.zoom holds Zoom's settings and recordings next to its data, so those four have no place.
QHash<QString, TargetPlaces> catalogueTargets()
{
    return {
        {u"codex"_s, {}},
        // The whole cache folder holds nothing but every profile's "Cache" and "Code Cache".
        // Service workers' CacheStorage sits inside the profiles of the config folder, next to
        // cookies and history, so it is named alone, profile by profile.
        {u"chrome"_s,
         {{u"$XDG_CACHE_HOME/google-chrome"_s, u"$XDG_CONFIG_HOME/google-chrome/*/Service Worker/CacheStorage"_s},
          {u"Google Chrome"_s}}},
        // Homebrew on Linux downloads bottles here and fetches them again when needed.
        {u"brew"_s, {{u"$XDG_CACHE_HOME/Homebrew"_s}}},
        // npm's content-addressed download cache; the installed node_modules are elsewhere.
        {u"npm"_s, {{u"~/.npm/_cacache"_s}}},
        // Downloaded wheels and built packages of pip and uv, fetched again on install.
        {u"pip"_s, {{u"$XDG_CACHE_HOME/pip"_s, u"$XDG_CACHE_HOME/uv"_s}}},
        // Go's build cache and node-gyp's downloaded Node headers: both rebuilt on the next build.
        {u"build"_s, {{u"$XDG_CACHE_HOME/go-build"_s, u"$XDG_CACHE_HOME/node-gyp"_s}}},
        // Clang's precompiled modules, rebuilt at the next compile.
        {u"clang"_s, {{u"$XDG_CACHE_HOME/clang/ModuleCache"_s}}},
    };
}

PlatformCache browserCache(QString id, QString name, QStringList places, QStringList blockers)
{
    return {std::move(id), name, name, u"Dibuat ulang saat browsing"_s, u"Rebuilt while you browse"_s,
            u"globe"_s, std::move(places), std::move(blockers)};
}

// Linux's own well-known caches, after the eleven.
QList<PlatformCache> linuxCaches()
{
    return {
        // cache2 is Firefox's disk cache; the profile itself (~/.mozilla/firefox) is never
        // touched. The same for the Flatpak and Snap builds, whose cache folders lie in their
        // own homes.
        browserCache(u"firefox"_s, u"Cache Firefox"_s,
                     {u"$XDG_CACHE_HOME/mozilla/firefox/*/cache2"_s,
                      u"~/.var/app/org.mozilla.firefox/cache/mozilla/firefox/*/cache2"_s,
                      u"~/snap/firefox/common/.cache/mozilla/firefox/*/cache2"_s},
                     {u"Firefox"_s}),
        // Chromium-based browsers keep only caches under the cache folder; their profiles
        // live in the config folder.
        browserCache(u"chromium"_s, u"Cache Chromium"_s, {u"$XDG_CACHE_HOME/chromium"_s}, {u"Chromium"_s}),
        browserCache(u"brave"_s, u"Cache Brave"_s, {u"$XDG_CACHE_HOME/BraveSoftware/Brave-Browser"_s}, {u"Brave"_s}),
        browserCache(u"edge"_s, u"Cache Microsoft Edge"_s, {u"$XDG_CACHE_HOME/Microsoft/Edge"_s},
                     {u"Microsoft Edge"_s}),
        browserCache(u"vivaldi"_s, u"Cache Vivaldi"_s, {u"$XDG_CACHE_HOME/vivaldi"_s}, {u"Vivaldi"_s}),
        // The freedesktop.org thumbnail cache: file managers draw them again when a folder opens.
        {u"thumbnails"_s, u"Thumbnail file"_s, u"File thumbnails"_s, u"Dibuat ulang saat folder dibuka"_s,
         u"Rebuilt when folders are opened"_s, u"photo"_s, {u"$XDG_CACHE_HOME/thumbnails"_s}},
        // Yarn's package download cache, fetched again on the next install.
        {u"yarn"_s, u"Cache Yarn"_s, u"Cache Yarn"_s, u"Unduhan paket Node.js"_s, u"Node.js package downloads"_s,
         u"cube"_s, {u"$XDG_CACHE_HOME/yarn"_s}},
        // Downloaded .crate archives; the unpacked sources (registry/src) and the index stay,
        // so builds keep working and Cargo downloads an archive again only when it needs it.
        {u"cargo"_s, u"Unduhan Cargo"_s, u"Cargo downloads"_s, u"Unduhan paket Rust"_s, u"Rust package downloads"_s,
         u"cube"_s, {u"~/.cargo/registry/cache"_s}},
        // ccache's results, one folder per hash prefix: "*" takes the folders only, so a
        // ccache.conf kept in the same folder stays.
        {u"ccache"_s, u"Cache ccache"_s, u"Cache ccache"_s, u"Dibuat ulang saat kompilasi berikutnya"_s,
         u"Rebuilt at the next compile"_s, u"hammer"_s, {u"$XDG_CACHE_HOME/ccache/*"_s}},
        // Electron's caches of the editor; settings, extensions and workspace state in the
        // same folder are left alone.
        {u"vscode"_s, u"Cache Visual Studio Code"_s, u"Cache Visual Studio Code"_s,
         u"Dibuat ulang saat editor dibuka"_s, u"Rebuilt when the editor opens"_s, u"hammer"_s,
         {u"$XDG_CONFIG_HOME/Code/Cache"_s, u"$XDG_CONFIG_HOME/Code/CachedData"_s,
          u"$XDG_CONFIG_HOME/Code/Code Cache"_s, u"$XDG_CONFIG_HOME/Code/GPUCache"_s,
          u"$XDG_CONFIG_HOME/Code/CachedExtensionVSIXs"_s},
         {u"Visual Studio Code"_s}},
        // What "Invalidate Caches" removes: the caches and indexes of each IDE. Its system
        // folder also holds Local History, which is the user's own and stays.
        {u"jetbrains"_s, u"Cache IDE JetBrains"_s, u"JetBrains IDE caches"_s, u"Dibuat ulang saat proyek diindeks"_s,
         u"Rebuilt when projects are indexed"_s, u"hammer"_s,
         {u"$XDG_CACHE_HOME/JetBrains/*/caches"_s, u"$XDG_CACHE_HOME/JetBrains/*/index"_s},
         {u"IntelliJ IDEA"_s, u"PyCharm"_s, u"WebStorm"_s, u"CLion"_s, u"GoLand"_s, u"PhpStorm"_s, u"RubyMine"_s,
          u"Rider"_s, u"DataGrip"_s, u"RustRover"_s, u"DataSpell"_s, u"Aqua"_s, u"Writerside"_s}},
        // Streamed music and the web views' cache. Storage, where the songs a user chose to
        // keep offline live, is not named.
        {u"spotify"_s, u"Cache Spotify"_s, u"Cache Spotify"_s, u"Dibuat ulang saat musik diputar"_s,
         u"Rebuilt as music plays"_s, u"music.note"_s,
         {u"$XDG_CACHE_HOME/spotify/Data"_s, u"$XDG_CACHE_HOME/spotify/Browser"_s}, {u"Spotify"_s}},
        // A Flatpak application's cache folder is its $XDG_CACHE_HOME, which holds only what
        // it rebuilds; its data and config folders beside it are not named. Firefox's is
        // cleaned above, cache2 only.
        {u"flatpak"_s, u"Cache aplikasi Flatpak"_s, u"Flatpak app caches"_s, u"Dibuat ulang oleh tiap aplikasi"_s,
         u"Rebuilt by each app"_s, u"square.grid.3x3"_s, {u"~/.var/app/*/cache"_s}, {}, true,
         {u"org.mozilla.firefox"_s}},
    };
}

// What the desktop itself keeps in the data areas: shared by every program, rebuilt or
// needed by the session, never a removed program's leftover.
QStringList desktopFolders()
{
    return {u"fonts"_s, u"icons"_s, u"themes"_s, u"applications"_s, u"mime"_s, u"trash"_s, u"keyrings"_s,
            u"recently-used.xbel"_s, u"gnome-shell"_s, u"gnome-session"_s, u"gnome-settings-daemon"_s,
            u"gvfs-metadata"_s, u"tracker3"_s, u"evolution"_s, u"nautilus"_s, u"dconf"_s, u"pulse"_s,
            u"pipewire"_s, u"wireplumber"_s, u"systemd"_s, u"autostart"_s, u"flatpak"_s, u"containers"_s,
            u"plasma*"_s, u"kwalletd"_s, u"akonadi"_s, u"baloo"_s, u"user-places.xbel"_s, u"mesa_shader_cache*"_s,
            u"fontconfig"_s, u"gtk-*"_s, u"ibus"_s, u"fcitx*"_s, u"xdg-desktop-portal*"_s, u"menus"_s,
            u"desktop-directories"_s, u"sounds"_s, u"goa-1.0"_s, u"kavo"_s};
}

// Programs that keep everything in one hidden folder of the home folder.
QHash<QString, DotFolderOwner> dotFolderOwners()
{
    return {
        {u".mozilla"_s, {{u"firefox"_s, u"firefoxesr"_s, u"org.mozilla.firefox"_s}, {u"firefox"_s, u"firefox-esr"_s}}},
        {u".thunderbird"_s,
         {{u"thunderbird"_s, u"org.mozilla.thunderbird"_s}, {u"thunderbird"_s}}},
        {u".steam"_s, {{u"steam"_s, u"com.valvesoftware.steam"_s}, {u"steam"_s}}},
        {u".wine"_s, {{u"wine"_s, u"winehq"_s}, {u"wine"_s}}},
        {u".android"_s, {{u"androidstudio"_s, u"com.google.androidstudio"_s}, {u"android-studio"_s, u"adb"_s}}},
        {u".gradle"_s, {{u"gradle"_s, u"androidstudio"_s, u"intellijidea"_s}, {u"gradle"_s}}},
        {u".m2"_s, {{u"maven"_s}, {u"mvn"_s}}},
        {u".rustup"_s, {{u"rustup"_s, u"cargo"_s}, {u"rustup"_s, u"cargo"_s}}},
        {u".cargo"_s, {{u"rustup"_s, u"cargo"_s}, {u"cargo"_s, u"rustup"_s}}},
        {u".conda"_s, {{u"conda"_s, u"anaconda"_s, u"miniconda"_s}, {u"conda"_s}}},
        {u".docker"_s, {{u"docker"_s, u"dockerio"_s, u"dockerce"_s, u"dockerdesktop"_s}, {u"docker"_s}}},
        {u".minecraft"_s, {{u"minecraft"_s, u"minecraftlauncher"_s, u"com.mojang.minecraft"_s}, {u"minecraft-launcher"_s}}},
        {u".dotnet"_s, {{u"dotnet"_s}, {u"dotnet"_s}}},
        {u".zoom"_s, {{u"zoom"_s, u"us.zoom.zoom"_s}, {u"zoom"_s}}},
        {u".arduino15"_s, {{u"arduino"_s, u"arduinoide"_s, u"cc.arduino.ide2"_s}, {u"arduino"_s, u"arduino-ide"_s}}},
    };
}

} // namespace

PlaceTable linuxPlaceTable(QHash<QString, QString> roots)
{
    PlaceTable table;
    table.roots = std::move(roots);
    table.targets = catalogueTargets();
    table.caches = linuxCaches();
    // WhatsApp and Claude Desktop have no Linux application, so only Playwright remains.
    table.stores = {{u"playwright"_s, u"$XDG_CACHE_HOME/ms-playwright"_s}};
    // In the order a user meets them: settings, data, Flatpak homes, then caches.
    table.dataAreas = {u"$XDG_CONFIG_HOME"_s, u"$XDG_DATA_HOME"_s, u"~/.var/app"_s, u"$XDG_CACHE_HOME"_s};
    // The folders the desktop reads its desktop entries from; the platform adds those of
    // $XDG_DATA_DIRS, which a session may leave without the Flatpak and Snap folders.
    table.applicationFolders = {u"$XDG_DATA_HOME/applications"_s,
                                u"/usr/local/share/applications"_s,
                                u"/usr/share/applications"_s,
                                u"/var/lib/flatpak/exports/share/applications"_s,
                                u"$XDG_DATA_HOME/flatpak/exports/share/applications"_s,
                                u"/var/lib/snapd/desktop/applications"_s};
    // Where AppImages are kept by hand, by AppImageLauncher and by the browser.
    table.portableAppFolders = {u"~/Applications"_s, u"~/.local/bin"_s, u"~/AppImages"_s, u"$XDG_DOWNLOAD_DIR"_s};
    table.flatpaks = {{u"$XDG_DATA_HOME/flatpak"_s, u"--user"_s}, {u"/var/lib/flatpak"_s, u"--system"_s}};
    table.snapFolders = {u"/snap"_s};
    table.dpkgStatus = u"/var/lib/dpkg/status"_s;
    table.rpmProgram = u"/usr/bin/rpm"_s;
    table.commandFolders = {u"/usr/bin"_s,
                            u"/usr/local/bin"_s,
                            u"~/.local/bin"_s,
                            u"/snap/bin"_s,
                            u"$XDG_DATA_HOME/flatpak/exports/bin"_s,
                            u"/var/lib/flatpak/exports/bin"_s};
    table.desktopFolders = desktopFolders();
    table.dotOwners = dotFolderOwners();
    return table;
}

} // namespace kavo
