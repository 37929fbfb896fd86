// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CacheTarget.h"

#include <QIcon>
#include <QWidget>
#include <optional>

namespace kavo {

// The picture of a cache target, 28 × 28: the icon of the application that owns it when
// that application is installed (system-wide first, then in the user's own Applications
// folder), otherwise the target's symbol in an accent-tinted tile.
class TargetIcon : public QWidget {
    Q_OBJECT
public:
    explicit TargetIcon(const CacheTarget &target, QWidget *parent = nullptr);

    // Where the owning application is installed, if it is.
    static std::optional<QString> appPath(const CacheTarget &target);
    // The best icon a bundle offers: the one its information dictionary names, any other
    // icon file in its resources, or the icon theme's picture for the bundle; null if none.
    static QIcon bundleIcon(const QString &bundlePath);

    bool showsAppIcon() const { return !m_appIcon.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QIcon m_appIcon;
};

} // namespace kavo
