// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/TargetIcon.h"

#include "engine/Bundle.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "look/IconTile.h"
#include "look/OffThread.h"
#include "look/Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Shows a cache target as its application's icon, or as a symbol tile while none is known. The
// constructor queues a job that looks for the installed bundle; its callback queues a second one
// that picks an icon file and decodes it. Workers hand back only a path or a QImage, because
// pixmaps and the icon theme belong to the interface thread. The arriving icon is stored and a
// repaint requested, and painting chooses between icon and tile by whether that icon is null.
constexpr qreal side = 28;

constexpr int loadedSide = 64; // enough for the 28-point slot on a doubled screen

// The picture in `file`, or a null image when it is not a picture Qt can read.
QImage readPicture(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {};
    QImageReader reader(file);
    if (!reader.canRead())
        return {};
    // Some formats cannot tell their size before decoding; those are read at full size. Otherwise
    // 1024 × 512 is decoded as 64 × 32, and smaller pictures keep their size.
    const QSize natural = reader.size();
    if (natural.isValid() && (natural.width() > loadedSide || natural.height() > loadedSide))
        reader.setScaledSize(natural.scaled(loadedSide, loadedSide, Qt::KeepAspectRatio));
    return reader.read();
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
    // Both spellings are offered untested: "App" gives "App" and "App.icns", and bundleIconFile()
    // drops whichever does not exist.
    return {resources + u'/' + named, resources + u'/' + named + u".icns"_s};
}

QStringList otherIconFiles(const QString &resources)
{
    QStringList files;
    const QDir folder(resources);
    // The order is the preference: any icns file comes before any svg, and that before any png,
    // sorted by name within each kind.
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

TargetIcon::TargetIcon(const CacheTarget &target, QThreadPool &jobs, QWidget *parent)
    : QWidget(parent)
    , m_symbol(target.icon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(target.name);
    // The target is captured by value because the worker may run after the caller's object is
    // gone. The pool is captured by reference for the second job, so it must outlive this widget.
    offThread(
        jobs, this, [target] { return appPath(target); },
        [this, &jobs](const std::optional<QString> &path) {
            if (!path)
                return;
            loadBundleIcon(*path, jobs, this, [this](const QIcon &icon) {
                m_appIcon = icon;
                update();
            });
        });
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

QString TargetIcon::bundleIconFile(const QString &bundlePath)
{
    const QString resources = bundlePath + u"/Contents/Resources"_s;
    // A named file that is missing or unreadable falls through to the others. canRead() does not
    // decode the whole picture, so reading can still fail later; loadBundleIcon() then turns to
    // the icon theme, as it does for an empty path.
    for (const QString &file : namedIconFiles(bundlePath, resources) + otherIconFiles(resources)) {
        if (QFileInfo(file).isFile() && QImageReader(file).canRead())
            return file;
    }
    return {};
}

void TargetIcon::loadBundleIcon(const QString &bundlePath, QThreadPool &jobs, QObject *context,
                                std::function<void(const QIcon &)> done)
{
    offThread(
        jobs, context, [bundlePath] { return readPicture(bundleIconFile(bundlePath)); },
        [bundlePath, done = std::move(done)](const QImage &picture) {
            // The icon theme is the interface thread's to ask.
            done(picture.isNull() ? themeIcon(bundlePath) : QIcon(QPixmap::fromImage(picture)));
        });
}

QSize TargetIcon::sizeHint() const
{
    return QSize(int(side), int(side));
}

void TargetIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Centred by hand, since a layout may give more room: in a widget 40 wide the frame starts at
    // 20 - 14 = 6.
    const QRectF frame(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    if (m_appIcon.isNull()) {
        IconTile::paint(painter, frame, m_symbol, accent());
        return;
    }
    // Stretched to the frame even when the bundle offers only a smaller picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap is asked for in device pixels, up to 56 × 56 at a ratio of 2, so the source rect
    // below is the pixmap's own and not the frame's.
    const QPixmap picture = m_appIcon.pixmap(QSize(int(side), int(side)), devicePixelRatioF());
    painter.drawPixmap(frame, picture, QRectF(picture.rect()));
}

} // namespace kavo
