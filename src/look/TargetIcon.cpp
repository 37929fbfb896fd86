// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/TargetIcon.h"

#include "engine/Bundle.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "look/IconTile.h"
#include "look/Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr qreal side = 28;

bool readable(const QString &path)
{
    return QFileInfo(path).isFile() && QImageReader(path).canRead();
}

// The icon file the bundle's information dictionary names, with or without extension.
QStringList namedIconFiles(const QString &bundlePath, const QString &resources)
{
    const auto info = readBundleInfo(bundlePath);
    if (!info)
        return {};
    const QString named = info->strings.value(u"CFBundleIconFile"_s);
    if (named.isEmpty())
        return {};
    return {resources + u'/' + named, resources + u'/' + named + u".icns"_s};
}

QStringList otherIconFiles(const QString &resources)
{
    QStringList files;
    const QDir folder(resources);
    for (const QString &pattern : {u"*.icns"_s, u"*.svg"_s, u"*.png"_s}) {
        for (const QString &name : folder.entryList({pattern}, QDir::Files, QDir::Name))
            files.append(folder.filePath(name));
    }
    return files;
}

QIcon themeIcon(const QString &bundlePath)
{
    for (const QString &name : Platform::current().iconNames(bundlePath)) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}

} // namespace

TargetIcon::TargetIcon(const CacheTarget &target, QWidget *parent)
    : QWidget(parent)
    , m_symbol(target.icon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(target.name);
    if (const auto path = appPath(target))
        m_appIcon = bundleIcon(*path);
}

std::optional<QString> TargetIcon::appPath(const CacheTarget &target)
{
    if (!target.app)
        return std::nullopt;
    const QString bundle = *target.app + u".app"_s;
    const QStringList candidates{Platform::current().systemPath(u"/Applications/"_s + bundle),
                                 Engine::url(u"~/Applications/"_s + bundle)};
    for (const QString &path : candidates) {
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

QIcon TargetIcon::bundleIcon(const QString &bundlePath)
{
    const QString resources = bundlePath + u"/Contents/Resources"_s;
    for (const QString &file : namedIconFiles(bundlePath, resources) + otherIconFiles(resources)) {
        if (readable(file))
            return QIcon(file);
    }
    return themeIcon(bundlePath);
}

QSize TargetIcon::sizeHint() const
{
    return QSize(int(side), int(side));
}

void TargetIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF frame(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    if (m_appIcon.isNull()) {
        IconTile::paint(painter, frame, m_symbol, accent());
        return;
    }
    // Stretched to the frame even when the bundle offers only a smaller picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap picture = m_appIcon.pixmap(QSize(int(side), int(side)), devicePixelRatioF());
    painter.drawPixmap(frame, picture, QRectF(picture.rect()));
}

} // namespace kavo
