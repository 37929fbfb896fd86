// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/PlaceTable.h"

#include <QDateTime>
#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace kavo {

// The outcome of one operation on one item: success, or the system's own description of
// what went wrong, in the user's language where the system gives one.
struct Status {
    bool ok = true;
    QString error;
    // For a permanent removal, the allocated bytes it really gave back, also when it failed
    // half-way: a figure of what was freed counts only this.
    qint64 freedBytes = 0;

    static Status success() { return {}; }
    static Status failure(QString message) { return {false, std::move(message), 0}; }
};

struct VolumeCapacity {
    qint64 available = 0; // what an unprivileged user can still write
    qint64 total = 0;
};

struct RunningApp {
    QString name;       // what the desktop shows for it
    QString bundleId;   // a stable identifier (on Linux the desktop entry id), or empty
    QString bundlePath; // the bundle folder that holds its executable, or empty
};

struct ProcessResult {
    int code = -1;
    QString out; // standard output and standard error interleaved
};

enum class ColorScheme { unknown, light, dark };

// What a removal does with a folder its owner cannot change.
enum class ReadOnlyFolders {
    keep,        // a folder the user cannot write to stops the removal of what it holds
    makeWritable // give the owner access first, as emptying a Trash or Go's module cache needs
};

// Where the user's Trashes are, for emptying them (engine/TrashContents.h).
struct TrashPlaces {
    QString homeTrash;     // $XDG_DATA_HOME/Trash
    QStringList mountTops; // the mount points of the volumes to look at
    uint userId = 0;
    // Set when the desktop will not have its Trash emptied now, with its reason.
    std::optional<QString> refusal;
};

// Every operating-system service Kavo uses. The engine and the Model never call the
// system except through this interface, and tests install a fake that roots every folder
// in a temporary directory. One implementation per platform, chosen at build time.
//
// All functions may be called from any thread unless noted; none throws.
class Platform {
public:
    virtual ~Platform() = default;

    // The platform in use. Production code gets the native one; tests install theirs.
    static Platform &current();
    // Replaces the platform in use; call before any worker runs (not thread-safe).
    static void install(std::unique_ptr<Platform> platform);

    // --- Folders (always absolute, without a trailing "/" unless said otherwise)
    virtual QString homeDir() const = 0;
    // The per-user cache folder, ending in "/".
    virtual QString userCacheDir() const = 0;
    // Where the cleanup log lives; created when missing.
    virtual QString logsDir() const = 0;
    // The download folder to list; empty when there is none Kavo may list (never the home
    // folder or a folder above it).
    virtual QString downloadsDir() const = 0;
    // The folder of the user's Trash that holds the trashed items themselves.
    virtual QString trashFilesDir() const = 0;
    // The per-user folder for temporary files, which other users cannot write to.
    virtual QString tempDir() const = 0;
    // An absolute system path such as "/Applications" as seen on this machine; tests root
    // it in their own folder.
    virtual QString systemPath(const QString &absolutePath) const = 0;
    // Where this platform keeps the caches, data stores and applications Kavo knows by name.
    virtual PlaceTable placeTable() const = 0;

    // --- File properties
    virtual std::optional<VolumeCapacity> volumeCapacity(const QString &path) const = 0;

    // --- Removal: the single steps of the engine's removal pipeline (engine/Removal.h),
    // which is their only caller.
    // Moves one item to the user's Trash, where the desktop can restore it.
    virtual Status moveToTrash(const QString &path) = 0;
    // Deletes one item for good, a folder with all its contents, reached from `root` without
    // following a link (engine/TreeRemover.h); links are removed, never followed.
    virtual Status removeForever(const QString &path, const QString &root,
                                 ReadOnlyFolders readOnly = ReadOnlyFolders::keep) = 0;
    // The Trashes of the user, for emptying them.
    virtual TrashPlaces trashPlaces() const = 0;
    // A second way to measure the Trash when its folder cannot be listed; absent when the
    // platform has none.
    virtual std::optional<qint64> trashSizeBySystem() = 0;

    // --- Running applications and bundles
    virtual QList<RunningApp> runningApplications() const = 0;
    // The bundle (or executable) Kavo runs from, and its version text.
    virtual QString ownBundlePath() const = 0;
    virtual QString ownVersion() const = 0;

    // --- Processes
    // Runs an executable by absolute path with a list of arguments (no shell, no search
    // path), reads its combined output to the end, then waits. Code -1 and the reason
    // when it cannot start.
    virtual ProcessResult runProcess(const QString &program, const QStringList &arguments) = 0;
    // Runs a fixed shell script with administrator rights after the system's own prompt.
    // A dismissed prompt gives a non-zero code and output holding "-128".
    virtual ProcessResult runAsAdministrator(const QString &script) = 0;

    // --- Kernel
    virtual qint64 swapUsedBytes() const = 0;
    virtual std::optional<QDateTime> bootTime() const = 0;
    virtual uint userId() const = 0;

    // The operating system's name as users know it, for messages that quote it.
    virtual QString systemName() const = 0;

    // --- Session
    // Asks the desktop session to restart the computer; it shows its own confirmation. A
    // failure without an error text: no session manager answered (none of those Kavo knows
    // runs); with one: the session manager refused, for that reason.
    virtual Status requestRestart() = 0;
    virtual bool loginItemEnabled() const = 0;
    virtual Status setLoginItemEnabled(bool enabled) = 0;
    virtual bool hasFullDiskAccess() const = 0;
    virtual void openAccessSettings() = 0;

    // --- Desktop look
    // The desktop's light or dark preference; unknown when it states none.
    virtual ColorScheme colorScheme() const = 0;
    // Whether the desktop asks for as little animation as possible.
    virtual bool desktopReducesMotion() const = 0;
    // Calls `changed` whenever the desktop's colour scheme or animation setting changes, in
    // the thread of `context` (the interface thread), until `context` is destroyed. Call it on
    // the interface thread.
    virtual void followDesktopLook(QObject *context, std::function<void()> changed) = 0;

    // --- Workspace
    // Icon theme names for an item, best first (its type's icon, then the generic one).
    virtual QStringList iconNames(const QString &path) const = 0;
    // Shows the items selected in the file manager.
    virtual void reveal(const QStringList &paths) = 0;
    virtual bool open(const QUrl &url) = 0;
};

} // namespace kavo
