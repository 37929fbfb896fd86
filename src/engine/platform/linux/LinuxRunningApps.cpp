// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/LinuxRunningApps.h"

#include "core/BoundedRead.h"
#include "engine/platform/linux/LinuxFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo {
namespace {

// Every file read here may be planted: desktop entries by any package or the user, and
// whatever lies inside a process's root by that process itself; a file that cannot be read
// is absent, which for a process means it is gone. A process's arguments and environment
// are at most a few megabytes together (ARG_MAX); the other files are small by nature.
constexpr qint64 argumentsLimit = 4 * 1024 * 1024;
constexpr qint64 smallFileLimit = 64 * 1024;
constexpr qint64 desktopEntryLimit = 256 * 1024;

QString linkTarget(const QString &link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    const QString target = length > 0 ? QFile::decodeName(QByteArray(buffer, length)) : QString();
    // The kernel marks an executable replaced by an upgrade; the path is still the app's.
    return target.endsWith(u" (deleted)"_s) ? target.chopped(10) : target;
}

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The wanted keys of one group of an ini-style file (desktop entries, .flatpak-info).
// Other keys, translations among them, are skipped without being decoded.
QHash<QByteArray, QString> readGroup(const std::optional<QByteArray> &file, QByteArrayView group,
                                     const QList<QByteArrayView> &keys)
{
    QHash<QByteArray, QString> values;
    bool inGroup = false;
    for (const QByteArray &rawLine : file.value_or(QByteArray()).split('\n')) {
        const QByteArrayView line = QByteArrayView(rawLine).trimmed();
        if (line.startsWith('[')) {
            if (inGroup)
                break; // a group's keys all stand together
            inGroup = line.endsWith(']') && line.sliced(1, line.size() - 2) == group;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inGroup || line.startsWith('#') || equals <= 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        if (keys.contains(key) && !values.contains(key.toByteArray()))
            values.insert(key.toByteArray(), QString::fromUtf8(line.sliced(equals + 1).trimmed()));
    }
    return values;
}

// Undoes the escapes a desktop entry's string values may hold.
QString unescapeValue(const QString &value)
{
    static const QString codes = u"sntr"_s, meanings = u" \n\t\r"_s;
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype code = value[i] == u'\\' && i + 1 < value.size() ? codes.indexOf(value[++i]) : -2;
        out += code >= 0 ? meanings[code] : value[i]; // "\\" and unknown escapes keep the character
    }
    return out;
}

// Programs that start or interpret other programs: matching a process by them would tie
// every shell or Python process to whichever entry happens to launch through one.
bool isLauncher(QString name)
{
    static const QSet<QString> launchers = {u"sh"_s, u"bash"_s, u"dash"_s, u"zsh"_s, u"fish"_s, u"env"_s,
        u"flatpak"_s, u"snap"_s, u"gapplication"_s, u"gio"_s, u"xdg-open"_s, u"sudo"_s, u"pkexec"_s,
        u"python"_s, u"perl"_s, u"ruby"_s, u"node"_s, u"java"_s, u"gjs"_s, u"mono"_s, u"wine"_s};
    // "python3.11" is still Python.
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == u'.'))
        name.chop(1);
    return launchers.contains(name);
}

// The program an Exec line runs: its first word once any `env VAR=value` prefix is gone.
// Quoting follows the shell's double quotes, which is what desktop entries use.
QString execProgram(const QString &exec)
{
    // "NAME=value"; a variable's name holds no "/", a program's path may hold a "=".
    const auto isAssignment = [](const QString &word) {
        return word.indexOf(u'=') > 0 && !word.left(word.indexOf(u'=')).contains(u'/');
    };
    const QStringList words = QProcess::splitCommand(exec);
    qsizetype i = 0;
    if (i < words.size() && baseName(words[i]) == u"env"_s)
        ++i;
    while (i < words.size() && (isAssignment(words[i]) || words[i].startsWith(u'-')))
        i += words[i] == u"-u"_s || words[i] == u"--unset"_s ? 2 : 1;
    return words.value(i);
}

// Folders that hold the programs of many applications, so they never tell one apart.
bool isCommonFolder(const QString &dir)
{
    static const QSet<QString> names = {u"bin"_s, u"sbin"_s, u"lib"_s, u"lib32"_s, u"lib64"_s,
                                        u"libexec"_s, u"games"_s, u"share"_s, u"local"_s};
    const QString name = baseName(dir);
    return dir.count(u'/') < 2 || names.contains(name) || name.contains(u"-linux-"_s)
        || dir == LinuxFolders::home();
}

// The first entry to claim a key keeps it, as the first folder keeps a desktop id.
void insertFirst(QHash<QString, qsizetype> &map, const QString &key, qsizetype entry)
{
    if (!key.isEmpty() && !map.contains(key))
        map.insert(key, entry);
}

struct DesktopEntry {
    QString id;
    QString name;
    QStringList programs; // from Exec and TryExec, launchers left out
    QString wmClass;
};

std::optional<DesktopEntry> loadEntry(const QString &id, const QString &path)
{
    const QHash<QByteArray, QString> values = readGroup(
        readBounded(path, desktopEntryLimit), "Desktop Entry",
        {"Type", "Name", "Exec", "TryExec", "StartupWMClass", "NoDisplay", "Hidden"});
    const auto isTrue = [&](const char *key) { return values.value(key) == u"true"_s; };
    if (values.value("Type") != u"Application"_s || isTrue("NoDisplay") || isTrue("Hidden"))
        return std::nullopt;
    DesktopEntry entry{id, unescapeValue(values.value("Name")), {},
                       unescapeValue(values.value("StartupWMClass"))};
    const QString exec = execProgram(unescapeValue(values.value("Exec")));
    for (const QString &program : {exec, unescapeValue(values.value("TryExec"))}) {
        if (!program.isEmpty() && !isLauncher(baseName(program)) && !entry.programs.contains(program))
            entry.programs.append(program);
    }
    return entry.name.isEmpty() ? std::nullopt : std::optional(entry);
}

// Desktop id to file for one applications folder; the id is the path below the folder with
// "/" turned into "-". Sorted, so that the same files always give the same answers.
QMap<QString, QString> desktopFilesIn(const QString &dir)
{
    QMap<QString, QString> files;
    const QDir root(dir);
    QDirIterator it(dir, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(root.relativeFilePath(path).chopped(8).replace(u'/', u'-'), path);
    }
    return files;
}

struct ProcessInfo {
    QString comm;
    QStringList argv;
    QString exe;
    QString unit;      // the systemd unit the process runs in, still escaped
    QString flatpakId; // the sandboxed application, if any
    QString appImage;  // the AppImage file the process was started from, if any
};

// systemd escapes every byte of a unit name but a few as "\xHH", "-" and "%" among them, so
// the escapes read as percent-encoding.
QString unescapeUnit(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8().replace("\\x", "%")));
}

// Desktop launchers start applications as "app[-<launcher>]-<id>-<random>.scope" or
// "app[-<launcher>]-<id>[@<random>].service". Split on the unescaped "-", every reading is a
// candidate desktop id, most literal first.
QStringList unitReadings(const QString &unit)
{
    QString body = unit.startsWith(u"app-"_s) ? unit.mid(4) : QString();
    QStringList bodies;
    if (body.endsWith(u".scope"_s)) {
        body.chop(6);
        if (body.lastIndexOf(u'-') > 0)
            bodies.append(body.left(body.lastIndexOf(u'-')));
        bodies.append(body);
    } else if (body.endsWith(u".service"_s)) {
        bodies.append(body.chopped(8).section(u'@', 0, 0));
    }
    QStringList ids;
    for (const QString &candidate : std::as_const(bodies)) {
        ids.append(unescapeUnit(candidate));
        if (candidate.indexOf(u'-') > 0)
            ids.append(unescapeUnit(candidate.section(u'-', 1)));
    }
    return ids;
}

// Every desktop entry the desktop would show, indexed the ways a process can point to one.
// Built once per scan.
class EntryTable {
public:
    explicit EntryTable(const QStringList &dirs)
    {
        // The first folder holding an id wins, even when its copy hides the application.
        for (const QString &dir : dirs) {
            const QMap<QString, QString> files = desktopFilesIn(dir);
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                if (!m_byId.contains(it.key()))
                    add(it.key(), it.value());
            }
        }
    }

    const DesktopEntry *byId(const QString &id) const { return firstOf(m_byId, {id}); }
    const DesktopEntry *byUnit(const QString &unit) const { return firstOf(m_byId, unitReadings(unit)); }

    const DesktopEntry *byProcess(const ProcessInfo &process) const
    {
        const QStringList programs = programsOf(process);
        QStringList names;
        for (const QString &program : programs)
            names.append(baseName(program));
        // The deepest install folder holding the executable is the most specific application.
        QStringList folders;
        for (qsizetype slash = process.exe.lastIndexOf(u'/'); slash > 0;
             slash = process.exe.lastIndexOf(u'/', slash - 1))
            folders.append(process.exe.left(slash));
        const DesktopEntry *entry = firstOf(m_byPath, programs);
        entry = entry ? entry : firstOf(m_byBaseName, names);
        entry = entry ? entry : firstOf(m_byWmClass, {process.comm, baseName(process.exe)});
        return entry ? entry : firstOf(m_byInstallDir, folders);
    }

private:
    // The executable and argv[0]; for a script started through its "#!" line, which runs as
    // the interpreter, also the script's path among the arguments.
    static QStringList programsOf(const ProcessInfo &process)
    {
        QStringList programs = {process.exe, process.argv.value(0)};
        const auto script = std::find_if(process.argv.cbegin() + 1, process.argv.cend(),
                                         [](const QString &arg) { return arg.startsWith(u'/'); });
        if (isLauncher(baseName(process.exe)) && script != process.argv.cend())
            programs.append(*script);
        return programs;
    }

    void add(const QString &id, const QString &path)
    {
        std::optional<DesktopEntry> entry = loadEntry(id, path);
        m_byId.insert(id, entry ? m_entries.size() : -1);
        if (!entry)
            return;
        const qsizetype index = m_entries.size();
        m_entries.append(std::move(*entry));
        for (const QString &program : m_entries.constLast().programs) {
            insertFirst(m_byBaseName, baseName(program), index);
            if (!QDir::isAbsolutePath(program))
                continue;
            const QString path = QDir::cleanPath(program);
            indexPath(path, index);
            // Launchers in /usr/bin are often links into the folder the application lives in.
            const QString real = QFileInfo(path).canonicalFilePath();
            if (!real.isEmpty() && real != path)
                indexPath(real, index);
        }
        insertFirst(m_byWmClass, m_entries.constLast().wmClass, index);
    }

    void indexPath(const QString &path, qsizetype entry)
    {
        insertFirst(m_byPath, path, entry);
        const QString dir = path.left(path.lastIndexOf(u'/'));
        if (!isCommonFolder(dir))
            insertFirst(m_byInstallDir, dir, entry);
    }

    const DesktopEntry *firstOf(const QHash<QString, qsizetype> &map, const QStringList &keys) const
    {
        for (const QString &key : keys) {
            if (const qsizetype index = key.isEmpty() ? -1 : map.value(key, -1); index >= 0)
                return &m_entries[index];
        }
        return nullptr;
    }

    QList<DesktopEntry> m_entries;
    QHash<QString, qsizetype> m_byId; // -1 when the id's winning file is not shown
    QHash<QString, qsizetype> m_byPath;
    QHash<QString, qsizetype> m_byBaseName;
    QHash<QString, qsizetype> m_byWmClass;
    QHash<QString, qsizetype> m_byInstallDir;
};

// The last folder of the process's own cgroup; a unit's children (such as the shells of a
// terminal) live in units of their own below it and are not the application.
QString unitOf(const QByteArray &cgroup)
{
    for (const QByteArray &line : cgroup.split('\n')) {
        if (line.startsWith("0::") || line.contains(":name=systemd:"))
            return QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
    }
    return {};
}

// An AppImage runs from a temporary mount; its runtime names the image file in APPIMAGE.
QString appImageOf(const QByteArray &environment)
{
    constexpr QByteArrayView key = "APPIMAGE=";
    for (const QByteArray &variable : environment.split('\0')) {
        if (variable.startsWith(key) && variable.size() > key.size())
            return QFile::decodeName(variable.mid(key.size()));
    }
    return {};
}

std::optional<ProcessInfo> readProcess(const QString &dir, uid_t user)
{
    struct stat info;
    if (::stat(QFile::encodeName(dir).constData(), &info) != 0 || info.st_uid != user)
        return std::nullopt;
    const std::optional<QByteArray> cmdline = readBounded(dir + u"/cmdline"_s, argumentsLimit);
    const std::optional<QByteArray> comm = readBounded(dir + u"/comm"_s, smallFileLimit);
    if (!cmdline || cmdline->isEmpty() || !comm)
        return std::nullopt; // a kernel thread, a zombie, or gone already
    ProcessInfo process;
    process.comm = QString::fromUtf8(comm->endsWith('\n') ? comm->chopped(1) : *comm);
    for (const QByteArray &arg : cmdline->chopped(cmdline->endsWith('\0') ? 1 : 0).split('\0'))
        process.argv.append(QFile::decodeName(arg));
    process.exe = linkTarget(dir + u"/exe"_s);
    process.unit = unitOf(readBounded(dir + u"/cgroup"_s, smallFileLimit).value_or(QByteArray()));
    const auto flatpakInfo = readGroup(readBounded(dir + u"/root/.flatpak-info"_s, smallFileLimit, FinalLink::refuse), "Application", {"name"});
    process.flatpakId = flatpakInfo.value("name");
    process.appImage = appImageOf(readBounded(dir + u"/environ"_s, argumentsLimit).value_or(QByteArray()));
    return process;
}

// The innermost "*.app" folder on the executable's path: a helper bundle inside another
// application is a bundle of its own.
QString bundlePathOf(const QString &exe)
{
    for (qsizetype end = exe.lastIndexOf(u".app/"_s); end > 0; end = exe.lastIndexOf(u".app/"_s, end - 1)) {
        if (exe[end - 1] != u'/')
            return exe.left(end + 4);
    }
    return {};
}

RunningApp identify(const ProcessInfo &process, const EntryTable &table)
{
    RunningApp app{process.comm, {}, process.appImage.isEmpty() ? bundlePathOf(process.exe) : process.appImage};
    const DesktopEntry *entry = nullptr;
    if (!process.flatpakId.isEmpty()) {
        // The sandbox names its application outright, whatever the program inside is called.
        app.bundleId = process.flatpakId;
        entry = table.byId(process.flatpakId);
    } else {
        entry = table.byUnit(process.unit);
        entry = entry ? entry : table.byProcess(process);
        app.bundleId = entry ? entry->id : QString();
    }
    app.name = entry ? entry->name : app.name;
    return app;
}

QList<int> processIds(const QString &procDir)
{
    QList<int> ids;
    for (const QString &name : QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (const int id = name.toInt(); id > 0 && name.front().isDigit())
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

QStringList defaultApplicationDirs()
{
    // Relative paths in these variables are invalid and must be ignored.
    const QString dataHomeValue = qEnvironmentVariable("XDG_DATA_HOME");
    const QString dataHome = QDir::isAbsolutePath(dataHomeValue) ? QDir::cleanPath(dataHomeValue)
                                                                 : LinuxFolders::home() + u"/.local/share"_s;
    QStringList dirs = {dataHome + u"/applications"_s};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = u"/usr/local/share:/usr/share"_s;
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs.append(QDir::cleanPath(dir) + u"/applications"_s);
    }
    // Flatpak keeps its user installation in the data home, like GLib's user data dir.
    dirs << dataHome + u"/flatpak/exports/share/applications"_s
         << u"/var/lib/flatpak/exports/share/applications"_s;
    dirs.removeDuplicates();
    return dirs;
}

QList<RunningApp> scanRunningApps(const RunningAppSources &sources)
{
    const EntryTable table(sources.applicationDirs);
    const uid_t user = ::getuid();
    QList<RunningApp> apps;
    QSet<std::pair<QString, QString>> seen;
    for (const int id : processIds(sources.procDir)) {
        const auto process = readProcess(sources.procDir + u'/' + QString::number(id), user);
        RunningApp app = process ? identify(*process, table) : RunningApp();
        if (app.name.isEmpty() || seen.contains({app.name, app.bundleId}))
            continue;
        seen.insert({app.name, app.bundleId});
        apps.append(std::move(app));
    }
    return apps;
}

} // namespace kavo
