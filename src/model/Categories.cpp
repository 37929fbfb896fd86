// SPDX-License-Identifier: GPL-3.0-or-later
// The five categories of findings on the Home screen, built afresh on every read.
#include "model/Model.h"

#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// What the App data category holds on this computer: its first two items by name.
QString appDataSummary(const QList<AdvItem> &items)
{
    if (items.isEmpty())
        return kavo::tr(u"Data besar milik aplikasi"_s, u"Large data kept by apps"_s);
    QStringList names;
    // mid() stops at the end of the list, so a single item gives a single name.
    for (const AdvItem &item : items.mid(0, 2))
        names.append(item.title);
    const QString shown = names.join(u", "_s);
    // With one or two items every name is already shown; only a third brings in the "and more"
    // wording.
    if (items.size() <= 2)
        return shown;
    return kavo::tr(u"%1, dan lainnya"_s, u"%1 and more"_s).arg(shown);
}

} // namespace

QList<Category> Model::categories() const
{
    const QList<FileItem> chosen = largeChosenItems();
    qint64 chosenBytes = 0;
    for (const FileItem &item : chosen)
        chosenBytes += item.size;
    const QList<AdvItem> appData = appDataItems();
    qint64 appDataBytes = 0;
    // An item without a size counts as 0, so the sum covers only what has been measured.
    for (const AdvItem &item : appData)
        appDataBytes += item.size.value_or(0);
    const qint64 trash = trashSize();
    const int n = int(chosen.size());
    qint64 leftoverBytes = 0;
    // Only the chosen leftovers are summed, while the count given below covers every leftover in
    // m_leftovers.
    for (const SpaceItem &item : leftoverChosen())
        leftoverBytes += item.size;

    // For leftovers and large files the size follows the user's choice but the count covers the
    // whole list: with 2 of 6 downloads chosen, the size is that of the 2 and the count is 6.
    // Large files can be checked only once something is chosen, and app data cannot be checked at
    // all, which keeps it out of selectedTotal().
    return {
        {Pane::cache, u"Cache"_s, u"sparkles"_s, Risk::safe, quickTotal(), int(visibleQuick().size()), true,
         kavo::tr(u"Dibuat ulang sendiri oleh aplikasinya"_s, u"Rebuilt by their apps on their own"_s)},
        {Pane::leftovers, kavo::tr(u"Sisa aplikasi"_s, u"App leftovers"_s), u"shippingbox"_s, Risk::review,
         leftoverBytes, int(m_leftovers.size()), true,
         kavo::tr(u"Data aplikasi yang sudah Anda hapus"_s, u"Data from apps you removed"_s)},
        {Pane::large, kavo::tr(u"File besar"_s, u"Large files"_s), u"doc.on.doc"_s, Risk::review, chosenBytes,
         int(m_downloads.size()), !m_largeChosen.isEmpty(),
         n > 0 ? kavo::tr(u"%1 dipilih dari Downloads"_s.arg(n), u"%1 picked from Downloads"_s.arg(n))
               : kavo::tr(u"Pilih sendiri dari Downloads"_s, u"Pick your own from Downloads"_s)},
        {Pane::trash, u"Trash"_s, u"trash"_s, Risk::safe, trash > 0 ? trash : 0, 0, true,
         kavo::tr(u"Dikosongkan permanen di akhir"_s, u"Emptied permanently at the end"_s)},
        {Pane::appdata, kavo::tr(u"Data aplikasi"_s, u"App data"_s), u"externaldrive"_s, Risk::inApp, appDataBytes,
         int(appData.size()), false, appDataSummary(appData)},
    };
}

} // namespace kavo
