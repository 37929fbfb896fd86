// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileIcon.h"

#include "engine/platform/Platform.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Outside a full desktop session (a bare window manager, the offscreen platform) Qt knows
// no icon theme, or only "hicolor", which holds application icons and no file types; a
// complete freedesktop theme, shipped by most systems, gives the type icons back.
void ensureIconTheme()
{
    static const bool chosen = [] {
        // Some platform plugins (offscreen, minimal) give no search path but Qt's own.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_s, QStandardPaths::LocateDirectory))
            if (!paths.contains(folder))
                paths.append(folder);
        QIcon::setThemeSearchPaths(paths);
        const QString current = QIcon::themeName();
        if (!current.isEmpty() && current != u"hicolor"_s)
            return true;
        for (const QString &name : {u"Adwaita"_s, u"breeze"_s}) {
            QIcon::setThemeName(name);
            if (QIcon::hasThemeIcon(u"inode-directory"_s))
                return true;
        }
        QIcon::setThemeName(current);
        return false;
    }();
    Q_UNUSED(chosen);
}

} // namespace

QIcon fileIcon(const QString &path)
{
    ensureIconTheme();
    for (const QString &name : Platform::current().iconNames(path)) {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name))
            continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    // A theme without the type's icon still has the plain page, which fits Kavo better
    // than the widget style's small bitmap.
    // Only the entry's kind is asked, never its contents (the provider would sniff them).
    const bool folder = QFileInfo(path).isDir();
    if (QIcon::hasThemeIcon(u"text-x-generic"_s) && !folder)
        return QIcon::fromTheme(u"text-x-generic"_s);
    return QFileIconProvider().icon(folder ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QPixmap iconPixmap(const QIcon &icon, int side, qreal devicePixelRatio)
{
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap picture = icon.pixmap(QSize(side, side), devicePixelRatio);
    if (!picture.isNull() && picture.width() != pixels)
        picture = picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace kavo
