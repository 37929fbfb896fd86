// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/LinuxPlatform.h"

#include "engine/platform/NativePlatform.h"
#include "engine/platform/linux/DesktopLook.h"
#include "engine/platform/linux/LinuxFolders.h"
#include "engine/platform/linux/LinuxRunningApps.h"

#include "core/BoundedRead.h"
#include "engine/TreeRemover.h"
#include "engine/platform/linux/GioTrash.h"
#include "core/NativePath.h"

#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <dirent.h>
#include <utility>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo {

std::unique_ptr<Platform> makeNativePlatform()
{
    return std::make_unique<LinuxPlatform>();
}

namespace {

// The value of a "Key:   123 kB" line of /proc/meminfo, in bytes.
std::optional<qint64> meminfoBytes(const QByteArray &meminfo, QByteArrayView key)
{
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        const QList<QByteArray> fields = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kib = fields.value(0).toLongLong(&ok);
        if (ok)
            return kib * 1024;
    }
    return std::nullopt;
}

// The kernel's own small files; bounded all the same, like everything read from outside.
QByteArray readProcFile(const char *path)
{
    constexpr qint64 procFileLimit = 16 * 1024 * 1024;
    return readBounded(QString::fromLatin1(path), procFileLimit).value_or(QByteArray());
}

// The absolute folders of a colon-separated list in the environment; relative ones are
// ignored, as the XDG rules say, and for PATH they would depend on the working folder.
QStringList absoluteDirsOf(const char *variable)
{
    QStringList dirs;
    for (const QString &dir : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs.append(QDir::cleanPath(dir));
    }
    return dirs;
}

} // namespace

QString LinuxPlatform::xdgDir(const char *variable, const QString &homeRelativeFallback) const
{
    // The rules ignore relative values. A root that is "/", the home folder itself or a
    // folder above it would make every place below it reach the user's own files ("the
    // chromium cache" becoming ~/chromium): it is ignored too.
    const QString value = qEnvironmentVariable(variable);
    if (LinuxFolders::isSaneRoot(value, homeDir()))
        return QDir::cleanPath(value);
    return homeDir() + u'/' + homeRelativeFallback;
}

QString LinuxPlatform::homeDir() const
{
    return LinuxFolders::home();
}

QString LinuxPlatform::userCacheDir() const
{
    return xdgDir("XDG_CACHE_HOME", u".cache"_s) + u'/';
}

QString LinuxPlatform::logsDir() const
{
    const QString dir = xdgDir("XDG_STATE_HOME", u".local/state"_s) + u"/Kavo"_s;
    LinuxFolders::makePrivateFolders(dir);
    return dir;
}

QString LinuxPlatform::downloadsDir() const
{
    // Qt reads user-dirs.dirs with a blocking open and no bound; it is handed over only when
    // it is a regular file of a sane size, otherwise the default folder stands.
    constexpr qint64 userDirsLimit = 64 * 1024;
    const bool userDirsSafe = checkOutsideFile(configHome() + u"/user-dirs.dirs"_s, userDirsLimit) != FileCheck::unsafe;
    const QString configured = userDirsSafe ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : QString();
    return LinuxFolders::downloads(configured, homeDir());
}

QString LinuxPlatform::dataHome() const
{
    return xdgDir("XDG_DATA_HOME", u".local/share"_s);
}

PlaceTable LinuxPlatform::placeTable() const
{
    PlaceTable table = linuxPlaceTable({{u"XDG_CACHE_HOME"_s, userCacheDir().chopped(1)},
                                        {u"XDG_CONFIG_HOME"_s, configHome()},
                                        {u"XDG_DATA_HOME"_s, dataHome()},
                                        {u"XDG_DOWNLOAD_DIR"_s, downloadsDir()}});
    // The session's own lists come on top of the fixed folders; as system places they stay
    // inside the test root of a fake.
    for (const QString &dir : absoluteDirsOf("XDG_DATA_DIRS"))
        table.applicationFolders.append(dir + u"/applications"_s);
    table.applicationFolders.removeDuplicates();
    table.commandFolders += absoluteDirsOf("PATH");
    table.commandFolders.removeDuplicates();
    return table;
}

QString LinuxPlatform::homeTrashDir() const
{
    return xdgDir("XDG_DATA_HOME", u".local/share"_s) + u"/Trash"_s;
}

QString LinuxPlatform::trashFilesDir() const
{
    return homeTrashDir() + u"/files"_s;
}

QStringList LinuxPlatform::volumeTops() const
{
    return LinuxFolders::volumeTops(readProcFile("/proc/self/mounts"));
}

QString LinuxPlatform::tempDir() const
{
    return LinuxFolders::perUserTemp(userCacheDir());
}

QString LinuxPlatform::systemPath(const QString &absolutePath) const
{
    return absolutePath;
}

std::optional<VolumeCapacity> LinuxPlatform::volumeCapacity(const QString &path) const
{
    struct statvfs info;
    if (::statvfs(nativePath(path).constData(), &info) != 0)
        return std::nullopt;
    const auto blockSize = static_cast<qint64>(info.f_frsize);
    return VolumeCapacity{static_cast<qint64>(info.f_bavail) * blockSize,
                          static_cast<qint64>(info.f_blocks) * blockSize};
}

Status LinuxPlatform::moveToTrash(const QString &path)
{
    return trashWithGio(path);
}

Status LinuxPlatform::removeForever(const QString &path, const QString &root, ReadOnlyFolders readOnly)
{
    return removeTree(path, root, readOnly);
}

TrashPlaces LinuxPlatform::trashPlaces() const
{
    return {.homeTrash = homeTrashDir(), .mountTops = volumeTops(), .userId = userId(), .refusal = std::nullopt};
}

std::optional<qint64> LinuxPlatform::trashSizeBySystem()
{
    // No desktop offers a second way to measure its Trash.
    return std::nullopt;
}

// The scan reads all of /proc and every desktop entry. A clean, a blocker check and the
// ownership index may each ask within moments of each other; they share one scan for a few
// seconds, and a caller that comes while a scan runs waits for it rather than starting another.
QList<RunningApp> LinuxPlatform::runningApplications() const
{
    constexpr qint64 freshForMs = 3000;
    std::lock_guard lock(m_runningMutex);
    if (!m_runningTaken.isValid() || m_runningTaken.hasExpired(freshForMs)) {
        m_running = scanRunningApps({.applicationDirs = defaultApplicationDirs()});
        m_runningTaken.start();
    }
    return m_running;
}

QString LinuxPlatform::ownBundlePath() const
{
    // Inside an AppImage the executable lives in a temporary mount; the image is the bundle.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    return appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
}

QString LinuxPlatform::ownVersion() const
{
    return QStringLiteral(KAVO_VERSION);
}

ProcessResult LinuxPlatform::runProcess(const QString &program, const QStringList &arguments)
{
    // A bare name would make QProcess search PATH; only absolute paths are run.
    if (!QDir::isAbsolutePath(program))
        return {-1, u"Not an absolute path: %1"_s.arg(program)};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {-1, process.errorString()};
    // QProcess drains the pipe while it waits, so a talkative child never blocks on it.
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

qint64 LinuxPlatform::swapUsedBytes() const
{
    const QByteArray meminfo = readProcFile("/proc/meminfo");
    const auto total = meminfoBytes(meminfo, "SwapTotal");
    const auto free = meminfoBytes(meminfo, "SwapFree");
    if (!total || !free)
        return 0;
    return std::max<qint64>(0, *total - *free);
}

std::optional<QDateTime> LinuxPlatform::bootTime() const
{
    for (const QByteArray &line : readProcFile("/proc/stat").split('\n')) {
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        if (ok)
            return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }
    return std::nullopt;
}

uint LinuxPlatform::userId() const
{
    return ::getuid();
}

QString LinuxPlatform::systemName() const
{
    return u"Linux"_s;
}

bool LinuxPlatform::hasFullDiskAccess() const
{
    // Linux has no such permission: what matters is that the home folder can be listed.
    // Permission bits are not the whole story (a sandbox or an AppArmor profile can refuse
    // what the mode allows), so the folder is really opened and read.
    DIR *home = ::opendir(nativePath(homeDir()).constData());
    if (!home)
        return false;
    const bool listed = ::readdir(home) != nullptr; // "." at least, unless reading fails
    ::closedir(home);
    return listed;
}

void LinuxPlatform::openAccessSettings()
{
    // There is no privacy page to open; the desktop's own settings program is the nearest
    // thing. The one of the running desktop comes first, as several may be installed.
    static constexpr std::pair<const char *, const char *> settingsPrograms[] = {
        {"GNOME", "gnome-control-center"},
        {"KDE", "systemsettings"},
        {"XFCE", "xfce4-settings-manager"},
        {"X-Cinnamon", "cinnamon-settings"},
        {"MATE", "mate-control-center"},
        {"LXQt", "lxqt-config"},
        {"Budgie", "budgie-control-center"},
    };
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    QStringList candidates;
    for (const auto &[desktop, program] : settingsPrograms) {
        const QString name = QString::fromLatin1(program);
        if (desktops.contains(QLatin1StringView(desktop), Qt::CaseInsensitive))
            candidates.prepend(name);
        else
            candidates.append(name);
    }
    // Only /usr/bin is searched: PATH is not ours to trust for a program started on a click.
    for (const QString &name : std::as_const(candidates)) {
        const QString program = QStandardPaths::findExecutable(name, {u"/usr/bin"_s});
        if (!program.isEmpty()) {
            QProcess::startDetached(program, {});
            return;
        }
    }
}

LinuxPlatform::LinuxPlatform() = default;

LinuxPlatform::~LinuxPlatform()
{
    // Gone already when the application went first: it deleted its child. One made off the
    // interface thread is left at exit, when the bus connection it holds is gone.
    if (QCoreApplication::instance())
        delete m_look.data();
}

DesktopLook &LinuxPlatform::desktopLook() const
{
    std::call_once(m_lookMade, [this] {
        auto *look = new DesktopLook(DesktopLook::Sources{
            QDBusConnection::sessionBus(), &gnomeInterfaceSetting, configHome() + u"/kdeglobals"_s});
        if (QCoreApplication *app = QCoreApplication::instance()) {
            look->moveToThread(app->thread());
            // A platform outlives the application (it is destroyed at exit); the look must
            // not, since the bus connection it listens on goes with the application. As the
            // application's child it is deleted in time. Only the interface thread may
            // touch the application's children; elsewhere the platform keeps it.
            if (QThread::currentThread() == app->thread())
                look->setParent(app);
        }
        m_look = look;
    });
    return *m_look;
}

ColorScheme LinuxPlatform::colorScheme() const
{
    return desktopLook().colorScheme();
}

bool LinuxPlatform::desktopReducesMotion() const
{
    return desktopLook().reducesMotion();
}

void LinuxPlatform::followDesktopLook(QObject *context, std::function<void()> changed)
{
    QObject::connect(&desktopLook(), &DesktopLook::changed, context, std::move(changed));
}

bool LinuxPlatform::open(const QUrl &url)
{
    // xdg-open hands the address to whatever the desktop has chosen for it.
    return QProcess::startDetached(u"/usr/bin/xdg-open"_s, {url.toString(QUrl::FullyEncoded)});
}

} // namespace kavo
