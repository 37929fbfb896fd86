// SPDX-License-Identifier: GPL-3.0-or-later
// What a person can do with an item of the space map: open it, show it, move it to the Trash.
#include "model/Model.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Files.h"
#include "space/MapItemRules.h"

#include <QDir>
#include <algorithm>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

MapEntryKind kindNow(const QString &path)
{
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return MapEntryKind::other;
    if (S_ISREG(st.st_mode))
        return MapEntryKind::file;
    if (S_ISLNK(st.st_mode))
        return MapEntryKind::link;
    // A folder of the first level that the scan did not keep measured nothing: another file
    // system, or one it could not read. Either way nothing to move from the map.
    return S_ISDIR(st.st_mode) ? MapEntryKind::unreadable : MapEntryKind::other;
}

} // namespace

QString Model::readablePath(const QString &path) const
{
    return displayPathFromHome(path, Engine::url(u"~"_s));
}

MapEntry Model::mapEntryOf(const SpaceItem &item) const
{
    const MapEntryKind kind = m_kept.find(item.url) ? MapEntryKind::folder : kindNow(item.url);
    return {item.url, item.size, kind};
}

Model::MapItemActions Model::mapItemActions(const MapEntry &entry) const
{
    MapItemActions actions;
    actions.opens = entry.kind == MapEntryKind::folder || entry.kind == MapEntryKind::file
        || entry.kind == MapEntryKind::mountPoint;
    if (demo())
        return actions;
    const QString path = QDir::cleanPath(entry.path);
    if (std::any_of(m_leftovers.begin(), m_leftovers.end(), [&path](const SpaceItem &item) { return item.url == path; }))
        actions.cleanedOn = Pane::leftovers;
    else if (m_cacheFolders.contains(path))
        actions.cleanedOn = Pane::cache;
    else
        actions.trash = Engine::trashRefusal(entry, m_mapGround) == Engine::TrashRefusal::none;
    return actions;
}

void Model::openMapItem(const QString &path)
{
    Platform::current().openFile(path);
}

void Model::revealMapItem(const QString &path)
{
    Platform::current().reveal({path});
}

void Model::trashMapItem(const MapEntry &entry)
{
    if (!mapItemActions(entry).trash)
        return;
    const QString shown = readablePath(entry.path);
    const QString size = fmt(entry.size);
    ask(kavo::tr(u"Pindahkan ke Trash?"_s, u"Move to the Trash?"_s),
        kavo::tr(u"%1\n%2 di disk. Masih bisa dikembalikan dari Trash."_s.arg(shown, size),
                 u"%1\n%2 on disk. It can still be restored from the Trash."_s.arg(shown, size)),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [this, entry] {
            setBusy(true);
            removeInBackground(
                [entry] {
                    const Engine::RemovalTarget target{u"map"_s, Engine::RemovalWay::moveToTrash,
                                                       {{entry.path, entry.size}}, u"peta ruang"_s, true};
                    return PlannedRemoval{{{target}, {}}, {}, {}, {}};
                },
                [this, entry](const PlannedRemoval &, const Engine::RemovalReport &report) {
                    setBusy(false);
                    finishTrashMapItem(entry, report);
                });
        });
}

// The report was applied already (applyReport): the item left the lists and the open level
// is being read again. What is left to say is how it went.
void Model::finishTrashMapItem(const MapEntry &entry, const Engine::RemovalReport &report)
{
    const QList<Engine::EntryReport> done = report.with(Engine::Outcome::done);
    if (done.isEmpty()) {
        const QList<Engine::EntryReport> others = report.target(u"map"_s).entries;
        const QString reason = others.isEmpty() ? QString() : others.first().reason;
        setResult(kavo::tr(u"Gagal: %1"_s.arg(reason), u"Failed: %1"_s.arg(reason)));
        return;
    }
    const QString name = displayPath(entry.name());
    setResult(kavo::tr(u"%1 dipindah ke Trash. Kosongkan Trash supaya ruangnya kembali."_s.arg(name),
                       u"%1 moved to the Trash. Empty the Trash to get the space back."_s.arg(name)));
}

} // namespace kavo
