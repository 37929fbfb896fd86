// SPDX-License-Identifier: GPL-3.0-or-later
// The largest items of Downloads: chosen for the next clean, or moved to the Trash one by one.
#include "items/Items.h"
#include "items/Listing.h"
#include "model/Model.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kavo {

// Lists the largest entries of Downloads and moves a single one to the Trash after a question. The
// chosen items are not stored as such: they are worked out from the loaded list and the set of
// ticked urls. A single move runs from the question through a background removal to
// finishTrashDownload, which turns the report into the result text. In demo mode a made-up report
// takes the same last step, so both ways end in the same message.
QList<FileItem> Engine::downloadsTop(int count)
{
    const QString folder = Platform::current().downloadsDir();
    if (folder.isEmpty())
        return {};
    return largestEntries({folder}, count, [](const QString &name) { return !name.startsWith(u'.'); });
}

// Follows the order of m_downloads; a ticked url that is no longer in that list is passed over.
QList<FileItem> Model::largeChosenItems() const
{
    QList<FileItem> chosen;
    for (const FileItem &item : m_downloads) {
        if (m_largeChosen.contains(item.url))
            chosen.append(item);
    }
    return chosen;
}

void Model::trashDownload(FileItem item)
{
    const QString file = displayPath(QFileInfo(item.url).fileName());
    const QString size = fmt(item.size);
    // The callback writes to this local by reference, so it has to run before ask returns. Any
    // answer that does not run it leaves false, and nothing is moved.
    bool confirmed = false;
    ask(kavo::tr(u"Pindahkan ke Trash?"_s, u"Move to the Trash?"_s),
        kavo::tr(u"%1 (%2). Masih bisa dikembalikan dari Trash."_s.arg(file, size),
                 u"%1 (%2). It can still be restored from the Trash."_s.arg(file, size)),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [&confirmed] { confirmed = true; });
    if (!confirmed)
        return;

    if (demo()) { // only pretends: its sample files stay where they are
        // One target with one entry marked done, carrying the item's size, so that
        // finishTrashDownload can read it like a real report.
        const Engine::RemovalReport pretended{{{u"downloads"_s, Engine::RemovalWay::moveToTrash,
                                                 {{item.url, Engine::Outcome::done, {}, 0, item.size}}}},
                                               false};
        applyReport(pretended);
        finishTrashDownload(item, pretended);
        return;
    }
    // Stays set until the completion callback below clears it, whether or not the move succeeded.
    setBusy(true);
    removeInBackground(
        [item] {
            const Engine::RemovalTarget target{u"downloads"_s, Engine::RemovalWay::moveToTrash, {{item.url, item.size}},
                                               u"lanjutan"_s, true};
            return PlannedRemoval{{{target}, {}}, {}, {}, {}};
        },
        [this, item](const PlannedRemoval &, const Engine::RemovalReport &report) {
            setBusy(false);
            finishTrashDownload(item, report);
        });
}

void Model::finishTrashDownload(const FileItem &item, const Engine::RemovalReport &report)
{
    // Just one entry is ever planned here, so the first failure is the whole story.
    if (const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed); !failed.isEmpty()) {
        const QString &reason = failed.first().reason;
        setResult(kavo::tr(u"Gagal: %1"_s.arg(reason), u"Failed: %1"_s.arg(reason)));
        return;
    }
    const QString file = displayPath(QFileInfo(item.url).fileName());
    setResult(kavo::tr(u"%1 dipindah ke Trash. Kosongkan Trash supaya ruangnya kembali."_s.arg(file),
                       u"%1 moved to the Trash. Empty the Trash to get the space back."_s.arg(file)));
}

} // namespace kavo
