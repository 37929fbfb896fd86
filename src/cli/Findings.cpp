// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Findings.h"

#include "cli/Terminal.h"
#include "cache/Blockers.h"
#include "cache/CacheCatalogue.h"
#include "core/Clock.h"
#include "core/Escaped.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "model/Model.h"
#include "space/SpaceScan.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Copies the Model's results into one Findings value and words what the commands say about them.
// collectFindings reads figures the Model already holds and starts no scan, so the scan must have
// ended before the call. It adds the folders and the blocker of each cache, and the last use of
// each leftover. Caches and app data are sorted here, equal sizes keeping their order; the other
// lists stay in the Model's order.
template <typename T, typename Size>
void largestFirst(QList<T> &items, Size sizeOf)
{
    std::stable_sort(items.begin(), items.end(), [&](const T &a, const T &b) { return sizeOf(a) > sizeOf(b); });
}

QList<CacheFinding> cacheFindings(const Model &model)
{
    // Read once, so every target is judged against the same set of open applications.
    const OpenApps open = openAppsNow();
    QList<CacheFinding> caches;
    for (const CacheTarget &target : quickTargets())
        caches.append({target, model.sizes().value(target.id), Engine::urls(target), planClean(target, open).skippedFor});
    largestFirst(caches, [](const CacheFinding &finding) { return finding.bytes; });
    return caches;
}

QList<LeftoverFinding> leftoverFindings(const Model &model)
{
    QList<LeftoverFinding> leftovers;
    for (const SpaceItem &item : model.leftovers())
        leftovers.append({item, Engine::lastTouched(item.url)});
    return leftovers;
}

} // namespace

Findings collectFindings(const Model &model)
{
    Findings found;
    found.free = model.free();
    found.capacity = model.total();
    found.caches = cacheFindings(model);
    found.cacheTotal = model.quickTotal();
    found.leftovers = leftoverFindings(model);
    found.map = model.space();
    found.downloads = model.downloads();
    found.trash = model.trashSize();
    found.applications = model.apps();
    found.appData = model.appDataItems();
    // An item without a size sorts as 0 bytes, but its size stays empty in the list.
    largestFirst(found.appData, [](const AdvItem &item) { return item.size.value_or(0); });
    found.restartSuggested = model.suggestRestart();
    found.swapBytes = model.swapBytes();
    found.uptimeSeconds = model.uptime();
    return found;
}

QString leftoverReason(const LeftoverFinding &leftover)
{
    // The scan's own reason, the one the window shows; a leftover made elsewhere has none.
    if (!leftover.item.reasonEnglish.isEmpty())
        return kavo::tr(leftover.item.reasonIndonesian, leftover.item.reasonEnglish);
    // daysTo counts midnights passed, not full 24 hours: from 23:50 to 00:10 the next day is 1.
    const qint64 days = leftover.lastUsed.daysTo(Clock::now());
    return kavo::tr(u"Tidak ada aplikasi terpasang yang memakainya; tidak berubah selama %1 hari"_s,
                    u"No installed app uses it; unchanged for %1 days"_s)
        .arg(days);
}

QString skippedNote(const QString &blocker)
{
    return kavo::tr(u"dilewati, %1 sedang terbuka"_s, u"skipped, %1 is open"_s).arg(blocker);
}

void reportRemovalFailure(const QString &path, const QString &reason)
{
    // One arg() call fills both, so a "%2" inside the path is not taken for a placeholder.
    const QString line = kavo::tr(u"kavo: tidak bisa menghapus %1: %2"_s, u"kavo: could not remove %1: %2"_s)
                             .arg(displayPath(path), reason);
    // Escaping comes first, so that it covers the path and the reason but not the styling and line
    // end added after it.
    Terminal::err(Terminal::styled(escapedControls(line), Terminal::Tone::failure) + u'\n');
}

QString applicationName(const FileItem &app)
{
    // Only the last suffix is cut: "org.example.Tool.desktop" gives "org.example.Tool".
    return QFileInfo(displayPath(app.url)).completeBaseName();
}

} // namespace kavo::cli
