// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CacheCatalogue.h"

#include "core/Text.h"
#include "engine/platform/Platform.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The eleven targets every platform knows, without their places: those come from the
// platform's table, which also says which of them exist there at all.
QList<CacheTarget> catalogue()
{
    // The entries below are filled by position. The two empty lists after the icon are the places
    // and blockers, which `quickTargets` sets. The `true` in the first entry makes `Engine::urls`
    // list old releases instead of matching places.
    const QString browsing = tr(u"Dibuat ulang saat browsing"_s, u"Rebuilt while you browse"_s);
    return {
        {u"codex"_s, tr(u"Versi lama Codex"_s, u"Old Codex versions"_s),
         tr(u"Versi aktif dan dua terbaru disimpan"_s, u"The active and two newest are kept"_s), u"shippingbox"_s,
         {}, {}, true, u"Codex"_s},
        {u"arc"_s, u"Cache Arc"_s, browsing, u"globe"_s, {}, {}, false, u"Arc"_s},
        {u"comet"_s, u"Cache Comet"_s, browsing, u"globe"_s, {}, {}, false, u"Comet"_s},
        {u"chrome"_s, u"Cache Google Chrome"_s, browsing, u"globe"_s, {}, {}, false, u"Google Chrome"_s},
        {u"zoom"_s, u"Cache Zoom"_s, tr(u"Dibuat ulang saat Zoom dipakai"_s, u"Rebuilt when Zoom is used"_s),
         u"video"_s, {}, {}, false, u"zoom.us"_s},
        {u"zcode"_s, tr(u"Unduhan update zcode"_s, u"zcode update downloads"_s),
         tr(u"Diunduh ulang saat update berikutnya"_s, u"Downloaded again at the next update"_s),
         u"arrow.down.circle"_s, {}},
        {u"brew"_s, u"Cache Homebrew"_s, tr(u"Unduhan paket lama"_s, u"Old package downloads"_s), u"mug"_s, {}},
        {u"npm"_s, u"Cache npm"_s, tr(u"Unduhan paket Node.js"_s, u"Node.js package downloads"_s), u"cube"_s, {}},
        {u"pip"_s, tr(u"Cache pip dan uv"_s, u"pip and uv cache"_s),
         tr(u"Unduhan paket Python"_s, u"Python package downloads"_s), u"cube"_s, {}},
        {u"build"_s, tr(u"Cache build Go dan node-gyp"_s, u"Go and node-gyp build cache"_s),
         tr(u"Hasil kompilasi sementara"_s, u"Temporary build output"_s), u"hammer"_s, {}},
        {u"clang"_s, tr(u"Cache modul Clang"_s, u"Clang module cache"_s),
         tr(u"Dibuat ulang saat kompilasi berikutnya"_s, u"Rebuilt at the next compile"_s), u"hammer"_s, {}},
    };
}

CacheTarget fromTable(const PlatformCache &cache)
{
    // Also filled by position, so the order must follow the fields of `CacheTarget`. `false` keeps
    // these caches on the ordinary path of matching places. `perApplication` and `skipped` must be
    // carried over, because `planClean` uses them to spare the folders of open applications while
    // cleaning the rest.
    return {cache.id,      tr(cache.nameIndonesian, cache.nameEnglish),
            tr(cache.noteIndonesian, cache.noteEnglish),
            cache.icon,    cache.places,
            cache.blockers, false,
            std::nullopt,  cache.perApplication,
            cache.skipped};
}

} // namespace

QString userCacheDir()
{
    return Platform::current().userCacheDir();
}

QList<CacheTarget> quickTargets()
{
    const PlaceTable table = Platform::current().placeTable();
    QList<CacheTarget> targets = catalogue();
    for (CacheTarget &target : targets) {
        // `value` gives an empty `TargetPlaces` for an id the table lacks, so the target stays in
        // the list with no paths and no blockers. For "codex" the paths make no difference, since
        // its releases are looked up in a folder of their own, but its blockers still count.
        const TargetPlaces places = table.targets.value(target.id);
        target.paths = places.places;
        target.blockers = places.blockers;
    }
    // Appended after the loop above, which would otherwise look up these ids in `table.targets`
    // and overwrite the places and blockers they bring along. Ids should differ from the built-in
    // ones, because skips and statuses are stored by id.
    for (const PlatformCache &cache : table.caches)
        targets.append(fromTable(cache));
    return targets;
}

} // namespace kavo
