// SPDX-License-Identifier: GPL-3.0-or-later
// The known large data stores that are no caches, each with the one safe way to get its
// space back, and the background runner every such action reports through.
#include "model/Model.h"

#include "care/DownloadStores.h"
#include "core/SystemWords.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/Places.h"
#include "engine/Removal.h"
#include "engine/platform/Platform.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// What deleting a store came to, in the words of the result line.
QString deletionMessage(const Engine::RemovalReport &report)
{
    // Failures are put before skips, so the first reason shown is that of a failure if there is
    // one. This is tested before report.stopped, so a run that was stopped and also failed shows
    // the failure.
    const QList<Engine::EntryReport> undone = report.with(Engine::Outcome::failed) + report.with(Engine::Outcome::skipped);
    if (!undone.isEmpty())
        return kavo::tr(u"Gagal: %1"_s.arg(undone.first().reason), u"Failed: %1"_s.arg(undone.first().reason));
    if (report.stopped)
        return kavo::tr(u"Dihentikan."_s, u"Stopped."_s);
    const QString freed = fmt(report.freed());
    return kavo::tr(u"%1 dibebaskan."_s.arg(freed), u"%1 freed."_s.arg(freed));
}

// The one item here whose button removes nothing: it opens the application, so it needs no Model.
AdvItem whatsappItem(qint64 size)
{
    return {u"whatsapp"_s, u"message"_s, u"WA"_s, u"Media WhatsApp"_s, size,
            kavo::tr(u"Rapikan lewat Settings, Storage di WhatsApp. Jangan hapus filenya langsung."_s,
                     u"Tidy up in WhatsApp under Settings, Storage. Never delete its files directly."_s),
            kavo::tr(u"Dirapikan lewat aplikasinya"_s, u"Tidied up in the app itself"_s),
            kavo::tr(u"Buka aplikasi"_s, u"Open app"_s), true, true, [] {
                // Its media lives in the app's own database: only WhatsApp may remove it.
                Platform &platform = Platform::current();
                platform.open(QUrl::fromLocalFile(platform.systemPath(u"/Applications/WhatsApp.app"_s)));
            }};
}

// A click goes through removeFolder, which wants Claude closed, then asks, then deletes. The path
// is looked up at the click, not when the list is built.
AdvItem claudeItem(qint64 size, Model *model)
{
    return {u"claudevm"_s, u"cpu"_s, u"VM"_s, u"VM Claude Desktop"_s, size,
            kavo::tr(u"Diunduh ulang kalau fitur agent dipakai lagi. Claude harus tertutup."_s,
                     u"Downloaded again if the agent feature is used. Claude must be closed."_s),
            kavo::tr(u"Diunduh ulang saat dipakai"_s, u"Downloaded again when needed"_s),
            kavo::tr(u"Hapus"_s, u"Delete"_s), true, false, [model] {
                model->removeFolder(u"claudevm"_s, Engine::storePath(u"claudevm"_s),
                                    {u"Claude"_s},
                                    kavo::tr(u"Hapus VM Claude Desktop?"_s, u"Delete the Claude Desktop VM?"_s),
                                    kavo::tr(u"Claude Desktop akan mengunduhnya ulang kalau fitur agent dipakai "
                                             "lagi. Penghapusan ini permanen."_s,
                                             u"Claude Desktop downloads it again if the agent feature is used. "
                                             "This deletion is permanent."_s));
            }};
}

AdvItem mauItem(const QStringList &msApps, Model *model)
{
    // Removing it while a Microsoft application remains would leave that application
    // without updates, so the button stays disabled until the last one is gone.
    const bool inUse = !msApps.isEmpty();
    // Two remaining applications read as "Still used by OneDrive, Microsoft Teams."
    const QString apps = msApps.join(u", "_s);
    // There is no size to show, so the item is listed by presence alone. The !inUse flag enables
    // the button, and Model::removeMAU relies on it because it does not look at the remaining
    // applications itself.
    return {u"mau"_s, u"arrow.triangle.2.circlepath"_s, u"MS"_s, u"Microsoft AutoUpdate"_s, std::nullopt,
            inUse ? kavo::tr(u"Masih dipakai %1."_s.arg(apps), u"Still used by %1."_s.arg(apps))
                  : kavo::tr(u"Tidak ada aplikasi Microsoft lagi. Updater ini aman dihapus."_s,
                             u"No Microsoft apps left. This updater is safe to remove."_s),
            inUse ? kavo::tr(u"Masih dipakai aplikasi Microsoft"_s, u"Still used by Microsoft apps"_s)
                  : kavo::tr(u"Tak ada aplikasi Microsoft"_s, u"No Microsoft apps left"_s),
            kavo::tr(u"Hapus"_s, u"Delete"_s), !inUse, false, [model] { model->removeMAU(); }};
}

// Unlike the stores, these copies go to the Trash and can be restored. cleanAutoRecovery sees to
// the open Office applications and the question before anything moves.
AdvItem autoRecoveryItem(qint64 size, Model *model)
{
    return {u"autorecover"_s, u"doc.badge.clock"_s, u"AR"_s, u"AutoRecovery Office"_s, size,
            kavo::tr(u"Salinan darurat Word, Excel, PowerPoint yang tertinggal."_s,
                     u"Leftover emergency copies from Word, Excel and PowerPoint."_s),
            kavo::tr(u"Salinan darurat tertinggal"_s, u"Leftover emergency copies"_s),
            kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), true, false, [model] { model->cleanAutoRecovery(); }};
}

AdvItem storeItem(const DownloadStore &store, qint64 size, Model *model)
{
    // The store is captured by value: the list it comes from is a temporary in advItems and is
    // gone by the time the button is pressed.
    return {store.id, store.symbol, store.initials, store.title, size, store.note, store.subtitle,
            kavo::tr(u"Hapus"_s, u"Delete"_s), true, false, [model, store] {
                model->removeFolder(store.id, Engine::storePath(store.id), store.blockers, store.question,
                                    store.message, store.readOnly);
            }};
}

// Listed even when empty or unmeasured: emptying it is always a way to get space back.
AdvItem trashItem(qint64 measured, Model *model)
{
    // A negative figure means unmeasured and becomes no size, while 0 is kept as a real
    // measurement of an empty Trash. So -1 gives no size and 0 gives a size of 0.
    const std::optional<qint64> size = measured >= 0 ? std::optional(measured) : std::nullopt;
    return {u"trash"_s, u"trash"_s, u"TR"_s, u"Trash"_s, size,
            kavo::tr(u"File di Trash baru membebaskan ruang setelah dikosongkan."_s,
                     u"Files in the Trash only free space once it is emptied."_s),
            systemWord(SystemWord::trashEmptiedBy),
            kavo::tr(u"Kosongkan"_s, u"Empty"_s), true, false, [model] { model->emptyTrash(); }};
}

} // namespace

QList<AdvItem> Model::advItems() const
{
    // The buttons run operations of this Model, which outlives every list it hands out.
    Model *self = const_cast<Model *>(this);
    // The order of the appends is the order of the list. A store missing from m_adv reads as 0, so
    // the size > 0 tests hide unmeasured and empty stores alike.
    QList<AdvItem> items;
    if (const qint64 size = m_adv.value(u"whatsapp"_s); size > 0)
        items.append(whatsappItem(size));
    if (const qint64 size = m_adv.value(u"claudevm"_s); size > 0)
        items.append(claudeItem(size, self));
    if (m_mauInstalled)
        items.append(mauItem(m_msApps, self));
    if (const qint64 size = m_adv.value(u"autorecover"_s); size > 0)
        items.append(autoRecoveryItem(size, self));
    for (const DownloadStore &store : downloadStores()) {
        if (const qint64 size = m_adv.value(store.id); size > 0)
            items.append(storeItem(store, size, self));
    }
    // Not measured yet shows like a failed measurement: without a size.
    items.append(trashItem(m_trashBytes.value_or(-1), self));
    return items;
}

QList<AdvItem> Model::appDataItems() const
{
    // The same list without the Trash, filtered by id so that the two lists cannot drift apart.
    QList<AdvItem> items = advItems();
    items.removeIf([](const AdvItem &item) { return item.id == u"trash"_s; });
    return items;
}

// The work runs on a background thread and returns the text for the result line, so it must not
// change the model itself. In demonstration mode it is not called at all.
void Model::runAdvanced(const QString &id, std::function<QString()> work)
{
    if (demo()) {
        simulateAdvanced(id);
        return;
    }
    setBusy(true);
    inBackground([this, id, work = std::move(work)] {
        const QString message = work();
        Engine::log(u"lanjutan: "_s + id + u": "_s + message);
        // The message is captured by value because the worker's local is gone when this runs.
        // Setting the result, ending busy and refreshing all change the model and so belong on the
        // interface thread.
        onInterfaceThread([this, message] {
            setResult(message);
            setBusy(false);
            refreshAfterRemoval();
        });
    });
}

void Model::removeFolder(const QString &id, const QString &path, const QStringList &blockers, const QString &title,
                         const QString &message, ReadOnlyFolders readOnly)
{
    // The order matters: first the blocking applications, then the question, and deletion only
    // from the confirmed answer. The lambdas copy their arguments because they can run after this
    // call has returned.
    whenNoneOpen(blockers, [this, id, path, title, message, readOnly] {
        ask(title, message, [this, id, path, readOnly] { deleteStore(id, path, readOnly); });
    });
}

void Model::deleteStore(const QString &id, const QString &path, ReadOnlyFolders readOnly)
{
    // Checked here as well, since this path does not pass through runAdvanced.
    if (demo()) {
        simulateAdvanced(id);
        return;
    }
    setBusy(true);
    // Deleted outright rather than moved, because files in the Trash would go on taking up the
    // space the user wants back. The whole folder is a single entry.
    Engine::RemovalTarget target{id, Engine::RemovalWay::deleteForever, {{Engine::url(path), -1}}, u"lanjutan"_s, false};
    // Carries the store's own choice into the removal; the Go module cache needs its read-only
    // folders made writable before they can be emptied.
    target.readOnly = readOnly;
    removeInBackground([target] { return PlannedRemoval{{{target}, {}}, {}, {}, {}}; },
                       [this, id](const PlannedRemoval &, const Engine::RemovalReport &report) {
                           // One text serves both the log and the result line, so the two agree.
                           const QString message = deletionMessage(report);
                           logRemoval(u"lanjutan: "_s + id + u": "_s + message);
                           setResult(message);
                           setBusy(false);
                           refreshAfterRemoval();
                       });
}

} // namespace kavo
