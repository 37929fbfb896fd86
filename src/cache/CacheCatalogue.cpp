// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CacheCatalogue.h"

#include "core/Text.h"
#include "engine/platform/Platform.h"

using namespace Qt::StringLiterals;

namespace kavo {

QString userCacheDir()
{
    return Platform::current().userCacheDir();
}

QList<CacheTarget> quickTargets()
{
    const QString browsing = tr(u"Dibuat ulang saat browsing"_s, u"Rebuilt while you browse"_s);
    return {
        {u"codex"_s, tr(u"Versi lama Codex"_s, u"Old Codex versions"_s),
         tr(u"Versi aktif dan dua terbaru disimpan"_s, u"The active and two newest are kept"_s), u"shippingbox"_s,
         {}, {}, true, u"Codex"_s},
        {u"arc"_s, u"Cache Arc"_s, browsing, u"globe"_s,
         {u"~/Library/Caches/Arc"_s,
          u"~/Library/Application Support/Arc/User Data/Default/Service Worker/CacheStorage"_s},
         {u"Arc"_s}, false, u"Arc"_s},
        {u"comet"_s, u"Cache Comet"_s, browsing, u"globe"_s,
         {u"~/Library/Caches/Comet"_s, u"~/Library/Application Support/Comet/Default/Service Worker/CacheStorage"_s},
         {u"Comet"_s}, false, u"Comet"_s},
        {u"chrome"_s, u"Cache Google Chrome"_s, browsing, u"globe"_s,
         {u"~/Library/Caches/Google/Chrome"_s,
          u"~/Library/Application Support/Google/Chrome/Default/Service Worker/CacheStorage"_s},
         {u"Google Chrome"_s}, false, u"Google Chrome"_s},
        {u"zoom"_s, u"Cache Zoom"_s, tr(u"Dibuat ulang saat Zoom dipakai"_s, u"Rebuilt when Zoom is used"_s),
         u"video"_s, {u"~/Library/Caches/us.zoom.xos"_s}, {u"zoom.us"_s}, false, u"zoom.us"_s},
        {u"zcode"_s, tr(u"Unduhan update zcode"_s, u"zcode update downloads"_s),
         tr(u"Diunduh ulang saat update berikutnya"_s, u"Downloaded again at the next update"_s),
         u"arrow.down.circle"_s, {u"~/Library/Caches/@zcodedesktop-updater"_s}},
        {u"brew"_s, u"Cache Homebrew"_s, tr(u"Unduhan paket lama"_s, u"Old package downloads"_s), u"mug"_s,
         {u"~/Library/Caches/Homebrew"_s}},
        {u"npm"_s, u"Cache npm"_s, tr(u"Unduhan paket Node.js"_s, u"Node.js package downloads"_s), u"cube"_s,
         {u"~/.npm/_cacache"_s}},
        {u"pip"_s, tr(u"Cache pip dan uv"_s, u"pip and uv cache"_s),
         tr(u"Unduhan paket Python"_s, u"Python package downloads"_s), u"cube"_s,
         {u"~/Library/Caches/pip"_s, u"~/.cache/uv"_s}},
        {u"build"_s, tr(u"Cache build Go dan node-gyp"_s, u"Go and node-gyp build cache"_s),
         tr(u"Hasil kompilasi sementara"_s, u"Temporary build output"_s), u"hammer"_s,
         {u"~/Library/Caches/go-build"_s, u"~/Library/Caches/node-gyp"_s}},
        {u"clang"_s, tr(u"Cache compiler Clang dan Swift"_s, u"Clang and Swift compiler cache"_s),
         tr(u"Dibuat ulang saat kompilasi berikutnya"_s, u"Rebuilt at the next compile"_s), u"hammer"_s,
         {userCacheDir() + u"clang/ModuleCache"_s}},
    };
}

} // namespace kavo
