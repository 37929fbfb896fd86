// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's file manager: icons for items, and showing items in their folder.
#include "engine/platform/linux/LinuxPlatform.h"

#include "core/NativePath.h"
#include "engine/UniqueFd.h"
#include "engine/platform/linux/DBusAnswers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>
#include <QFileInfo>
#include <QDir>
#include <QMimeDatabase>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// A file manager that does not answer within this is taken as absent; the folder is then
// opened the plain way instead of leaving the user with nothing.
constexpr int fileManagerTimeoutMs = 3000;

// A file: address of the path's exact bytes: a name that is not UTF-8 is still found.
QByteArray fileUri(const QString &path)
{
    return "file://" + nativePath(path).toPercentEncoding("/");
}

void openWithXdgOpen(const QString &path)
{
    Platform::current().open(QUrl::fromEncoded(fileUri(path), QUrl::StrictMode));
}

void openFolderOf(const QString &path)
{
    // Without a file manager service the best we can do is open the folder that holds the
    // item; selecting it is then up to the user.
    openWithXdgOpen(path.left(std::max<qsizetype>(1, path.lastIndexOf(u'/'))));
}

// Asks the session's file manager (Nautilus, Dolphin, Nemo, Thunar…) through the
// freedesktop.org FileManager1 interface to open the items' folders with them selected.
// The call does not wait: a file manager that is slow to start must not freeze Kavo's
// window. With no bus, an error or no answer in time, the folder opens the plain way.
void showItemsThroughFileManager(const QStringList &paths)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(paths.first());
        return;
    }
    QStringList uris;
    for (const QString &path : paths)
        uris.append(QString::fromLatin1(fileUri(path)));
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
                                                       u"/org/freedesktop/FileManager1"_s,
                                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, fileManagerTimeoutMs));
    const QString first = paths.first();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [first](QDBusPendingCallWatcher *done) {
        if (done->isError())
            openFolderOf(first);
        done->deleteLater();
    });
}

// Only a file or a folder is handed on: a name that is (or was swapped for) a link, a FIFO
// or a device is not opened, since whatever opens it would follow or read it.
bool isOpenable(mode_t mode)
{
    return S_ISREG(mode) || S_ISDIR(mode);
}

// Hands the item to the desktop portal's OpenURI.OpenFile as an open descriptor, so the
// application the desktop picks gets exactly the item shown, even from inside a sandbox,
// and a name swapped for a link meanwhile is not followed. Without a portal the item's
// address goes to xdg-open.
void openThroughPortal(const QString &path)
{
    const UniqueFd item(::open(nativePath(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!item.isOpen() || ::fstat(item.fd(), &st) != 0 || !isOpenable(st.st_mode))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithXdgOpen(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s,
                                                       u"/org/freedesktop/portal/desktop"_s,
                                                       u"org.freedesktop.portal.OpenURI"_s, u"OpenFile"_s);
    // The descriptor object holds its own copy.
    call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(item.fd())) << QVariantMap();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, fileManagerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher *done) {
        // Only without a portal to ask: any other error is the portal's answer, respected.
        if (done->isError() && nobodyToAsk(done->error()))
            openWithXdgOpen(path);
        done->deleteLater();
    });
}

} // namespace

// From the name and the entry's own kind only: reading a file to guess its type would run on
// the interface thread for every row, and a FIFO or a file on a hung share would stop it.
QStringList LinuxPlatform::iconNames(const QString &path) const
{
    struct stat st;
    const bool known = ::lstat(nativePath(path).constData(), &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        // An application bundle is a folder to the file system but a program to the user.
        if (path.endsWith(u".app"_s))
            return {u"application-x-executable"_s, u"applications-other"_s};
        // A Flatpak is its folder in an installation ("…/flatpak/app/ID"); the icon it
        // exports is named by its application id.
        const QStringList steps = QDir::cleanPath(path).split(u'/');
        if (steps.size() >= 3 && steps.at(steps.size() - 2) == u"app"_s && steps.at(steps.size() - 3) == u"flatpak"_s)
            return {steps.last(), u"application-x-executable"_s, u"applications-other"_s};
        return {u"inode-directory"_s, u"folder"_s};
    }
    if (known && S_ISLNK(st.st_mode))
        return {u"inode-symlink"_s, u"emblem-symbolic-link"_s};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return {type.iconName(), type.genericIconName()};
}

void LinuxPlatform::openFile(const QString &path)
{
    openThroughPortal(path);
}

void LinuxPlatform::reveal(const QStringList &paths)
{
    if (!paths.isEmpty())
        showItemsThroughFileManager(paths);
}

} // namespace kavo
