// SPDX-License-Identifier: GPL-3.0-or-later
// Where Linux programs keep what Kavo cleans. The XDG base folders are roots of their own
// ($XDG_CACHE_HOME, else ~/.cache; $XDG_CONFIG_HOME, else ~/.config; $XDG_DATA_HOME, else
// ~/.local/share), since every program below honours them.
//
// The caches themselves are in LinuxCaches.cpp.
#include "engine/platform/PlaceTable.h"
#include "engine/platform/places/LinuxCaches.h"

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
        // The other caches sit inside the profiles of the config folder, next to cookies and
        // history, so they are named alone, profile by profile.
        {u"chrome"_s,
         {QStringList{u"$XDG_CACHE_HOME/google-chrome"_s} + chromiumProfileCaches(u"$XDG_CONFIG_HOME/google-chrome"_s),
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

// What the desktop itself keeps in the data areas: shared by every program, rebuilt or
// needed by the session, never a removed program's leftover. Beside the session's own
// folders: the shared places of the freedesktop.org specifications (thumbnails, icons,
// recently used files, MIME data, the Trash, autostart) and the caches of components every
// desktop program loads (fontconfig, Mesa's and NVIDIA's shaders, GStreamer, Qt's
// shaders, WebKitGTK, GEGL and babl, the GNOME weather library).
QStringList desktopFolders()
{
    return {
        // freedesktop.org shared places
        u"thumbnails"_s, u"fonts"_s, u"icons"_s, u"themes"_s, u"applications"_s, u"mime"_s, u"trash"_s,
        u"recently-used.xbel"_s, u"recently-used*"_s, u"user-places.xbel"_s, u"autostart"_s, u"menus"_s,
        u"desktop-directories"_s, u"sounds"_s, u"mimeapps.list"_s, u"user-dirs.dirs"_s, u"user-dirs.locale"_s,
        u"icon-cache.kcache"_s, u"event-sound-cache.tdb*"_s,
        // shared libraries' caches
        u"fontconfig"_s, u"mesa_shader_cache*"_s, u"radv_builtin_shaders*"_s, u"nvidia"_s, u"gstreamer-*"_s,
        u"qtshadercache*"_s, u"webkitgtk"_s, u"gegl-*"_s, u"babl"_s, u"libgweather"_s, u"at-spi*"_s, u"dconf"_s,
        u"ibus"_s, u"fcitx*"_s, u"keyrings"_s, u"gvfs-metadata"_s, u"tracker3"_s, u"evolution"_s,
        // the session and its services
        u"gnome-shell"_s, u"gnome-session"_s, u"gnome-settings-daemon"_s, u"gnome-desktop-thumbnailer"_s,
        u"nautilus"_s, u"pulse"_s, u"pipewire"_s, u"wireplumber"_s, u"systemd"_s, u"flatpak"_s, u"containers"_s,
        u"xdg-desktop-portal*"_s, u"goa-1.0"_s, u"gtk-*"_s, u"plasma*"_s, u"kwalletd"_s, u"akonadi"_s, u"baloo"_s,
        u"ksycoca*"_s, u"kded*"_s, u"kscreen"_s, u"xfce4"_s, u"sessions"_s, u"session"_s, u"tumbler"_s,
        u"kavo"_s};
}

// Hidden home folders of programs that keep everything in one of them, and vendor folders
// of the data areas. Checked against the names real installations leave in the index:
// desktop-entry ids ("jetbrains-idea", "brave-browser"), Flatpak ids
// ("com.jetbrains.IntelliJ-IDEA-Community", "com.brave.Browser"), Snap names
// ("intellij-idea-community", "android-studio") and normalised display names. Tools that
// install themselves into the home folder own their folders through their own programs,
// whatever PATH Kavo was started with.
const QStringList jetbrainsIdes{u"jetbrains*"_s, u"com.jetbrains.*"_s, u"intellijidea*"_s, u"pycharm*"_s,
                                 u"androidstudio*"_s, u"com.google.androidstudio"_s};
const QStringList androidStudioLaunchers{u"~/android-studio/bin/studio.sh"_s, u"/opt/android-studio/bin/studio.sh"_s};

QHash<QString, FolderOwner> dotFolderOwners()
{
    const FolderOwner rust{{u"rustup"_s, u"cargo"_s}, {u"rustup"_s, u"cargo"_s},
                           {u"~/.cargo/bin/rustup"_s, u"~/.cargo/bin/cargo"_s}};
    return {
        // Firefox, Firefox ESR, Developer Edition and Nightly, as packages, Snap and Flatpak.
        {u".mozilla"_s, {{u"firefox*"_s, u"org.mozilla.firefox"_s}, {u"firefox"_s, u"firefox-esr"_s}}},
        {u".thunderbird"_s, {{u"thunderbird"_s, u"org.mozilla.thunderbird"_s}, {u"thunderbird"_s}}},
        {u".steam"_s, {{u"steam"_s, u"com.valvesoftware.steam"_s}, {u"steam"_s}}},
        {u".wine"_s, {{u"wine"_s, u"wine64"_s, u"winehq*"_s, u"org.winehq.*"_s}, {u"wine"_s, u"wine64"_s}}},
        {u".android"_s,
         {{u"androidstudio*"_s, u"com.google.androidstudio"_s, u"jetbrainsstudio"_s, u"jetbrains-studio"_s},
          {u"android-studio"_s, u"adb"_s},
          androidStudioLaunchers}},
        // Gradle's home serves Gradle itself, Android Studio and every JetBrains IDE.
        {u".gradle"_s, {QStringList{u"gradle"_s} + jetbrainsIdes, {u"gradle"_s}, androidStudioLaunchers}},
        {u".m2"_s, {QStringList{u"maven"_s} + jetbrainsIdes, {u"mvn"_s}}},
        // rustup installs itself into ~/.cargo/bin, which a session started without the
        // shell's profile does not have on PATH.
        {u".rustup"_s, rust},
        {u".cargo"_s, rust},
        {u".conda"_s,
         {{u"conda"_s, u"anaconda*"_s, u"miniconda*"_s, u"miniforge*"_s},
          {u"conda"_s, u"mamba"_s},
          {u"~/miniconda3/bin/conda"_s, u"~/anaconda3/bin/conda"_s, u"~/miniforge3/bin/conda"_s,
           u"~/mambaforge/bin/conda"_s, u"/opt/conda/bin/conda"_s}}},
        {u".docker"_s, {{u"docker"_s, u"dockerio"_s, u"dockerce"_s, u"dockerdesktop"_s, u"com.docker.*"_s}, {u"docker"_s}}},
        {u".minecraft"_s, {{u"minecraft*"_s, u"com.mojang.minecraft*"_s}, {u"minecraft-launcher"_s}}},
        // dotnet-install puts the SDK itself into ~/.dotnet.
        {u".dotnet"_s, {{u"dotnet*"_s}, {u"dotnet"_s}, {u"~/.dotnet/dotnet"_s}}},
        {u".zoom"_s, {{u"zoom*"_s, u"us.zoom.zoom"_s}, {u"zoom"_s}}}, // the Snap is zoom-client
        {u".arduino15"_s, {{u"arduino*"_s, u"cc.arduino.*"_s}, {u"arduino"_s, u"arduino-ide"_s, u"arduino-cli"_s}}},
    };
}

// Data-area folders named after a vendor or a component rather than the program.
QHash<QString, FolderOwner> areaFolderOwners()
{
    return {
        {u"bravesoftware"_s, {{u"brave*"_s, u"com.brave.browser"_s}, {u"brave-browser"_s, u"brave"_s}}},
        {u"unity3d"_s, {{u"unityhub*"_s, u"com.unity.*"_s}, {u"unityhub"_s}}},
        // The C/C++ extension's precompiled headers, often gigabytes.
        {u"vscode-cpptools"_s, {{u"code"_s, u"visualstudiocode"_s, u"com.visualstudio.code"_s}, {u"code"_s}}},
        // pnpm's installer puts the program into its own data folder.
        {u"pnpm"_s, {{u"pnpm"_s}, {u"pnpm"_s}, {u"$XDG_DATA_HOME/pnpm/pnpm"_s}}},
    };
}

} // namespace

PlaceTable linuxPlaceTable(QHash<QString, QString> roots)
{
    PlaceTable table;
    table.roots = std::move(roots);
    table.targets = catalogueTargets();
    table.caches = linuxCaches();
    // WhatsApp and Claude Desktop have no Linux application. The rest are downloads that
    // come back on demand but cost time and bandwidth to get back, so each is deleted only
    // when asked for. Hugging Face keeps the user's login token beside its models, so only
    // the models' hub is named.
    table.stores = {{u"playwright"_s, u"$XDG_CACHE_HOME/ms-playwright"_s},
                    {u"gradle"_s, u"~/.gradle/caches"_s},
                    {u"maven"_s, u"~/.m2/repository"_s},
                    {u"gomod"_s, u"~/go/pkg/mod"_s},
                    {u"huggingface"_s, u"$XDG_CACHE_HOME/huggingface/hub"_s},
                    {u"pnpm"_s, u"$XDG_DATA_HOME/pnpm/store"_s}};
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
    table.dpkgInfo = u"/var/lib/dpkg/info"_s;
    table.packageCommandFolders = {u"/usr/bin"_s, u"/bin"_s,  u"/usr/sbin"_s,     u"/sbin"_s,
                                   u"/usr/games"_s, u"/usr/local/bin"_s};
    table.packageEntryFolders = {u"/usr/share/applications"_s};
    table.rpmProgram = u"/usr/bin/rpm"_s;
    table.commandFolders = {u"/usr/bin"_s,
                            u"/usr/local/bin"_s,
                            u"~/.local/bin"_s,
                            u"/snap/bin"_s,
                            u"$XDG_DATA_HOME/flatpak/exports/bin"_s,
                            u"/var/lib/flatpak/exports/bin"_s};
    table.desktopFolders = desktopFolders();
    table.dotOwners = dotFolderOwners();
    table.areaOwners = areaFolderOwners();
    return table;
}

} // namespace kavo
