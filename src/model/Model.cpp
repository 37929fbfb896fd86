// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Model.h"

#include "cache/Blockers.h"
#include "cache/CacheCatalogue.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "update/Updater.h"

#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
// Runs the life cycle of the shared state: it starts the first measurements, stores values,
// derives totals from them, asks the user questions and shuts the workers down. Work leaves
// through inBackground, and its outcome comes back through onInterfaceThread, where setters store
// it and signal the change. Totals are not cached: they are summed from the stored maps and from
// categories() on each call. Shutdown raises the stop flags first and then waits for the pools, as
// the waits would otherwise last as long as the work.
constexpr int refreshIntervalMs = 1800 * 1000;
constexpr qint64 lowFreeBytes = 10'000'000'000;
// A share of the disk, unlike the fixed limit above. The two meet at a 200 GB disk: on a 1 TB disk
// free space is critical below 50 GB but low only below 10 GB, while on a 100 GB disk low comes
// first.
constexpr double criticalFreeFraction = 0.05;
} // namespace

Model::Model(std::unique_ptr<Prompt> prompt, QObject *parent) : Model(std::move(prompt), Start::everything, parent) {}

Model::Model(std::unique_ptr<Prompt> prompt, Start start, QObject *parent)
    : QObject(parent), m_prompt(std::move(prompt))
{
    // idealThreadCount() can be 1, hence the floor of two. m_viewJobs keeps Qt's default limit.
    for (QThreadPool *pool : {&m_workers, &m_measuring})
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    if (start == Start::everything)
        startUp();
}

Model::~Model()
{
    // Workers post their results to this object; let them finish before it goes away.
    stopWork();
    // Jobs still queued are run too, not dropped. Those from inBackground took their flag when
    // they were queued, so they start with it already raised.
    m_measuring.waitForDone();
    m_workers.waitForDone();
    m_viewJobs.waitForDone();
}

void Model::stopWork()
{
    // The old flag stays raised for the jobs that hold it, and later work gets a new one. Lowering
    // the same flag again would let a job that had not looked at it yet carry on.
    m_stop->store(true);
    m_stop = makeStopFlag();
    m_levelStop->store(true);
    m_levelStop = makeStopFlag();
    m_duplicateStop->store(true);
    m_duplicateStop = makeStopFlag();
    stopRemoval();
}

void Model::startUp()
{
    refresh();
    if (demo())
        scheduleDemo();
    if (Prefs::flag(Prefs::autoScanOnce)) {
        // Removed before the scan is even scheduled, so the request is used up once, also when the
        // program quits within that second.
        Prefs::remove(Prefs::autoScanOnce);
        QTimer::singleShot(1000, this, &Model::startScan);
    }
    Updater::shared().autoCheck();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(refreshIntervalMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &Model::refresh);
    m_refreshTimer->start();
}

void Model::inBackground(std::function<void()> work, Pool pool)
{
    (pool == Pool::measuring ? m_measuring : m_workers).start([flag = m_stop, work = std::move(work)] {
        const StopScope scope(flag);
        work();
    });
}

void Model::onInterfaceThread(std::function<void()> step)
{
    // Queued calls from one worker arrive in the order they were posted; calls still
    // waiting when the Model is destroyed are dropped with it.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

// ---- Setters

void Model::setFree(qint64 value) { assign(m_free, value, &Model::freeChanged); }
void Model::setTotal(qint64 value) { assign(m_total, value, &Model::totalChanged); }
void Model::setSizes(const QMap<QString, qint64> &value) { assign(m_sizes, value, &Model::sizesChanged); }
void Model::setStatuses(const QMap<QString, QString> &value) { assign(m_statuses, value, &Model::statusesChanged); }
void Model::setAdv(const QMap<QString, qint64> &value) { assign(m_adv, value, &Model::advChanged); }
void Model::setDownloads(const QList<FileItem> &value) { assign(m_downloads, value, &Model::downloadsChanged); }
void Model::setApps(const QList<FileItem> &value) { assign(m_apps, value, &Model::appsChanged); }
void Model::setMauInstalled(bool value) { assign(m_mauInstalled, value, &Model::mauInstalledChanged); }
void Model::setMsApps(const QStringList &value) { assign(m_msApps, value, &Model::msAppsChanged); }
void Model::setScanning(bool value) { assign(m_scanning, value, &Model::scanningChanged); }
void Model::setScanningAdv(bool value) { assign(m_scanningAdv, value, &Model::scanningAdvChanged); }
void Model::setBusy(bool value) { assign(m_busy, value, &Model::busyChanged); }
// The same text set twice in a row signals once; a repeated message is announced again only if the
// result changed in between.
void Model::setResult(const std::optional<QString> &value) { assign(m_result, value, &Model::resultChanged); }
void Model::setPane(Pane value) { assign(m_pane, value, &Model::paneChanged); }
void Model::setPhase(Phase value) { assign(m_phase, value, &Model::phaseChanged); }
void Model::setChecked(const QSet<Pane> &value) { assign(m_checked, value, &Model::checkedChanged); }
void Model::setLargeChosen(const QSet<QString> &value) { assign(m_largeChosen, value, &Model::largeChosenChanged); }
void Model::setLastFreed(qint64 value) { assign(m_lastFreed, value, &Model::lastFreedChanged); }
void Model::setLastMoved(qint64 value) { assign(m_lastMoved, value, &Model::lastMovedChanged); }
void Model::setSwapBytes(qint64 value) { assign(m_swapBytes, value, &Model::swapBytesChanged); }
void Model::setBootDate(const QDateTime &value) { assign(m_bootDate, value, &Model::bootDateChanged); }
void Model::setSpace(const QList<SpaceItem> &value) { assign(m_space, value, &Model::spaceChanged); }
void Model::setLeftovers(const QList<SpaceItem> &value) { assign(m_leftovers, value, &Model::leftoversChanged); }
void Model::setScanningSpace(bool value) { assign(m_scanningSpace, value, &Model::scanningSpaceChanged); }
void Model::setLeftoverSkip(const QSet<QString> &value) { assign(m_leftoverSkip, value, &Model::leftoverSkipChanged); }
void Model::setSpaceProgress(double value) { assign(m_spaceProgress, value, &Model::spaceProgressChanged); }
void Model::setSpaceCurrent(const QString &value) { assign(m_spaceCurrent, value, &Model::spaceCurrentChanged); }

void Model::setSpaceScannedAt(const std::optional<QDateTime> &value)
{
    assign(m_spaceScannedAt, value, &Model::spaceScannedAtChanged);
}

void Model::setAdvEntry(const QString &id, qint64 value)
{
    // The change is made on a copy because assign compares the old value with the new one. Editing
    // m_adv in place would make the two equal, and advChanged would not fire.
    QMap<QString, qint64> adv = m_adv;
    adv.insert(id, value);
    setAdv(adv);
}

void Model::setCategoryChecked(Pane id, bool on)
{
    // Edited as a copy for the same reason as in setAdvEntry. Checking a category that is already
    // checked leaves an equal set, so nothing is signalled.
    QSet<Pane> checked = m_checked;
    if (on)
        checked.insert(id);
    else
        checked.remove(id);
    setChecked(checked);
}

// ---- Derived values

qint64 Model::quickTotal() const
{
    qint64 sum = 0;
    for (const qint64 size : m_sizes)
        sum += size;
    return sum;
}

QList<CacheTarget> Model::visibleQuick() const
{
    QList<CacheTarget> visible;
    for (const CacheTarget &target : quickTargets()) {
        // The order is that of quickTargets(), not of the map's keys. An id without a measurement
        // reads as 0 and is hidden, unless it has a status: a target with nothing left to clean
        // still shows its message.
        if (m_sizes.value(target.id) > 0 || m_statuses.contains(target.id))
            visible.append(target);
    }
    return visible;
}

double Model::usedFraction() const
{
    // The total is 0 until the disk has been measured, and the check avoids dividing by it. With
    // 1000 GB in all and 550 GB free the result is 0.45.
    return m_total > 0 ? double(m_total - m_free) / double(m_total) : 0.0;
}

bool Model::isLow() const
{
    // Before the first measurement m_free is 0 as well, which without the check on the total would
    // read as a full disk.
    return m_total > 0 && m_free < lowFreeBytes;
}

bool Model::isCritical() const
{
    return m_total > 0 && double(m_free) / double(m_total) < criticalFreeFraction;
}

bool Model::isChecked(const Category &category) const
{
    // A tick may stay in m_checked while its category cannot be checked. It counts for nothing
    // then, and takes effect again once the category becomes checkable.
    return category.checkable && m_checked.contains(category.id);
}

qint64 Model::selectedTotal() const
{
    qint64 sum = 0;
    for (const Category &category : categories()) {
        if (isChecked(category))
            sum += category.size;
    }
    return sum;
}

qint64 Model::foundTotal() const
{
    qint64 sum = 0;
    for (const Category &category : categories()) {
        // App data is not counted as found. The leftovers category holds only the chosen ones, so
        // the skipped ones are added back below and unticking a leftover does not shrink the
        // total.
        if (category.id != Pane::appdata)
            sum += category.size;
    }
    return sum + leftoverSkipSize();
}

double Model::scanProgress() const
{
    // A fixed 0.08 stands for the first measurements; after them the space scan fills the range
    // from 0.1 to 1, so half of it done gives 0.55.
    return m_scanning || m_scanningAdv ? 0.08 : 0.1 + 0.9 * m_spaceProgress;
}

bool Model::demo() const
{
    return Prefs::flag(Prefs::demo);
}

// ---- Small operations

void Model::showSettingsPage()
{
    setPane(Pane::settings);
}

int Model::choose(const PromptRequest &request)
{
    // Without a prompt the last button counts as chosen, so callers must put the harmless answer
    // last.
    return m_prompt ? m_prompt->choose(request) : int(request.buttons.size()) - 1;
}

void Model::ask(const QString &title, const QString &message, const QString &confirm, std::function<void()> action)
{
    // The order matters: index 0 confirms, and Cancel comes last, so a Model without a prompt
    // declines every question asked here.
    const PromptRequest request{title, message, {confirm, kavo::tr(u"Batal"_s, u"Cancel"_s)}};
    if (choose(request) == 0 && action)
        action();
}

void Model::ask(const QString &title, const QString &message, std::function<void()> action)
{
    ask(title, message, kavo::tr(u"Hapus"_s, u"Delete"_s), std::move(action));
}

std::optional<QString> Model::blocked(const QStringList &names) const
{
    return firstOpen(names, Engine::runningAppNames());
}

void Model::whenNoneOpen(const QStringList &blockers, std::function<void()> go)
{
    setBusy(true); // no second start while the answer is on its way
    inBackground([this, blockers, go = std::move(go)] {
        const std::optional<QString> app = blocked(blockers);
        onInterfaceThread([this, app, go] {
            // Cleared before go runs, because go may start work that sets busy itself; clearing it
            // afterwards would undo that.
            setBusy(false);
            if (app)
                setResult(kavo::tr(u"Tutup %1 dulu."_s.arg(*app), u"Quit %1 first."_s.arg(*app)));
            else
                go();
        });
    });
}

} // namespace kavo
