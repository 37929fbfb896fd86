// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CacheTarget.h"

#include <QIcon>
#include <QThreadPool>
#include <QWidget>
#include <functional>
#include <optional>

namespace kavo {

// The picture of a cache target, 28 × 28: the icon of the application that owns it when
// that application is installed (system-wide first, then in the user's own Applications
// folder), otherwise the target's symbol in an accent-tinted tile. The application is looked
// for on a worker of `jobs`: the tile shows until its icon arrives.
class TargetIcon : public QWidget {
    Q_OBJECT
public:
    TargetIcon(const CacheTarget &target, QThreadPool &jobs, QWidget *parent = nullptr);

    // Where the owning application is installed, if it is.
    static std::optional<QString> appPath(const CacheTarget &target);
    // The icon file a bundle offers: the one its information dictionary names, else any
    // other icon file in its resources; empty if none. Reads the disk, so call it off the
    // interface thread.
    static QString bundleIconFile(const QString &bundlePath);
    // Reads the bundle's icon on a worker of `jobs` and hands it to `done` on the interface thread
    // (unless `context` is gone): the icon file's picture, else the icon theme's picture
    // for the bundle; null if none.
    static void loadBundleIcon(const QString &bundlePath, QThreadPool &jobs, QObject *context,
                               std::function<void(const QIcon &)> done);

    bool showsAppIcon() const { return !m_appIcon.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QIcon m_appIcon;
};

} // namespace kavo
