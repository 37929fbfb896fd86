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

QList<FileItem> Engine::downloadsTop(int count)
{
    const QString folder = Platform::current().downloadsDir();
    if (folder.isEmpty())
        return {};
    return largestEntries({folder}, count, [](const QString &name) { return !name.startsWith(u'.'); });
}

QList<FileItem> Model::largeChosenItems() const
{
    QList<FileItem> chosen;
    for (const FileItem &item : m_downloads) {
        if (m_largeChosen.contains(item.url))
            chosen.append(item);
    }
    return chosen;
}

void Model::trashDownload(const FileItem &item)
{
    const QString file = displayPath(QFileInfo(item.url).fileName());
    const QString size = fmt(item.size);
    bool confirmed = false;
    ask(kavo::tr(u"Pindahkan ke Trash?"_s, u"Move to the Trash?"_s),
        kavo::tr(u"%1 (%2). Masih bisa dikembalikan dari Trash."_s.arg(file, size),
                 u"%1 (%2). It can still be restored from the Trash."_s.arg(file, size)),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [&confirmed] { confirmed = true; });
    if (!confirmed)
        return;

    // Demonstration mode only pretends: its sample files stay where they are.
    const Status moved = demo() ? Status::success() : Platform::current().moveToTrash(item.url);
    if (!moved.ok) {
        setResult(kavo::tr(u"Gagal: %1"_s.arg(moved.error), u"Failed: %1"_s.arg(moved.error)));
        return;
    }
    logRemoval(u"lanjutan: trash "_s + item.url);
    QList<FileItem> downloads = m_downloads;
    downloads.removeIf([&item](const FileItem &download) { return download.id == item.id; });
    setDownloads(downloads);
    setResult(kavo::tr(u"%1 dipindah ke Trash. Kosongkan Trash supaya ruangnya kembali."_s.arg(file),
                       u"%1 moved to the Trash. Empty the Trash to get the space back."_s.arg(file)));
}

} // namespace kavo
