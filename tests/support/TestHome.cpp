// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestHome.h"

#include "core/Clock.h"
#include "core/Prefs.h"
#include "engine/Engine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kavo::test {

namespace {
// It serves as user id and group id alike. The child that drops root and the files handed over by
// handToNobody share it, which is what makes those files the child's own.
constexpr uid_t nobodyId = 65534;
}

TestHome::TestHome()
{
    QVERIFY2(m_root.isValid(), "cannot create a temporary folder");
    m_platform = &FakePlatform::installAt(m_root.path());
    const QString config = m_root.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    // The path applies only to QSettings objects created afterwards, so it is set before the first
    // preference is written below.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    // No test reaches the network: an update check that a test does not expect is refused at
    // once on this machine. A test of the check names a feed of its own.
    Prefs::set(Prefs::updateFeed, QStringLiteral("http://127.0.0.1:1/version.json"));
    Clock::reset();
}

// The body runs before m_root is destroyed, so the settings file being cleared is still in its
// temporary folder.
TestHome::~TestHome()
{
    // Preferences written by one test must not leak into the next.
    QSettings(QStringLiteral("Kavo"), QStringLiteral("Kavo")).clear();
    Clock::reset(); // so is time moved by a test
}

// An existing file is replaced. When the open fails, the macro records the failure and leaves this
// function only; the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

void writeFileOfSize(const QString &path, qint64 bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    // The range is counted in 32-bit words, hence the division: 4096 bytes take 1024 values.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    writeFile(path, data);
}

void allocateFile(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, qPrintable(path));
    // The error number is the return value, not errno. A length of zero is an error, so `bytes`
    // must be positive. The descriptor is closed before the check because a failing QVERIFY2
    // returns at once.
    const int failed = ::posix_fallocate(fd, 0, bytes);
    ::close(fd);
    QVERIFY2(failed == 0, "the file system cannot allocate without writing");
}

void setModified(const QString &path, const QDateTime &when)
{
    // Access and modification time both get `when`, cut to whole seconds.
    const struct timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    // For a plain file this yields nothing and only the last call below takes effect. Links are
    // changed themselves, not their targets.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), times, AT_SYMLINK_NOFOLLOW);
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

QStringList logMessages(SpaceScanLines spaceScan)
{
    QFile file(Engine::logPath());
    // A log that was never written reads as no messages.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList messages;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Cuts after the first space: "T peta ruang: x" becomes "peta ruang: x". Without a space
        // indexOf gives -1, so the whole line stays.
        const QString message = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        const bool scanLine = message.startsWith(QStringLiteral("peta ruang: "));
        // The newline that ends the log leaves an empty last piece, which is dropped here.
        if (!line.isEmpty() && (spaceScan == SpaceScanLines::keep || !scanLine))
            messages.append(message);
    }
    return messages;
}

namespace {

// Runs `work` in a forked child once `prepare` succeeded there, and returns what it returned.
std::optional<QByteArray> runInChild(const std::function<bool()> &prepare, const std::function<QByteArray()> &work)
{
    // The answer travels through this pipe, since nothing the child changes in memory reaches the
    // parent.
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    // The child leaves through _exit on each path, so it runs neither exit handlers nor the
    // destructors of objects copied by the fork, such as a TestHome that would delete the parent's
    // folder.
    if (child == 0) {
        ::close(fds[0]);
        if (!prepare())
            ::_exit(1);
        const QByteArray answer = work();
        // One write may take only part of the answer, so the loop continues from what was sent.
        for (qsizetype sent = 0; sent < answer.size();) {
            const auto n = ::write(fds[1], answer.constData() + sent, size_t(answer.size() - sent));
            if (n <= 0)
                ::_exit(1);
            sent += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // Reading comes before waitpid: a child with more to say than the pipe holds would otherwise
    // block forever. The end of the data shows only because the parent closed its own write end
    // first.
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that failed midway may have sent part of an answer, which is discarded. An empty
    // answer with exit code 0 is still a result, not nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

} // namespace

std::optional<QByteArray> runInChildProcess(const std::function<QByteArray()> &work)
{
    return runInChild([] { return true; }, work);
}

std::optional<QByteArray> runAsNobody(const std::function<QByteArray()> &work)
{
    return runInChild(
        [] {
            // Without root there is nothing to drop and the work runs as the current user.
            // Otherwise setuid comes last, because after it the process may no longer change its
            // groups.
            return ::getuid() != 0
                || (::setgroups(0, nullptr) == 0 && ::setgid(nobodyId) == 0 && ::setuid(nobodyId) == 0);
        },
        work);
}

std::optional<QByteArray> runWithPrivateMounts(const std::function<QByteArray()> &work)
{
    // A new namespace alone may still pass mounts back through shared propagation, so the whole
    // tree is made private as well.
    return runInChild(
        [] {
            // Mounts made from here on are the child's alone and vanish with it.
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        },
        work);
}

bool mountTmpfs(const QString &at)
{
    QDir().mkpath(at);
    return ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=16m") == 0;
}

bool bindMount(const QString &from, const QString &at)
{
    QDir().mkpath(at);
    // Without MS_REC, file systems mounted below `from` do not appear at `at`.
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(at).constData(), nullptr, MS_BIND, nullptr) == 0;
}

void handToNobody(const QString &path, const QString &top)
{
    // For path /t/a/b and top /t this opens /t/a, then /t, and stops. A path outside `top` opens
    // nothing.
    for (QString dir = QFileInfo(path).path(); dir.startsWith(top); dir = QFileInfo(dir).path()) {
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        if (dir == top)
            break;
    }
    ::lchown(QFile::encodeName(path).constData(), nobodyId, nobodyId);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), nobodyId, nobodyId);
}

} // namespace kavo::test
