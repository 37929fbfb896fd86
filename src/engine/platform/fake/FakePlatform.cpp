// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/fake/FakePlatform.h"
#include "engine/platform/linux/LinuxFolders.h"

#include "core/Clock.h"
#include "core/NativePath.h"
#include "engine/Files.h"
#include "engine/TreeRemover.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QUrl>
#include <utility>

using namespace Qt::StringLiterals;

namespace kavo {

// Answers platform queries from a root folder and from values a test has set, and hands the rest
// to LinuxPlatform. Setters only store state, and the matching overrides consult it later: failure
// messages are looked up by path before trashing or deleting, and scripted results by program
// before running. The home folders build on homeDir(), so they follow the root. The program tables
// are guarded by a mutex; the other settings are plain members, to be set before other threads
// read them.
FakePlatform::FakePlatform(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

FakePlatform &FakePlatform::installAt(const QString &root)
{
    auto platform = std::make_unique<FakePlatform>(root);
    // Taken before the pointer is moved away. The object keeps its address, so the reference holds
    // for as long as the installed platform lives.
    FakePlatform &fake = *platform;
    QDir().mkpath(fake.homeDir());
    Platform::install(std::move(platform));
    return fake;
}

QString FakePlatform::homeDir() const
{
    return m_root + u"/home"_s;
}

QString FakePlatform::userCacheDir() const
{
    // Ends in a slash, unlike the other folders here; placeTable() chops it off again.
    return homeDir() + u"/.cache/"_s;
}

QString FakePlatform::logsDir() const
{
    const QString dir = homeDir() + u"/.local/state/Kavo"_s;
    LinuxFolders::makePrivateFolders(dir);
    return dir;
}

QString FakePlatform::downloadsDir() const
{
    return homeDir() + u"/Downloads"_s;
}

QString FakePlatform::configHome() const
{
    return homeDir() + u"/.config"_s;
}

QString FakePlatform::dataHome() const
{
    return homeDir() + u"/.local/share"_s;
}

QString FakePlatform::homeTrashDir() const
{
    return homeDir() + u"/.local/share/Trash"_s;
}

QString FakePlatform::trashFilesDir() const
{
    return homeTrashDir() + u"/files"_s;
}

QStringList FakePlatform::volumeTops() const
{
    return m_volumeTops;
}

PlaceTable FakePlatform::placeTable() const
{
    // The fake stands in for both systems: macOS's applications and Library areas come
    // first, so tests of either layout find their folders inside the root.
    PlaceTable table = LinuxPlatform::placeTable();
    // The default table is recognised by its function's address, so only a test that picked
    // another one enters here.
    if (m_placeTable != &linuxPlaceTable) {
        // A test that picked another platform's table gets it whole, over the same roots.
        QHash<QString, QString> roots = table.roots;
        // With the root "/t" this turns "/t/home/.cache/" into "/t/home/.cache".
        roots.insert(u"USER_CACHE_DIR"_s, userCacheDir().chopped(1));
        return m_placeTable(std::move(roots));
    }
    // Built without roots because only its folder lists are borrowed; the result keeps the roots
    // of the Linux table.
    const PlaceTable mac = macPlaceTable({});
    table.dataAreas = mac.dataAreas + table.dataAreas;
    table.applicationFolders = mac.applicationFolders + table.applicationFolders;
    table.portableAppFolders = mac.portableAppFolders + table.portableAppFolders;
    table.commandFolders = mac.commandFolders + table.commandFolders;
    // Both layouts may name the same folder. The first occurrence stays, so the macOS order wins.
    for (QStringList *list : {&table.portableAppFolders, &table.commandFolders})
        list->removeDuplicates();
    return table;
}

QString FakePlatform::tempDir() const
{
    return m_root + u"/tmp"_s;
}

QString FakePlatform::systemPath(const QString &absolutePath) const
{
    // Joined without a separator, so the path must begin with a slash: "/t" and "/Applications"
    // give "/t/Applications".
    return m_root + absolutePath;
}

void FakePlatform::setVolumeCapacity(std::optional<VolumeCapacity> capacity)
{
    // A separate flag is needed because nullopt is itself a forced answer, the unreadable volume.
    m_capacityForced = true;
    m_capacity = capacity;
}

std::optional<VolumeCapacity> FakePlatform::volumeCapacity(const QString &path) const
{
    // Counted before the probe runs, so a test holding a worker in the probe already sees this
    // read.
    ++m_volumeReads;
    if (m_capacityProbe)
        m_capacityProbe();
    return m_capacityForced ? m_capacity : LinuxPlatform::volumeCapacity(path);
}

void FakePlatform::setRunningApplications(QList<RunningApp> apps)
{
    m_runningApps = std::move(apps);
}

QList<RunningApp> FakePlatform::runningApplications() const
{
    return m_runningApps;
}

} // namespace kavo

namespace kavo {

void FakePlatform::failRemovalOf(const QString &path, const QString &message)
{
    // Keys are compared as exact strings, so the path must be spelled as the later removal spells
    // it. A second call for the same path replaces the message.
    m_trashFailures.insert(path, message);
    m_deleteFailures.insert(path, message);
}

void FakePlatform::failTrashOf(const QString &path, const QString &message)
{
    m_trashFailures.insert(path, message);
}

Status FakePlatform::moveToTrash(const QString &path)
{
    if (m_trashFailures.contains(path))
        return Status::failure(m_trashFailures.value(path));
    if (!Engine::exists(path))
        return Status::failure(u"No such file or directory"_s);

    QDir().mkpath(trashFilesDir());
    QDir().mkpath(homeTrashDir() + u"/info"_s);
    // Names go through the lossless path codec: a name that is not UTF-8 is trashed too.
    const QString original = Engine::fileName(path);
    QString name = original;
    // Numbering starts at 2: if "a.txt" is taken, the item becomes "a.txt.2", then "a.txt.3".
    for (int n = 2; Engine::exists(trashFilesDir() + u'/' + name); ++n)
        name = original + u'.' + QString::number(n);

    const QByteArray infoPath = nativePath(homeTrashDir() + u"/info/"_s + name + u".trashinfo"_s);
    // The slash is exempt from encoding, so "/t/my file" is written as "/t/my%20file".
    const QByteArray infoText = "[Trash Info]\nPath=" + nativePath(path).toPercentEncoding("/")
        + "\nDeletionDate=" + Clock::now().toString(Qt::ISODate).toUtf8() + "\n";
    // The info file is created before the item moves. O_EXCL makes this fail when one of that name
    // exists, so another item's record is not overwritten.
    const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Status::failure(failureText(errno));
    [[maybe_unused]] const auto written = ::write(fd, infoText.constData(), size_t(infoText.size()));
    ::close(fd);
    // A rename cannot cross file systems. When it fails the item is still in its old place, so the
    // info file is taken back.
    if (::rename(nativePath(path).constData(), nativePath(trashFilesDir() + u'/' + name).constData()) != 0) {
        ::unlink(infoPath.constData());
        return Status::failure(u"Cannot move to the Trash"_s);
    }
    return Status::success();
}

Status FakePlatform::removeForever(const QString &path, const QString &root, ReadOnlyFolders readOnly)
{
    if (m_deleteFailures.contains(path))
        return Status::failure(m_deleteFailures.value(path));
    return LinuxPlatform::removeForever(path, root, readOnly);
}

void FakePlatform::setProgramResult(const QString &program, ProcessResult result)
{
    QMutexLocker lock(&m_programMutex);
    m_programResults.insert(program, std::move(result));
}

void FakePlatform::runForReal(const QString &program)
{
    QMutexLocker lock(&m_programMutex);
    m_realPrograms.insert(program);
}

QList<FakePlatform::ProgramRun> FakePlatform::programRuns() const
{
    QMutexLocker lock(&m_programMutex);
    return m_programRuns;
}

ProcessResult FakePlatform::runProcess(const QString &program, const QStringList &arguments)
{
    QMutexLocker lock(&m_programMutex);
    // Recorded before any decision, so refused programs show up in programRuns() too.
    m_programRuns.append({program, arguments});
    // A scripted result wins even when runForReal() named the same program.
    if (m_programResults.contains(program))
        return m_programResults.value(program);
    if (!m_realPrograms.contains(program)) {
        // exchange() returns the old value, so only the first refusal of this fake warns.
        if (!std::exchange(m_refusalTold, true))
            qWarning("FakePlatform: refused to run %s, which the test did not script", qPrintable(program));
        return {-1, u"Not scripted in this test: "_s + program};
    }
    // Released before the real run, so other threads can start or script programs while this one
    // is busy.
    lock.unlock();
    return LinuxPlatform::runProcess(program, arguments);
}

bool FakePlatform::open(const QUrl &url)
{
    m_openedUrls.append(url);
    return true;
}

void FakePlatform::setDesktopLook(ColorScheme scheme, bool reducesMotion)
{
    if (scheme == m_scheme && reducesMotion == m_reducesMotion)
        return;
    // Both values are stored before anyone is called, so a follower that reads the look back gets
    // the new one.
    m_scheme = scheme;
    m_reducesMotion = reducesMotion;
    for (const auto &[context, changed] : std::as_const(m_lookFollowers)) {
        // The QPointer turns null once its context is destroyed, and that follower is then
        // skipped.
        if (context)
            changed();
    }
}

void FakePlatform::followDesktopLook(QObject *context, std::function<void()> changed)
{
    m_lookFollowers.append({context, std::move(changed)});
}

void FakePlatform::failEmptyTrash(std::optional<QString> message)
{
    m_emptyTrashFailure = std::move(message);
}

TrashPlaces FakePlatform::trashPlaces() const
{
    TrashPlaces places = LinuxPlatform::trashPlaces();
    places.refusal = m_emptyTrashFailure;
    return places;
}

} // namespace kavo
