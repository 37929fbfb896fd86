// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/LinuxFolders.h"

#include "core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace kavo::LinuxFolders {

namespace {

// Picks the folders the rest of the engine builds on: home, Downloads, the temporary folder and
// the mount points to search for a Trash. Candidates come from the environment, the account
// database or the caller, and one that fails its check gives way to the next or to a fixed or
// empty result. downloads and isSaneRoot share one test that compares link-resolved paths with the
// home folder passed in. No result is cached, so a changed environment shows at the next call.
bool isUsableHome(const QString &path)
{
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) != u"/"_s;
}

QString accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, hence the fallback size. The strings in
    // entry point into this buffer, so pw_dir must be decoded before it goes away.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    // A user without an entry is not an error: the call returns 0 and leaves found null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

// The path with links resolved; the cleaned path itself when it does not exist.
QString resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool isHomeOrAbove(const QString &folder, const QString &home)
{
    const QString dir = resolved(folder);
    const QString realHome = resolved(home);
    // The added slash keeps /home/al from counting as above /home/alice. "/" needs its own test,
    // since "//" would match no home.
    return dir == u"/"_s || dir == realHome || realHome.startsWith(dir + u'/');
}

} // namespace

QString home()
{
    for (const QString &candidate : {qEnvironmentVariable("HOME"), accountHome()}) {
        if (isUsableHome(candidate))
            return QDir::cleanPath(candidate);
    }
    return u"/nonexistent"_s;
}

QString downloads(const QString &configured, const QString &home)
{
    if (QDir::isAbsolutePath(configured) && !isHomeOrAbove(configured, home))
        return QDir::cleanPath(configured);
    const QString fallback = home + u"/Downloads"_s;
    if (QFileInfo(fallback).isDir() && !isHomeOrAbove(fallback, home))
        return fallback;
    return {};
}

bool isSaneRoot(const QString &configured, const QString &home)
{
    return !configured.isEmpty() && QDir::isAbsolutePath(configured) && !isHomeOrAbove(configured, home);
}

void makePrivateFolders(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    QString made;
    // mkdir makes one level at a time, so parents must come first.
    for (const QString &component : clean.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + component;
        ::mkdir(QFile::encodeName(made).constData(), 0700); // EEXIST for what is there already
    }
}

QString perUserTemp(const QString &cacheDir)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime);
    return QDir::cleanPath(cacheDir);
}

QStringList volumeTops(const QByteArray &mountTable)
{
    static const QSet<QByteArray> neverATrash{
        "autofs", "proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs", "mqueue", "debugfs",
        "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "binfmt_misc",
        "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs"};
    QStringList tops;
    for (const QByteArray &line : mountTable.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || neverATrash.contains(fields[2]))
            continue;
        // The table escapes spaces, tabs, line ends and backslashes in octal.
        QByteArray point = fields[1];
        // Backslashes come last: "\134040" must end as the literal text "\040", not as a space.
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        tops.append(pathFromNative(point));
    }
    return tops;
}

} // namespace kavo::LinuxFolders
