// SPDX-License-Identifier: GPL-3.0-or-later
// Where macOS keeps what Kavo cleans. "$USER_CACHE_DIR" is the per-user cache folder of
// the system (confstr _CS_DARWIN_USER_CACHE_DIR), not ~/Library/Caches.
#include "engine/platform/PlaceTable.h"

using namespace Qt::StringLiterals;

namespace kavo {

// Fills one table from fixed text and moves the caller's roots in, so nothing here touches the
// disk. Target ids such as "chrome" and "pip" match the Linux table, which lets one id stand for
// different paths per platform. The Flatpak, Snap, dpkg and rpm fields are not assigned and keep
// what a fresh PlaceTable holds.
PlaceTable macPlaceTable(QHash<QString, QString> roots)
{
    PlaceTable table;
    table.roots = std::move(roots);
    // In a browser's entry the first list holds folders and the second the application's name.
    // Inside a profile only Service Worker/CacheStorage is named, because cookies and history lie
    // in the same profile folder.
    table.targets = {
        {u"codex"_s, {}},
        {u"arc"_s,
         {{u"~/Library/Caches/Arc"_s,
           u"~/Library/Application Support/Arc/User Data/Default/Service Worker/CacheStorage"_s},
          {u"Arc"_s}}},
        {u"comet"_s,
         {{u"~/Library/Caches/Comet"_s, u"~/Library/Application Support/Comet/Default/Service Worker/CacheStorage"_s},
          {u"Comet"_s}}},
        {u"chrome"_s,
         {{u"~/Library/Caches/Google/Chrome"_s,
           u"~/Library/Application Support/Google/Chrome/Default/Service Worker/CacheStorage"_s},
          {u"Google Chrome"_s}}},
        {u"zoom"_s, {{u"~/Library/Caches/us.zoom.xos"_s}, {u"zoom.us"_s}}},
        {u"zcode"_s, {{u"~/Library/Caches/@zcodedesktop-updater"_s}}},
        {u"brew"_s, {{u"~/Library/Caches/Homebrew"_s}}},
        {u"npm"_s, {{u"~/.npm/_cacache"_s}}},
        {u"pip"_s, {{u"~/Library/Caches/pip"_s, u"~/.cache/uv"_s}}},
        {u"build"_s, {{u"~/Library/Caches/go-build"_s, u"~/Library/Caches/node-gyp"_s}}},
        {u"clang"_s, {{u"$USER_CACHE_DIR/clang/ModuleCache"_s}}},
    };
    table.stores = {
        {u"whatsapp"_s, u"~/Library/Group Containers/group.net.whatsapp.WhatsApp.shared"_s},
        {u"claudevm"_s, u"~/Library/Application Support/Claude/vm_bundles"_s},
        {u"playwright"_s, u"~/Library/Caches/ms-playwright"_s},
    };
    table.dataAreas = {u"~/Library/Application Support"_s, u"~/Library/Group Containers"_s,
                       u"~/Library/Containers"_s, u"~/Library/Caches"_s};
    table.applicationFolders = {u"/Applications"_s, u"/Applications/Utilities"_s, u"/System/Applications"_s,
                                u"/System/Applications/Utilities"_s, u"~/Applications"_s};
    table.portableAppFolders = {u"/Applications"_s, u"~/Applications"_s};
    // Programs started from the Finder do not inherit the shell's PATH, so the usual folders are
    // spelled out. Homebrew links its commands into /opt/homebrew/bin on Apple silicon and
    // /usr/local/bin on Intel.
    table.commandFolders = {u"/opt/homebrew/bin"_s, u"/usr/local/bin"_s, u"~/.local/bin"_s};
    return table;
}

} // namespace kavo
