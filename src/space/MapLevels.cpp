// SPDX-License-Identifier: GPL-3.0-or-later
// The space map's way down: which folder is open, its crumbs, and reading a level on a worker.
#include "model/Model.h"

#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Files.h"
#include "space/ProgressRelay.h"

using namespace Qt::StringLiterals;

namespace kavo {

using Engine::within;

namespace {

// Moves the space map between its first level and the folders below, and keeps an old read from
// replacing a newer one. openMapFolder() picks the anchor, raises m_levelRequest, stops the
// previous read and starts the next on a worker. finishMapLevel(), back on the interface thread,
// keeps the measured sizes but shows the level only if its number is still the latest;
// openMapHome() raises the number too. m_kept carries sizes from one read to the next, until a new
// scan replaces them.
QString parentOf(const QString &folder)
{
    // /srv/data gives /srv; /srv, or a name without a slash, gives the root.
    const qsizetype slash = folder.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : folder.left(slash);
}

} // namespace

void Model::setMapLevel(const MapLevel &value) { assign(m_mapLevel, value, &Model::mapLevelChanged); }
void Model::setMeasuringLevel(bool value) { assign(m_measuringLevel, value, &Model::measuringLevelChanged); }
void Model::setLargestFiles(const QList<MapEntry> &value) { assign(m_largestFiles, value, &Model::largestFilesChanged); }
void Model::setMapView(MapView value) { assign(m_mapView, value, &Model::mapViewChanged); }

QList<Model::MapCrumb> Model::mapCrumbs() const
{
    // The empty folder stands for the first level: openMapFolder() takes it as a call for
    // openMapHome().
    QList<MapCrumb> crumbs{{QString(), kavo::tr(u"Home"_s, u"Home"_s)}};
    const QString &folder = m_mapLevel.folder;
    if (folder.isEmpty() || !within(folder, m_mapAnchor))
        return crumbs;
    const QString home = Engine::url(u"~"_s);
    // The anchor is the home folder or a data area elsewhere, which shows as one crumb.
    if (m_mapAnchor != home)
        crumbs.append({m_mapAnchor, displayPath(m_mapAnchor)});
    QString path = m_mapAnchor;
    // With home /h as the anchor, /h/a/b adds a (/h/a) and b (/h/a/b). With anchor /srv, /srv/x
    // adds /srv and then x.
    for (const QString &name : folder.mid(m_mapAnchor.size()).split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + name;
        crumbs.append({path, displayPath(name)});
    }
    return crumbs;
}

qint64 Model::mapLevelTotal() const
{
    if (m_mapView == MapView::folders && !m_mapLevel.folder.isEmpty()) {
        qint64 total = 0;
        for (const MapEntry &entry : m_mapLevel.entries)
            total += entry.size;
        return total;
    }
    // At the first level, and in any view but folders, the total is the kept size of home, or 0
    // while no tree holds it.
    const auto home = m_kept.find(Engine::url(u"~"_s));
    return home ? home->tree->bytes(home->node) : 0;
}

QList<MapEntry> Model::keptEntriesIn(const QString &folder, int limit) const
{
    return Engine::keptEntriesIn(folder, m_kept, limit);
}

void Model::openMapHome()
{
    ++m_levelRequest;
    m_levelStop->store(true);
    setMeasuringLevel(false);
    setMapLevel({});
}

void Model::openMapParent()
{
    const QList<MapCrumb> crumbs = mapCrumbs();
    // One crumb means the first level is already the place. With two, the crumb before the last
    // has an empty folder, which also leads home.
    if (crumbs.size() < 2)
        openMapHome();
    else
        openMapFolder(crumbs.at(crumbs.size() - 2).folder);
}

void Model::openMapFolder(const QString &folder)
{
    if (folder.isEmpty()) {
        openMapHome();
        return;
    }
    // Demonstration folders do not exist; the way down needs a real scan.
    if (demo())
        return;
    const QString home = Engine::url(u"~"_s);
    // The anchor stays while it holds the folder. Outside home the parent is taken, /srv for
    // /srv/data, because openLevel() follows links in the anchor but not below it: the folder
    // itself is then still opened without following one.
    if (!within(folder, m_mapAnchor) || m_mapAnchor.isEmpty())
        m_mapAnchor = within(folder, home) ? home : parentOf(folder);

    const quint64 request = ++m_levelRequest;
    // The old flag is raised before a fresh one takes its place; reusing one flag would stop the
    // new read as well.
    m_levelStop->store(true);
    m_levelStop = makeStopFlag();
    const bool walks = !m_kept.keepsLevel(folder);
    // The card shares its figures with the space scan, whose own come first.
    if (walks && !m_scanningSpace) {
        setSpaceProgress(0);
        setSpaceCurrent(QString());
    }
    setMeasuringLevel(walks);
    auto relay = std::make_shared<ProgressRelay>();
    // The worker reads its own copy of the kept sizes, since m_kept may change on the interface
    // thread meanwhile.
    inBackground([this, folder, request, relay, kept = m_kept, flag = m_levelStop, anchor = m_mapAnchor] {
        const StopScope scope(flag);
        const auto report = [this, relay, request](double fraction, const QString &name) {
            if (!relay->store(fraction, name))
                return;
            onInterfaceThread([this, relay, request] {
                const ProgressRelay::Report report = relay->take();
                if (request != m_levelRequest)
                    return;
                // A level counted as kept can still hold a folder no tree knows, such as a new
                // one; the first report of its walk turns the measuring state on after all.
                setMeasuringLevel(true);
                if (m_scanningSpace)
                    return;
                setSpaceProgress(report.fraction);
                setSpaceCurrent(report.name);
            });
        };
        Engine::MapLevelRead read = Engine::readMapLevel(folder, kept, report, anchor);
        auto shared = std::make_shared<Engine::MapLevelRead>(std::move(read));
        onInterfaceThread([this, request, shared] { finishMapLevel(request, std::move(*shared)); });
    }, Pool::measuring);
}

void Model::finishMapLevel(quint64 request, Engine::MapLevelRead read)
{
    // A walk cut short has partial sizes: neither kept nor shown.
    if (!read.complete) {
        // Only the latest read may end the measuring state; an older one would end it for the read
        // that replaced it.
        if (request == m_levelRequest)
            setMeasuringLevel(false);
        return;
    }
    // Kept before the request is checked: a complete read the user has moved on from still spares
    // a later walk.
    for (KeptTree &tree : read.measured)
        m_kept.keep(std::move(tree), false);
    if (read.opened)
        m_kept.keepLevel(read.level.folder);
    if (request != m_levelRequest)
        return;
    setMeasuringLevel(false);
    // Gone since it was listed (or since the scan before): back to the first level.
    if (!read.opened)
        openMapHome();
    else
        setMapLevel(read.level);
}

void Model::reopenMapLevelAfter(const QSet<QString> &removed)
{
    const QString folder = m_mapLevel.folder;
    if (folder.isEmpty() || removed.isEmpty())
        return;
    // Asks whether the open folder lies in a removed one. With /h/a/b open, removing /h/a leads
    // home, while removing /h/a/b/c only reads the level again.
    const bool openOneWent = std::any_of(removed.begin(), removed.end(), [&](const QString &path) { return within(folder, path); });
    if (openOneWent)
        openMapHome();
    else
        openMapFolder(folder);
}

void Model::replaceKeptSizes(std::vector<KeptTree> trees)
{
    m_kept.clear();
    for (KeptTree &tree : trees)
        m_kept.keep(std::move(tree), true);
    // The open level's sizes came from the trees just dropped, so it is read again with the new
    // ones.
    if (!m_mapLevel.folder.isEmpty())
        openMapFolder(m_mapLevel.folder);
}

} // namespace kavo
