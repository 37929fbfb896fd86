// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the same files in the personal folders: found on demand, the oldest of each
// group kept, the others ticked for the Trash.
#include "model/Model.h"

#include "core/Format.h"
#include "core/Text.h"
#include "engine/Places.h"
#include "engine/platform/Platform.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The personal folders: the whole home but hidden entries (where programs keep their
// settings and data), the data areas and the caches wherever the desktop put them.
Engine::DuplicateSearch personalFolders()
{
    const Platform &platform = Platform::current();
    const PlaceTable table = platform.placeTable();
    QStringList skipped = Engine::placeFolders(table.dataAreas, table);
    skipped.append(platform.userCacheDir().chopped(1));
    skipped.append(platform.trashFilesDir());
    Engine::DuplicateSearch search{{platform.homeDir()}};
    search.skippedFolders = skipped;
    search.skipHidden = true;
    return search;
}

// Every copy but the oldest of each group.
QSet<QString> allButOldest(const QList<DuplicateGroup> &groups)
{
    QSet<QString> ticked;
    for (const DuplicateGroup &group : groups) {
        for (qsizetype i = 1; i < group.copies.size(); ++i)
            ticked.insert(group.copies[i].path);
    }
    return ticked;
}

const DuplicateGroup *groupHolding(const QList<DuplicateGroup> &groups, const QString &path)
{
    for (const DuplicateGroup &group : groups) {
        for (const DuplicateCopy &copy : group.copies) {
            if (copy.path == path)
                return &group;
        }
    }
    return nullptr;
}

} // namespace

void Model::setDuplicates(const QList<DuplicateGroup> &value) { assign(m_duplicates, value, &Model::duplicatesChanged); }
void Model::setDuplicatesLeftOut(int value) { assign(m_duplicatesLeftOut, value, &Model::duplicatesLeftOutChanged); }
void Model::setDuplicatesSearchedAt(const std::optional<QDateTime> &value)
{
    assign(m_duplicatesSearchedAt, value, &Model::duplicatesSearchedAtChanged);
}
void Model::setSearchingDuplicates(bool value)
{
    assign(m_searchingDuplicates, value, &Model::searchingDuplicatesChanged);
}
void Model::setDuplicateProgress(const Engine::DuplicateProgress &value)
{
    assign(m_duplicateProgress, value, &Model::duplicateProgressChanged);
}
void Model::setDuplicateTicked(const QSet<QString> &value)
{
    assign(m_duplicateTicked, value, &Model::duplicateTickedChanged);
}
void Model::setDuplicateRefused(const QString &value)
{
    assign(m_duplicateRefused, value, &Model::duplicateRefusedChanged);
}

QList<DuplicateCopy> Model::duplicateTickedCopies() const
{
    QList<DuplicateCopy> ticked;
    for (const DuplicateGroup &group : m_duplicates) {
        for (const DuplicateCopy &copy : group.copies) {
            if (m_duplicateTicked.contains(copy.path))
                ticked.append(copy);
        }
    }
    return ticked;
}

qint64 Model::duplicateTickedSize() const
{
    qint64 total = 0;
    for (const DuplicateGroup &group : m_duplicates) {
        for (const DuplicateCopy &copy : group.copies)
            total += m_duplicateTicked.contains(copy.path) ? group.size : 0;
    }
    return total;
}

QString Model::homeFolder() const
{
    return Platform::current().homeDir();
}

void Model::trashDuplicates()
{
    const QList<DuplicateCopy> chosen = duplicateTickedCopies();
    if (chosen.isEmpty())
        return;
    const QString count = QString::number(chosen.size());
    const QString size = fmt(duplicateTickedSize());
    bool confirmed = false;
    ask(chosen.size() == 1 ? kavo::tr(u"Pindahkan 1 salinan (%1) ke Trash?"_s.arg(size),
                                      u"Move 1 copy (%1) to the Trash?"_s.arg(size))
                           : kavo::tr(u"Pindahkan %1 salinan (%2) ke Trash?"_s.arg(count, size),
                                      u"Move %1 copies (%2) to the Trash?"_s.arg(count, size)),
        kavo::tr(u"Satu salinan dari setiap file tetap disimpan. Yang dipindah masih bisa dikembalikan dari Trash."_s,
                 u"One copy of each file stays. What moves can still be restored from the Trash."_s),
        kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [&confirmed] { confirmed = true; });
    if (!confirmed)
        return;
    removeDuplicates(chosen);
}

void Model::findDuplicates()
{
    if (m_searchingDuplicates)
        return;
    setSearchingDuplicates(true);
    setDuplicateProgress({});
    m_duplicateStop = makeStopFlag();
    inBackground([this, flag = m_duplicateStop] {
        const StopScope scope(flag); // quitting sets it too (stopWork)
        Engine::DuplicateSearch search = personalFolders();
        search.progress = [this](const Engine::DuplicateProgress &progress) {
            onInterfaceThread([this, progress] { setDuplicateProgress(progress); });
        };
        const Engine::DuplicateResult found = Engine::findDuplicates(search);
        onInterfaceThread([this, found] { finishDuplicates(found); });
    }, Pool::measuring);
}

void Model::stopDuplicateSearch()
{
    m_duplicateStop->store(true);
}

void Model::finishDuplicates(const Engine::DuplicateResult &found)
{
    setSearchingDuplicates(false);
    if (found.stopped)
        return; // what was cut short is no list of copies: the last search's groups stay
    const QList<DuplicateGroup> shown = found.groups.mid(0, maxDuplicateGroups);
    setDuplicateRefused(QString());
    setDuplicates(shown);
    setDuplicatesLeftOut(int(found.groups.size() - shown.size()));
    setDuplicateTicked(allButOldest(shown));
    setDuplicatesSearchedAt(Clock::now());
}

bool Model::tickDuplicate(const QString &path, bool on)
{
    const DuplicateGroup *group = groupHolding(m_duplicates, path);
    if (!group)
        return false;
    QSet<QString> ticked = m_duplicateTicked;
    if (on) {
        qsizetype left = 0;
        for (const DuplicateCopy &copy : group->copies)
            left += ticked.contains(copy.path) || copy.path == path ? 0 : 1;
        if (left == 0) {
            setDuplicateRefused(group->copies.first().path);
            return false;
        }
        ticked.insert(path);
    } else {
        ticked.remove(path);
    }
    setDuplicateRefused(QString());
    setDuplicateTicked(ticked);
    return true;
}

// Moving the copies waits for the one removal pipeline.
void Model::removeDuplicates(const QList<DuplicateCopy> &)
{
}

} // namespace kavo
