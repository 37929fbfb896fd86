// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QPointer>
#include <QElapsedTimer>
#include <mutex>

namespace kavo {

// Kavo on a freedesktop.org Linux desktop: XDG folders, the freedesktop.org Trash through
// GIO, /proc for processes, swap and boot time, D-Bus for the session and the file manager.
class DesktopLook;

class LinuxPlatform : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;

    QString homeDir() const override;
    QString userCacheDir() const override;
    QString logsDir() const override;
    QString downloadsDir() const override;
    QString trashFilesDir() const override;
    QString tempDir() const override;
    QString systemPath(const QString &absolutePath) const override;
    PlaceTable placeTable() const override;

    std::optional<VolumeCapacity> volumeCapacity(const QString &path) const override;

    Status moveToTrash(const QString &path) override;
    Status removeForever(const QString &path, const QString &root,
                         ReadOnlyFolders readOnly = ReadOnlyFolders::keep) override;
    TrashPlaces trashPlaces() const override;
    std::optional<qint64> trashSizeBySystem() override;

    QList<RunningApp> runningApplications() const override;
    QString ownBundlePath() const override;
    QString ownVersion() const override;

    ProcessResult runProcess(const QString &program, const QStringList &arguments) override;
    ProcessResult runAsAdministrator(const QString &script) override;

    qint64 swapUsedBytes() const override;
    std::optional<QDateTime> bootTime() const override;
    uint userId() const override;

    QString systemName() const override;
    Status requestRestart() override;
    bool loginItemEnabled() const override;
    Status setLoginItemEnabled(bool enabled) override;
    bool hasFullDiskAccess() const override;
    void openAccessSettings() override;
    ColorScheme colorScheme() const override;
    bool desktopReducesMotion() const override;
    void followDesktopLook(QObject *context, std::function<void()> changed) override;

    QStringList iconNames(const QString &path) const override;
    void reveal(const QStringList &paths) override;
    bool open(const QUrl &url) override;

    // The login item is an XDG autostart entry; this is where it lives.
    QString autostartEntryPath() const;

protected:
    // $XDG_CONFIG_HOME, else ~/.config.
    virtual QString configHome() const;
    // $XDG_DATA_HOME, else ~/.local/share.
    virtual QString dataHome() const;
    // The home Trash: "files" and "info" live in it.
    virtual QString homeTrashDir() const;
    // The top folders of the mounted volumes, where a per-user Trash may live.
    virtual QStringList volumeTops() const;
    // $XDG_<name>, or the home-relative fallback, the way the XDG base directory rules say.
    QString xdgDir(const char *variable, const QString &homeRelativeFallback) const;

private:
    // Made on first use, which is the interface thread's first appearance.
    DesktopLook &desktopLook() const;

    mutable std::once_flag m_lookMade;
    mutable QPointer<DesktopLook> m_look;

    mutable std::mutex m_runningMutex;
    mutable QElapsedTimer m_runningTaken;
    mutable QList<RunningApp> m_running;
};

} // namespace kavo
