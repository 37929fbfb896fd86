// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/linux/LinuxPlatform.h"

#include <QHash>
#include <QPointer>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <functional>

namespace kavo {

// The platform for tests: every folder lies inside `root` (the home folder is root/home,
// "/Applications" is root/Applications), and whatever a test needs to control can be set.
// Services a test does not set behave as on Linux, but never outside the root.
class FakePlatform : public LinuxPlatform {
public:
    explicit FakePlatform(QString root);

    // Makes a fake rooted at `root`, creates its home folder and installs it.
    static FakePlatform &installAt(const QString &root);

    QString root() const { return m_root; }

    QString homeDir() const override;
    QString userCacheDir() const override;
    QString logsDir() const override;
    QString downloadsDir() const override;
    QString trashFilesDir() const override;
    QString tempDir() const override;
    QString systemPath(const QString &absolutePath) const override;

    // The places of Linux rooted in the fake home, with macOS's application folders and
    // Library areas before them so tests of either layout find theirs, unless a test picks
    // another platform's table whole (macPlaceTable); every root lies inside the fake home.
    void usePlaceTable(PlaceTable (*table)(QHash<QString, QString> roots)) { m_placeTable = table; }
    PlaceTable placeTable() const override;

    // Replaces what the volume reports; nullopt makes it unreadable.
    void setVolumeCapacity(std::optional<VolumeCapacity> capacity);
    std::optional<VolumeCapacity> volumeCapacity(const QString &path) const override;

    // Runs `probe` on the thread that asks for the capacity, each time, before it answers:
    // a test can hold a worker there. Set it before the Model starts.
    void setCapacityProbe(std::function<void()> probe) { m_capacityProbe = std::move(probe); }

    // How often the volume was asked for its capacity: one read per measurement of the disk.
    int volumeReads() const { return m_volumeReads.load(); }

    // Makes emptying the Trash fail with `message` (nullopt: empty it for real again).
    void failEmptyTrash(std::optional<QString> message);
    // The volumes whose Trash emptying looks at besides the home Trash (none by default:
    // a test never reaches the machine's own volumes).
    void setVolumeTops(QStringList tops) { m_volumeTops = std::move(tops); }
    TrashPlaces trashPlaces() const override;

    void setRunningApplications(QList<RunningApp> apps);
    QList<RunningApp> runningApplications() const override;

    // Trashing keeps to the root: the item moves into the fake home Trash with an info
    // file, as the desktop would do it.
    Status moveToTrash(const QString &path) override;
    Status removeForever(const QString &path, const QString &root,
                         ReadOnlyFolders readOnly = ReadOnlyFolders::keep) override;
    // Makes every later removal of `path`, to the Trash or for good, fail with `message`.
    void failRemovalOf(const QString &path, const QString &message);
    // Makes only moving `path` to the Trash fail; deleting it for good still works.
    void failTrashOf(const QString &path, const QString &message);

    // Makes `program` answer with `result` instead of running.
    void setProgramResult(const QString &program, ProcessResult result);
    // Lets `program` run for real. A program neither scripted nor let run is refused (code -1),
    // so a test that forgets one can never reach the real system (pkexec, launchctl, ps).
    void runForReal(const QString &program);
    ProcessResult runProcess(const QString &program, const QStringList &arguments) override;
    struct ProgramRun {
        QString program;
        QStringList arguments;
    };
    // Every program asked for, scripted, run or refused, in order.
    QList<ProgramRun> programRuns() const;

    // Records what would have been opened, opens nothing.
    bool open(const QUrl &url) override;
    QList<QUrl> openedUrls() const { return m_openedUrls; }
    // Counts the requests to open the desktop's settings; no settings program starts.
    void openAccessSettings() override { ++m_accessSettingsOpened; }
    int accessSettingsOpened() const { return m_accessSettingsOpened; }

    // The desktop's look as the test sets it: light, animations on, until it says otherwise.
    // A change calls every follower at once.
    void setDesktopLook(ColorScheme scheme, bool reducesMotion);
    ColorScheme colorScheme() const override { return m_scheme; }
    bool desktopReducesMotion() const override { return m_reducesMotion; }
    void followDesktopLook(QObject *context, std::function<void()> changed) override;

protected:
    QString configHome() const override;
    QString dataHome() const override;
    QString homeTrashDir() const override;
    QStringList volumeTops() const override;

private:
    QString m_root;
    PlaceTable (*m_placeTable)(QHash<QString, QString>) = &linuxPlaceTable;
    bool m_capacityForced = false;
    mutable std::atomic<int> m_volumeReads{0};
    std::optional<QString> m_emptyTrashFailure;
    std::optional<VolumeCapacity> m_capacity;
    QList<RunningApp> m_runningApps;
    QStringList m_volumeTops;
    std::function<void()> m_capacityProbe;
    QHash<QString, QString> m_trashFailures;
    QHash<QString, QString> m_deleteFailures;
    QHash<QString, ProcessResult> m_programResults;
    QSet<QString> m_realPrograms;
    QList<ProgramRun> m_programRuns;
    bool m_refusalTold = false; // the first refusal is worth a warning, the rest are noise
    mutable QMutex m_programMutex; // programs run on the Model's workers
    QList<QUrl> m_openedUrls;
    int m_accessSettingsOpened = 0;
    ColorScheme m_scheme = ColorScheme::light;
    bool m_reducesMotion = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_lookFollowers;
};

} // namespace kavo
