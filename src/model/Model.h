// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AdvItem.h"
#include "core/CacheTarget.h"
#include "core/Category.h"
#include "core/Clock.h"
#include "core/DuplicateGroup.h"
#include "core/FileItem.h"
#include "core/Pane.h"
#include "core/Phase.h"
#include "core/MapLevel.h"
#include "core/SpaceItem.h"
#include "engine/DuplicateFinder.h"
#include "engine/Engine.h"
#include "engine/TrashListing.h"
#include "engine/Removal.h"
#include "engine/Stop.h"
#include "engine/platform/Platform.h"
#include "model/Prompt.h"
#include "space/MapLevelReader.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kavo {

namespace Engine {
struct UninstallFacts;
}

// The one observable state of Kavo: every measurement, selection and phase the views show.
//
// Threads: a Model lives on the interface thread; every property is read and written there
// and every operation is called there. Long work runs on the Model's own worker pool with
// copies of what it needs, and hands each result back through a queued call, in order.
// The flags scanning, scanningAdv, scanningSpace and busy keep work from starting twice.
//
// Each stored property has a getter, a setter that does nothing when the value is equal,
// and a change signal that fires only on a real change. Derived values are computed on
// every read. Views set only pane, phase, result, checked, largeChosen and leftoverSkip.
//
// The operations are defined beside the subsystem they belong to: the cleans in cache/,
// the space scan and leftovers in space/, applications, Downloads and the Trash in items/,
// advanced care in care/.
class Model : public QObject {
    Q_OBJECT

public:
    // What a new Model starts by itself. The command line wants only the measurements it
    // asks for: no update check, no timer, no one-shot scan request consumed.
    enum class Start { everything, nothing };

    // Starts at once: the first refresh, the demonstration script, a requested scan, the
    // daily update check and the half-hourly refresh.
    explicit Model(std::unique_ptr<Prompt> prompt, QObject *parent = nullptr);
    Model(std::unique_ptr<Prompt> prompt, Start start, QObject *parent = nullptr);
    // Asks the running measurements to stop and waits for the workers, which takes well
    // under a second: quitting never waits for a whole scan.
    ~Model() override;

    // Asks every measurement under way to stop early, with what it had counted so far (for
    // quitting or an interrupted command: nobody reads those figures), and a removal under
    // way to stop after the entry in hand. Work started later runs normally.
    void stopWork();
    // Asks the removal under way to stop after the entry in hand; its report says what was
    // left. The Stop button of a long clean.
    void stopRemoval();

    // The pool for the little reads a view asks for off the interface thread (an icon,
    // whether the home folder opens, the log's tail). The Model outlives every view and waits
    // for these jobs before it goes, so none of them outlives the views or the platform.
    QThreadPool &viewJobs() { return m_viewJobs; }

    // ---- Stored properties
    qint64 free() const { return m_free; }
    qint64 total() const { return m_total; }
    const QMap<QString, qint64> &sizes() const { return m_sizes; }
    const QMap<QString, QString> &statuses() const { return m_statuses; }
    const QMap<QString, qint64> &adv() const { return m_adv; }
    // What the Trash holds, as last measured or adjusted since; nullopt when it was not
    // measured yet or could not be measured.
    const std::optional<qint64> &trashBytes() const { return m_trashBytes; }
    // True while a removal that can be stopped runs (stopRemoval).
    bool removing() const { return m_removing; }
    // What the last clean could not remove, with the system's reasons.
    const QList<Engine::EntryReport> &lastFailures() const { return m_lastFailures; }
    const QList<FileItem> &downloads() const { return m_downloads; }
    const QList<FileItem> &apps() const { return m_apps; }
    bool mauInstalled() const { return m_mauInstalled; }
    const QStringList &msApps() const { return m_msApps; }
    bool scanning() const { return m_scanning; }
    bool scanningAdv() const { return m_scanningAdv; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &result() const { return m_result; }
    Pane pane() const { return m_pane; }
    Phase phase() const { return m_phase; }
    const QSet<Pane> &checked() const { return m_checked; }
    const QSet<QString> &largeChosen() const { return m_largeChosen; }
    qint64 lastFreed() const { return m_lastFreed; }
    qint64 lastMoved() const { return m_lastMoved; }
    const std::optional<QDateTime> &spaceScannedAt() const { return m_spaceScannedAt; }
    qint64 swapBytes() const { return m_swapBytes; }
    const QDateTime &bootDate() const { return m_bootDate; }
    const QList<SpaceItem> &space() const { return m_space; }
    const QList<SpaceItem> &leftovers() const { return m_leftovers; }
    bool scanningSpace() const { return m_scanningSpace; }
    const QSet<QString> &leftoverSkip() const { return m_leftoverSkip; }
    double spaceProgress() const { return m_spaceProgress; }
    const QString &spaceCurrent() const { return m_spaceCurrent; }
    // The folder the space map has open, with its entries; an empty folder is the first
    // level, the ranking of `space`.
    const MapLevel &mapLevel() const { return m_mapLevel; }
    // True while folders of a level being opened are walked (progress in spaceProgress).
    bool measuringLevel() const { return m_measuringLevel; }
    // The folder sizes the space scan and the levels opened since have kept.
    const KeptSizes &keptSizes() const { return m_kept; }
    // The largest files the last space scan met anywhere in the home, largest first.
    const QList<MapEntry> &largestFiles() const { return m_largestFiles; }
    // What the space map must never move away, as the last space scan found it; empty (and
    // so refusing every move) until one has finished.
    const Engine::MapGround &mapGround() const { return m_mapGround; }
    // Whether the space map shows its folders or the largest files.
    MapView mapView() const { return m_mapView; }
    // Copies of the same files in the personal folders, the most wasteful groups first; at
    // most maxDuplicateGroups of them, the rest counted in duplicatesLeftOut.
    const QList<DuplicateGroup> &duplicates() const { return m_duplicates; }
    int duplicatesLeftOut() const { return m_duplicatesLeftOut; }
    // When the last search of duplicates ended; nullopt before the first.
    const std::optional<QDateTime> &duplicatesSearchedAt() const { return m_duplicatesSearchedAt; }
    bool searchingDuplicates() const { return m_searchingDuplicates; }
    const Engine::DuplicateProgress &duplicateProgress() const { return m_duplicateProgress; }
    // The copies ticked to go to the Trash. Never every copy of a group.
    const QSet<QString> &duplicateTicked() const { return m_duplicateTicked; }
    // The first copy of the group whose last copy was just refused a tick, or empty: that
    // group says why.
    const QString &duplicateRefused() const { return m_duplicateRefused; }

    void setFree(qint64 value);
    void setTotal(qint64 value);
    void setSizes(const QMap<QString, qint64> &value);
    void setStatuses(const QMap<QString, QString> &value);
    void setAdv(const QMap<QString, qint64> &value);
    void setAdvEntry(const QString &id, qint64 value);
    void setTrashBytes(const std::optional<qint64> &value);
    void setLastFailures(const QList<Engine::EntryReport> &value);
    void setDownloads(const QList<FileItem> &value);
    void setApps(const QList<FileItem> &value);
    void setMauInstalled(bool value);
    void setMsApps(const QStringList &value);
    void setScanning(bool value);
    void setScanningAdv(bool value);
    void setBusy(bool value);
    void setResult(const std::optional<QString> &value);
    void setPane(Pane value);
    void setPhase(Phase value);
    void setChecked(const QSet<Pane> &value);
    void setCategoryChecked(Pane id, bool on);
    void setLargeChosen(const QSet<QString> &value);
    void setLastFreed(qint64 value);
    void setLastMoved(qint64 value);
    void setSpaceScannedAt(const std::optional<QDateTime> &value);
    void setSwapBytes(qint64 value);
    void setBootDate(const QDateTime &value);
    void setSpace(const QList<SpaceItem> &value);
    void setLeftovers(const QList<SpaceItem> &value);
    void setScanningSpace(bool value);
    void setLeftoverSkip(const QSet<QString> &value);
    void setSpaceProgress(double value);
    void setSpaceCurrent(const QString &value);
    void setMapLevel(const MapLevel &value);
    void setMeasuringLevel(bool value);
    void setLargestFiles(const QList<MapEntry> &value);
    void setMapView(MapView value);
    void setDuplicates(const QList<DuplicateGroup> &value);
    void setDuplicatesLeftOut(int value);
    void setDuplicatesSearchedAt(const std::optional<QDateTime> &value);
    void setSearchingDuplicates(bool value);
    void setDuplicateProgress(const Engine::DuplicateProgress &value);
    void setDuplicateTicked(const QSet<QString> &value);
    void setDuplicateRefused(const QString &value);

    // ---- Derived values
    qint64 quickTotal() const;
    QList<CacheTarget> visibleQuick() const;
    double usedFraction() const;
    bool isLow() const;
    bool isCritical() const;
    QList<Category> categories() const;
    bool isChecked(const Category &category) const;
    qint64 selectedTotal() const;
    qint64 foundTotal() const;
    double scanProgress() const;
    bool demo() const;
    QList<SpaceItem> leftoverChosen() const;
    qint64 leftoverTotal() const;
    qint64 leftoverSkipSize() const;
    // The way from the first level to the open folder: the first level (empty folder), then
    // each folder down from the home folder, or for a folder outside it from the data area
    // it was opened from.
    struct MapCrumb {
        QString folder;
        QString name;
    };
    QList<MapCrumb> mapCrumbs() const;
    // What the open level holds in all: the home folder's size on the first level and in
    // the largest files, else the sum of the level's entries. What each row is a share of.
    qint64 mapLevelTotal() const;
    // The largest kept folders and files inside `folder`, at most `limit`: what the picture
    // of a level draws inside each block. Memory only.
    QList<MapEntry> keptEntriesIn(const QString &folder, int limit) const;
    QList<FileItem> largeChosenItems() const;
    // The Trash's measured size; 0 when unmeasured or unmeasurable.
    qint64 trashSize() const;
    // The advanced items, built afresh from the measurements; the Trash is always last.
    QList<AdvItem> advItems() const;
    // The advanced items without the Trash.
    QList<AdvItem> appDataItems() const;
    // Seconds since the computer started.
    double uptime() const;
    // Swap has grown large or the computer has run for days.
    bool suggestRestart() const;
    // The ticked copies and what they take.
    QList<DuplicateCopy> duplicateTickedCopies() const;
    qint64 duplicateTickedSize() const;

    // ---- Operations
    // A full measurement in two published stages, unless one runs or in demonstration mode.
    void refresh();
    // The Home scan: a full one, or caches and disk only within 600 s of a space scan.
    void startScan();
    // Re-measures the caches and the disk, then runs `done` on the interface thread.
    void refreshQuick(std::function<void()> done);
    void showSettingsPage();
    // Asks for confirmation; runs `action` only when the destructive button is chosen.
    void ask(const QString &title, const QString &message, const QString &confirm, std::function<void()> action);
    void ask(const QString &title, const QString &message, std::function<void()> action);

    // The first of `names` that is running now, if any. Reads /proc: call it off the
    // interface thread, or through whenNoneOpen.
    std::optional<QString> blocked(const QStringList &names) const;
    // Looks on a worker whether one of `blockers` is running; then, on the interface thread,
    // either says "Quit {name} first." in `result` or runs `go`.
    void whenNoneOpen(const QStringList &blockers, std::function<void()> go);

    void cleanQuick();
    void cleanSelected();

    // Starts the space scan unless one runs or demonstration mode is on.
    void scanSpace(bool force);
    // Opens a folder in the space map. The level is always read on a worker and published
    // from the event loop, also when its folders were kept (then nothing is walked and no
    // measuring card shows). Another folder opened meanwhile wins.
    void openMapFolder(const QString &folder);
    // Goes up one level of mapCrumbs; from the home folder back to the first level.
    void openMapParent();
    void openMapHome();
    // What the space map offers for one of its items (a row, a block, a largest file).
    struct MapItemActions {
        bool opens = false;             // Open, and Show in file manager
        bool trash = false;             // Move to Trash
        std::optional<Pane> cleanedOn;  // a cache target or a leftover: the page of its own clean
    };
    MapItemActions mapItemActions(const MapEntry &entry) const;
    // A path as people read it: "~" for the home folder, undecodable bytes shown as such.
    QString readablePath(const QString &path) const;
    // An item of the first level as an entry: a folder the scan kept, else what it is now.
    MapEntry mapEntryOf(const SpaceItem &item) const;
    // Opens the item with the desktop's default application; shows it in the file manager.
    void openMapItem(const QString &path);
    void revealMapItem(const QString &path);
    // Asks (naming the path and size), then moves the item to the Trash and reads the open
    // level again. Does nothing for an item the map does not offer to move.
    void trashMapItem(const MapEntry &entry);
    // Asks, then moves the chosen leftovers to the Trash.
    void trashLeftovers();
    // Moves `items` to the Trash on a worker; offers to delete what the Trash refuses.
    void removeLeftovers(const QList<SpaceItem> &items);

    // Moves an item of the Applications or Downloads list to the Trash: an application
    // bundle with its Library data (uninstall), anything else as one item.
    // By value: a removal drops the item from the very list a caller may hand it from.
    void trash(FileItem item);
    void trashApp(FileItem item);
    void trashDownload(FileItem item);
    // Asks, then empties every Trash of the user.
    void emptyTrash();

    // Runs `work` on a worker, logs and publishes the message it returns, then refreshes.
    void runAdvanced(const QString &id, std::function<QString()> work);
    // Asks, then deletes a folder for good through runAdvanced, unless a blocker runs.
    void removeFolder(const QString &id, const QString &path, const QStringList &blockers, const QString &title,
                      const QString &message, ReadOnlyFolders readOnly = ReadOnlyFolders::keep);
    // Deletes a data store for good through the removal pipeline; its result line says what went.
    void deleteStore(const QString &id, const QString &path, ReadOnlyFolders readOnly);
    // Office housekeeping: AutoRecovery copies to the Trash; the orphaned AutoUpdate removed.
    void cleanAutoRecovery();
    void removeMAU();
    // Logs, then asks the desktop session to restart (it shows its own confirmation).
    void restartMac();

    // Looks for copies of the same files in the personal folders of the home: the whole home
    // but its hidden entries, the data areas and the caches. Unless a search runs. Each group
    // keeps its oldest copy unticked and ticks the others.
    void findDuplicates();
    // Ticks or unticks one copy. A tick that would leave its group without a copy is refused:
    // false, and the group is named in duplicateRefused.
    bool tickDuplicate(const QString &path, bool on);
    // Ends the search under way within a second; the groups found before stay.
    void stopDuplicateSearch();
    // Asks, naming how many copies and how much, then moves the ticked copies to the Trash.
    void trashDuplicates();
    static constexpr int maxDuplicateGroups = 200;

    // Fills the Model with the fixed sample figures of demonstration mode.
    void loadDemo();
    // What demonstration mode's Trash holds, largest first; its sizes add up to its figure.
    static QList<Engine::TrashedItem> sampleTrash();

signals:
    void freeChanged();
    void totalChanged();
    void sizesChanged();
    void statusesChanged();
    void advChanged();
    void trashBytesChanged();
    void removingChanged();
    void lastFailuresChanged();
    void downloadsChanged();
    void appsChanged();
    void mauInstalledChanged();
    void msAppsChanged();
    void scanningChanged();
    void scanningAdvChanged();
    void busyChanged();
    void resultChanged();
    void paneChanged();
    void phaseChanged();
    void checkedChanged();
    void largeChosenChanged();
    void lastFreedChanged();
    void lastMovedChanged();
    void spaceScannedAtChanged();
    void swapBytesChanged();
    void bootDateChanged();
    void spaceChanged();
    void leftoversChanged();
    void scanningSpaceChanged();
    void leftoverSkipChanged();
    void spaceProgressChanged();
    void spaceCurrentChanged();
    void mapLevelChanged();
    void measuringLevelChanged();
    void largestFilesChanged();
    void mapViewChanged();
    void duplicatesChanged();
    void duplicatesLeftOutChanged();
    void duplicatesSearchedAtChanged();
    void searchingDuplicatesChanged();
    void duplicateProgressChanged();
    void duplicateTickedChanged();
    void duplicateRefusedChanged();

private:
    // A removal as a worker plans it: the plan, with what the plan left out and why.
    struct PlannedRemoval {
        Engine::RemovalPlan plan;
        QMap<QString, QString> skippedFor; // cache target id → the open application
        QList<SpaceItem> leftAlone;        // leftovers in use again since the scan
        Engine::DiskSpace diskAfter;       // read once the removal is over
    };

    void startUp();
    void scheduleDemo();
    void runClean(const QList<Pane> &panes);
    void publishClean(const QList<Pane> &panes, const PlannedRemoval &planned, const Engine::RemovalReport &report,
                      qint64 freeBefore);
    void simulateQuickClean();
    void simulateClean(const QList<Pane> &panes);
    void simulateAdvanced(const QString &id);
    // Writes to the cleanup log, except in demonstration mode, where nothing was removed.
    void logRemoval(const QString &message);
    // Asks how to uninstall, from what was read on a worker; then uninstalls.
    void askUninstall(const FileItem &item, const Engine::UninstallFacts &facts);
    void uninstall(const FileItem &item, const QStringList &data);
    // Uninstalls a Flatpak with the flatpak command after asking.
    void askFlatpakUninstall(const FileItem &item, const Engine::UninstallFacts &facts);
    void finishFlatpakUninstall(const FileItem &item, const QString &name, const ProcessResult &uninstalled,
                                const Engine::RemovalReport &report);
    // Shows a question and gives the index of the chosen button (the last one without a prompt).
    int choose(const PromptRequest &request);
    void finishSpaceScan(Engine::SpaceScanResult found);
    // A new scan's trees take the place of everything kept, and the open level is read again.
    void replaceKeptSizes(std::vector<KeptTree> trees);
    // The open level is read again once folders in it went: they leave its list.
    void reopenMapLevelAfter(const QSet<QString> &removed);
    void finishMapLevel(quint64 request, Engine::MapLevelRead read);
    void finishDuplicates(const Engine::DuplicateResult &found);
    void removeDuplicates(const QList<DuplicateCopy> &copies);
    // Copies that went leave their groups; a group left with one copy goes.
    void dropRemovedDuplicates(const QSet<QString> &removed);
    void finishTrashDuplicates(const Engine::RemovalReport &report, const QStringList &leftAlone);
    void dropRemoved(const QSet<QString> &removed);
    void finishTrashMapItem(const MapEntry &entry, const Engine::RemovalReport &report);
    // Leftovers planned for the Trash, looked at again on the worker first.
    static PlannedRemoval leftoverPlan(const QList<SpaceItem> &items);
    void finishLeftovers(const PlannedRemoval &planned, const Engine::RemovalReport &report);
    void offerPermanentDeletion(const QList<Engine::EntryReport> &refused);
    void finishPermanentDeletion(const Engine::RemovalReport &report);
    void finishUninstall(const FileItem &item, const Engine::RemovalReport &report);
    void finishTrashDownload(const FileItem &item, const Engine::RemovalReport &report);
    void askToEmptyPreviewed(const Engine::RemovalReport &preview);
    void askToEmptyTrash(const QString &message);
    void finishEmptyTrash(const Engine::RemovalReport &report, const Engine::DiskSpace &disk);
    void publishQuickFigures(const QMap<QString, qint64> &sizes, qint64 free, qint64 total);
    void runRefresh();
    void finishRefresh();
    // Refreshes now, or once the running refresh is over.
    void refreshAfterRemoval();

    using RemovalDone = std::function<void(const PlannedRemoval &, const Engine::RemovalReport &)>;
    // The one way the Model removes: `plan` runs on a worker and the pipeline carries it out
    // there under the removal's stop flag; on the interface thread the report is applied to
    // the Model's state (applyReport), then handed to `done` for the caller's messages.
    void removeInBackground(std::function<PlannedRemoval()> plan, RemovalDone done);
    // What a removal changes in the Model, in one place: removed items leave the leftovers,
    // the space map, Downloads, Applications and the duplicates; the Trash's size follows what was moved
    // into it and what emptying it removed.
    void applyReport(const Engine::RemovalReport &report);

    // Long measuring (the space scan, the walks of map levels) has a pool of its own, so a
    // clean, a removal or a refresh never waits behind it; each pool has at least two
    // threads, even on one core.
    enum class Pool { general, measuring };
    // Runs `work` on a worker of one of the Model's pools.
    void inBackground(std::function<void()> work, Pool pool = Pool::general);
    // From a worker: runs `step` on the interface thread, after the steps posted before it.
    void onInterfaceThread(std::function<void()> step);

    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal changed)
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    std::unique_ptr<Prompt> m_prompt;
    QThreadPool m_workers;
    QThreadPool m_viewJobs;
    QThreadPool m_measuring;
    StopFlag m_stop = makeStopFlag(); // the flag of the work started since the last stopWork()
    QTimer *m_refreshTimer = nullptr;
    bool m_refreshQueued = false;

    qint64 m_free = 0;
    qint64 m_total = 0;
    QMap<QString, qint64> m_sizes;
    QMap<QString, QString> m_statuses;
    QMap<QString, qint64> m_adv;
    QList<FileItem> m_downloads;
    QList<FileItem> m_apps;
    bool m_mauInstalled = false;
    QStringList m_msApps;
    bool m_scanning = false;
    bool m_scanningAdv = false;
    bool m_busy = false;
    std::optional<QString> m_result;
    Pane m_pane = Pane::home;
    Phase m_phase = Phase::idle;
    QSet<Pane> m_checked{Pane::cache, Pane::leftovers};
    QSet<QString> m_largeChosen;
    qint64 m_lastFreed = 0;
    qint64 m_lastMoved = 0;
    std::optional<QDateTime> m_spaceScannedAt;
    qint64 m_swapBytes = 0;
    QDateTime m_bootDate = Clock::now();
    QList<SpaceItem> m_space;
    QList<SpaceItem> m_leftovers;
    bool m_scanningSpace = false;
    QSet<QString> m_leftoverSkip;
    double m_spaceProgress = 0;
    QString m_spaceCurrent;
    MapLevel m_mapLevel;
    QString m_mapAnchor; // where the crumbs start below the first level
    bool m_measuringLevel = false;
    KeptSizes m_kept;
    QList<MapEntry> m_largestFiles;
    QStringList m_cacheFolders; // the cache targets' folders at the last scan, cleaned on their own page
    Engine::MapGround m_mapGround;
    MapView m_mapView = MapView::folders;
    quint64 m_levelRequest = 0; // the latest folder asked for
    StopFlag m_levelStop = makeStopFlag();
    StopFlag m_removalStop = makeStopFlag();
    std::optional<qint64> m_trashBytes;
    bool m_removing = false;
    QList<Engine::EntryReport> m_lastFailures;
    QList<DuplicateGroup> m_duplicates;
    int m_duplicatesLeftOut = 0;
    std::optional<QDateTime> m_duplicatesSearchedAt;
    bool m_searchingDuplicates = false;
    Engine::DuplicateProgress m_duplicateProgress;
    QSet<QString> m_duplicateTicked;
    QString m_duplicateRefused;
    StopFlag m_duplicateStop = makeStopFlag();
};

} // namespace kavo
