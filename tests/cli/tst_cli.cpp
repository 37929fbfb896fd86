// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, driven as a person or a timer drives it: the real kavo executable in a
// throw-away home, with no display.
#include "cli/CliWorld.h"
#include "support/TestHome.h"

#include "cache/CacheCatalogue.h"
#include "cli/Json.h"
#include "core/NativePath.h"
#include "engine/Engine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kavo;

namespace {

using test::Run;
using test::World;

// The first cache target of the catalogue that is a plain folder, with that folder
// expanded in the world's home.
std::pair<QString, QString> someCacheTarget()
{
    // The search takes the first fitting target in the catalogue's own order. Engine::url expands
    // "~/" with this process's HOME, which the World constructor has just set, so a World must
    // exist before this is called; otherwise the folder would lie in the real home.
    for (const CacheTarget &target : quickTargets()) {
        // A place in the home folder itself, named without a pattern, is the same for the test
        // and for the kavo it starts.
        if (!target.codexReleases && !target.paths.isEmpty() && target.blockers.isEmpty()
            && target.paths.first().startsWith(u"~/"_s) && !target.paths.first().contains(u'*'))
            return {target.id, Engine::url(target.paths.first())};
    }
    // An empty pair means that no target fitted. A caller that builds a path from the second part
    // needs the first to be non-empty, which reportJsonHoldsEveryFinding checks before it writes.
    return {};
}

// Returns the first object whose `key` holds the string `value`, or an empty object when none
// does. Reading fields of that empty object yields defaults such as 0, "" and false, so a check
// that something is absent proves little unless the object is known to have been found.
QJsonObject findBy(const QJsonArray &items, const QString &key, const QString &value)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value(key).toString() == value)
            return item.toObject();
    }
    return {};
}

// Keeps the order of the array, so comparing the result with a list checks the ranking as well as
// the names. A missing array gives an empty list, which the depth tests use to mean "not opened".
QStringList namesOf(const QJsonArray &entries)
{
    QStringList names;
    for (const QJsonValue &entry : entries)
        names.append(entry[u"name"_s].toString());
    return names;
}

// lstat measures a link itself rather than its target. st_blocks counts units of 512 bytes
// whatever the file system's block size, so 8 blocks are 4096 bytes. Failure gives -1, since 0 is
// a size a short link can really have.
qint64 ownAllocatedBytes(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// A home whose ranking is known: Videos, then Projects (a.bin and sub/b.bin), then
// notes.txt, then "shortcut", a link to Videos that holds next to nothing itself.
void buildRankedHome(const World &world)
{
    // The totals are 3'000'000 for Videos, 1'500'000 for Projects and 200'000 for notes.txt. The
    // gaps are wide enough that rounding to blocks and the folders' own blocks do not change the
    // order that several tests compare. Changing a size here changes what those tests expect.
    test::allocateFile(world.path(u"Videos/film.bin"_s), 3'000'000);
    test::allocateFile(world.path(u"Projects/a.bin"_s), 1'000'000);
    test::allocateFile(world.path(u"Projects/sub/b.bin"_s), 500'000);
    test::writeFileOfSize(world.path(u"notes.txt"_s), 200'000);
    // The target is stored as the bare word "Videos", resolved from the link's own folder, and
    // mapRanksTheHome expects exactly that text back. QVERIFY returns from this helper alone: a
    // failure is recorded, but the calling test carries on.
    QVERIFY(::symlink("Videos", QFile::encodeName(world.path(u"shortcut"_s)).constData()) == 0);
}

// The text line of the ranking whose name cell is `name`, with its indentation.
QString lineNamed(const QString &text, const QString &name)
{
    // The name must be followed by a space or the line's end, so that "f01" is not found inside a
    // longer name. Escaping matters for names with dots or parentheses, such as "notes.txt" and
    // "Locked/ (unreadable)". With MultilineOption, ^ and $ match at the borders of each line.
    const QRegularExpression line(u"^ *"_s + QRegularExpression::escape(name) + u"( |$).*$"_s,
                                  QRegularExpression::MultilineOption);
    // Without a match this is an empty string, and the tests read that as "the name is not shown".
    // When several lines would match, the first one counts.
    return line.match(text).captured(0);
}

qsizetype indentOf(const QString &line)
{
    // "    a.bin" gives 4. The bound is tested before the character, so an empty line gives 0 and
    // a line of spaces gives its length.
    qsizetype spaces = 0;
    while (spaces < line.size() && line[spaces] == u' ')
        ++spaces;
    return spaces;
}

} // namespace

// QtTest runs the private slots one after another, and a slot ending in _data supplies the rows
// for the test of the same name. A test builds at most one World: the constructor also rewrites
// this process's HOME and XDG variables, so a second World alive beside the first would redirect
// the paths that Engine computes here.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void usageErrorsExitTwo_data();
    void usageErrorsExitTwo();
    void helpAndVersion();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void reportJsonHoldsEveryFinding();
    void reportForAPerson();
    void reportNamesEveryPlaceOfACache();
    void jsonPathCarriesUndecodableBytes_data();
    void jsonPathCarriesUndecodableBytes();
    void undecodableNameCarriesItsBytes();
    void interruptedCommandExits130_data();
    void interruptedCommandExits130();
    void dryRunRemovesNothing();
    void cleanCachesDeletesAndLogs();
    void linuxCachesGoAndProfilesStay();
    void failedRemovalExitsOneAndNamesTheItem();
    void emptyTrashRefusesWithoutTerminal();
    void emptyTrashWithYes();
    void refusedTrashIsNeverEmptied();
    void homeAsCacheRootIsIgnored();
    void stopLeavesWhatWasNotReached_data();
    void stopLeavesWhatWasNotReached();
    void timerUnitsVerify();
    void mapRanksTheHome();
    void mapForAPerson();
    void mapTakesARelativePath_data();
    void mapTakesARelativePath();
    void mapDepthOpensFolders_data();
    void mapDepthOpensFolders();
    void mapKeepsDeepLevelsShort();
    void mapRefusesWhatIsNotAFolder_data();
    void mapRefusesWhatIsNotAFolder();
    void mapMarksUnreadableFolders();
    void mapLeavesOtherFileSystemsClosed();
    void mapListsTheLargestFiles();
    void duplicatesListsTheGroups();
    void duplicatesOfNamedFolders();
    void duplicatesRefusesWhatIsNotAFolder();
};

void TestCli::usageErrorsExitTwo_data()
{
    // A row is a full argument list that has to be refused before any work starts. The rows cover
    // unknown words, an option given to the wrong command, missing values, and numbers below 1 or
    // not numbers at all, in both the "--depth 0" and the "--depth=-1" spelling.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_s};
    QTest::newRow("clean without what") << QStringList{u"clean"_s};
    QTest::newRow("clean something else") << QStringList{u"clean"_s, u"everything"_s};
    QTest::newRow("option of another command") << QStringList{u"report"_s, u"--yes"_s};
    QTest::newRow("unknown option") << QStringList{u"empty-trash"_s, u"--force"_s};
    QTest::newRow("map depth 0") << QStringList{u"map"_s, u"--depth"_s, u"0"_s};
    QTest::newRow("map depth not a number") << QStringList{u"map"_s, u"--depth"_s, u"x"_s};
    QTest::newRow("map depth=-1") << QStringList{u"map"_s, u"--depth=-1"_s};
    QTest::newRow("map depth without value") << QStringList{u"map"_s, u"--depth"_s};
    // map takes one path at the most, whereas duplicates accepts several, as
    // duplicatesOfNamedFolders shows.
    QTest::newRow("map two paths") << QStringList{u"map"_s, u"/tmp"_s, u"/usr"_s};
    QTest::newRow("map largest 0") << QStringList{u"map"_s, u"--largest"_s, u"0"_s};
    QTest::newRow("map largest without value") << QStringList{u"map"_s, u"--largest"_s};
    QTest::newRow("duplicates min-size 0") << QStringList{u"duplicates"_s, u"--min-size"_s, u"0"_s};
    // The minimum size is a plain count of bytes: "1M" is refused rather than read as 1.
    QTest::newRow("duplicates min-size with a unit") << QStringList{u"duplicates"_s, u"--min-size=1M"_s};
    QTest::newRow("duplicates min-size without value") << QStringList{u"duplicates"_s, u"--min-size"_s};
    QTest::newRow("duplicates depth") << QStringList{u"duplicates"_s, u"--depth"_s, u"2"_s};
}

void TestCli::usageErrorsExitTwo()
{
    QFETCH(QStringList, arguments);
    const World world;
    const Run run = world.run(arguments);
    // Exit code 2 stands for a command that was refused as given. It is distinct from 1, for a
    // command that ran into a failure, and 130, for one that was interrupted.
    QCOMPARE(run.code, 2);
    // The usage text belongs on the error stream here, so that a script reading the output does
    // not take it for a result. With --help the same text goes to the output instead.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(u"Usage:"_s), qPrintable(run.err));
    QVERIFY2(run.err.contains(u"kavo clean caches"_s), qPrintable(run.err));
}

void TestCli::helpAndVersion()
{
    const World world;
    const Run help = world.run({u"--help"_s});
    QCOMPARE(help.code, 0);
    for (const char *command :
         {"kavo report", "kavo clean caches", "kavo empty-trash", "kavo map", "--depth N", "kavo duplicates", "--min-size"})
        QVERIFY2(help.out.contains(command), help.out.constData());
    const Run version = world.run({u"--version"_s});
    QCOMPARE(version.code, 0);
    // The two string literals join at compile time, so the expected text follows the version the
    // build defines. trimmed() takes off the line break at the end.
    QCOMPARE(version.out.trimmed(), QByteArray("Kavo " KAVO_VERSION));
}

void TestCli::textsFollowTheLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("usage");
    QTest::addColumn<QByteArray>("mapHeading");
    QTest::addColumn<QString>("more");
    QTest::newRow("English") << QByteArray("en") << QByteArray("Usage:") << QByteArray("Space map") << u"… 2 more"_s;
    QTest::newRow("Indonesian") << QByteArray("id") << QByteArray("Pemakaian:") << QByteArray("Peta ruang")
                                << u"… 2 lainnya"_s;
}

void TestCli::textsFollowTheLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, usage);
    QFETCH(QByteArray, mapHeading);
    QFETCH(QString, more);
    const World world;
    // The language comes from the stored preference in the throw-away config folder. It is written
    // before the first run, and since a run is a new process, that process finds it at its start.
    test::writeFile(world.preferences(), "[General]\nlanguage=" + language + "\n");
    QVERIFY(world.run({u"--help"_s}).out.startsWith(usage));
    const Run report = world.run({u"report"_s});
    QCOMPARE(report.code, 0);
    QVERIFY2(report.out.contains(mapHeading), report.out.constData());
    // Twelve files in one folder are two more than a nested level lists, so ten are shown and the
    // last line counts 12 - 10 = 2. That number is what the "more" column of the rows expects.
    for (int i = 0; i < 12; ++i)
        test::writeFile(world.path(u"Many/f%1"_s.arg(i)), "x");
    const Run map = world.run({u"map"_s, u"--depth"_s, u"2"_s});
    QCOMPARE(map.code, 0);
    QVERIFY2(QString::fromUtf8(map.out).contains(more), map.out.constData());
}

void TestCli::reportJsonHoldsEveryFinding()
{
    const World world;
    const auto [cacheId, cacheFolder] = someCacheTarget();
    // Stops the test when the catalogue offers no fitting target. With an empty folder, the paths
    // built below would start at the root of the file system.
    QVERIFY(!cacheId.isEmpty());
    test::writeFileOfSize(cacheFolder + u"/entry"_s, 300'000);
    test::writeFileOfSize(world.path(u"Downloads/film.mkv"_s), 200'000);
    test::writeFileOfSize(world.path(u"Projects/big.bin"_s), 500'000);
    world.trash(u"old.txt"_s, 100'000);
    // Where the space scan looks for data of removed applications differs by platform
    // generation; one of these two is such a place.
    const QStringList leftovers{world.path(u"Library/Application Support/Zorblax"_s), world.root() + u"/config/Zorblax"_s};
    // Both candidates are filled because the test does not know which of them this platform's scan
    // visits. The check further down that exactly one leftover is found holds because the other
    // lies outside the places scanned.
    for (const QString &folder : leftovers) {
        test::allocateFile(folder + u"/store.db"_s, 120'000'000);
        // The date is set after the file is written, because creating store.db inside the folder
        // would set the folder's modification time back to now and make it look in use.
        test::setModified(folder, QDateTime::currentDateTime().addDays(-30));
    }
    // Recorded before the run so that the end of the test can tell whether a report, which should
    // read and not write, created the preferences file.
    const QByteArray preferencesBefore = QFile::exists(world.preferences()) ? "exists" : "absent";

    const Run run = world.run({u"report"_s, u"--json"_s});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err)); // no progress without a terminal
    // Run::json() drops parse errors and would turn broken output into an empty object. Parsing
    // here with a QJsonParseError makes the failure say what was wrong with the text.
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    // Indexing into something absent gives an undefined value, and its toInteger() is 0. The
    // comparison with 0 therefore also fails when "disk" or "capacity" is not there.
    QVERIFY(report[u"disk"_s][u"capacity"_s].toInteger() > 0);
    QVERIFY(report[u"disk"_s][u"free"_s].toInteger() > 0);
    const QJsonObject cache = findBy(report[u"caches"_s].toArray(), u"id"_s, cacheId);
    QVERIFY(cache[u"bytes"_s].toInteger() >= 300'000);
    QCOMPARE(cache[u"places"_s].toArray(), QJsonArray{cacheFolder});
    // The default of true is the wrong answer on purpose: a missing or non-boolean "skipped" then
    // fails, while a plain toBool() would let it pass as false.
    QCOMPARE(cache[u"skipped"_s].toBool(true), false);

    const QJsonArray found = report[u"leftovers"_s].toArray();
    QCOMPARE(found.size(), 1);
    const QJsonObject leftover = found.first().toObject();
    QVERIFY(leftovers.contains(leftover[u"path"_s].toString()));
    QVERIFY(leftover[u"bytes"_s].toInteger() >= 120'000'000);
    // The folder was aged by 30 days and the limit is 29, which leaves a day for rounding to whole
    // seconds and for the time the test takes. Validity is checked first because text that cannot
    // be parsed gives an invalid date, and comparing that would prove nothing.
    const QDateTime lastUsed = QDateTime::fromString(leftover[u"lastUsed"_s].toString(), Qt::ISODate);
    QVERIFY(lastUsed.isValid() && lastUsed < QDateTime::currentDateTime().addDays(-29));
    QVERIFY(!leftover[u"why"_s].toString().isEmpty());
    QVERIFY(!leftover[u"place"_s].toString().isEmpty());

    // An item of the map is looked up by its full path, while "place" and "name" split the same
    // path for display: "~" and "Projects".
    const QJsonObject projects = findBy(report[u"map"_s].toArray(), u"path"_s, world.path(u"Projects"_s));
    QVERIFY(projects[u"bytes"_s].toInteger() >= 500'000);
    QCOMPARE(projects[u"place"_s].toString(), u"~"_s);
    QCOMPARE(projects[u"name"_s].toString(), u"Projects"_s);
    const QJsonObject film = findBy(report[u"downloads"_s].toArray(), u"path"_s, world.path(u"Downloads/film.mkv"_s));
    QVERIFY(film[u"bytes"_s].toInteger() >= 200'000);
    QVERIFY(report[u"trash"_s][u"bytes"_s].toInteger() >= 100'000);
    QVERIFY(report[u"applications"_s].isArray());
    QVERIFY(report[u"appData"_s].isArray());
    const QJsonObject restart = report[u"restart"_s].toObject();
    QVERIFY(restart[u"suggested"_s].isBool());
    QVERIFY(restart[u"uptimeSeconds"_s].toInteger() > 0);
    // Checked for presence alone, since 0 is a proper value on a machine that uses no swap.
    QVERIFY(restart.contains(u"swapBytes"_s));

    // Read-only: everything measured is still there, and no preference was stored.
    QVERIFY(QFile::exists(cacheFolder + u"/entry"_s));
    QVERIFY(QFile::exists(world.trashFiles() + u"/old.txt"_s));
    QCOMPARE(QFile::exists(world.preferences()) ? "exists" : "absent", preferencesBefore);
}

void TestCli::reportForAPerson()
{
    const World world;
    const auto [cacheId, cacheFolder] = someCacheTarget();
    test::writeFileOfSize(cacheFolder + u"/entry"_s, 300'000);
    test::writeFileOfSize(world.path(u"Projects/big.bin"_s), 2'000'000);
    test::writeFileOfSize(world.path(u"Music/small.ogg"_s), 100'000);

    // Qt names every plugin it loads when asked to: a command loads no platform plugin.
    QProcessEnvironment debugPlugins;
    debugPlugins.insert(u"QT_DEBUG_PLUGINS"_s, u"1"_s);
    const Run run = world.run({u"report"_s}, false, debugPlugins);
    QCOMPARE(run.code, 0);
    // Qt's platform plugins live in a folder called "platforms", so with plugin debugging on, a
    // search for one would put that word on the error stream.
    QVERIFY2(!run.err.contains(u"platforms"_s), qPrintable(run.err));
    const QString text = QString::fromUtf8(run.out);
    // Escape (033) starts a terminal colour sequence. World::run reads the output through a pipe,
    // so none should appear.
    QVERIFY2(!text.contains(u'\033'), "colour only on a terminal");
    for (const QString &heading : {u"Disk:"_s, u"Cache"_s, u"App leftovers"_s, u"Space map"_s, u"Downloads"_s,
                                   u"Trash:"_s, u"Applications"_s, u"App data"_s, u"Restart:"_s})
        QVERIFY2(text.contains(heading), qPrintable(heading + u" missing in\n"_s + text));
    // The space map lists the largest first, sizes aligned on the right edge.
    const qsizetype projects = text.indexOf(u"  Projects"_s), music = text.indexOf(u"  Music"_s);
    // The two leading spaces tie the match to an indented row. Projects holds 2'000'000 bytes and
    // Music 100'000, so Projects has to come first.
    QVERIFY2(projects >= 0 && music > projects, qPrintable(text));
    const QString projectsLine = text.sliced(projects).section(u'\n', 0, 0);
    const QString musicLine = text.sliced(music).section(u'\n', 0, 0);
    // Rows of equal length that end in their size have their sizes flush on the right, even though
    // "Projects" and "Music" differ in length.
    QCOMPARE(projectsLine.size(), musicLine.size());
    QVERIFY(projectsLine.endsWith(u"MB"_s) || projectsLine.endsWith(u"KB"_s));
}

// A cache row names every folder its clean deletes, not only the first.
void TestCli::reportNamesEveryPlaceOfACache()
{
    const World world;
    const QString caches = world.root() + u"/cache"_s; // XDG_CACHE_HOME
    // Both folders belong to one cache row. The report puts the row's total, about 500'000 bytes,
    // on the line of the first folder and gives uv's folder a line of its own without a size,
    // which the last check looks for.
    test::writeFileOfSize(caches + u"/pip/http/a.whl"_s, 300'000);
    test::writeFileOfSize(caches + u"/uv/wheels/b.whl"_s, 200'000);
    const Run run = world.run({u"report"_s});
    QCOMPARE(run.code, 0);
    const QString text = QString::fromUtf8(run.out);
    const qsizetype pip = text.indexOf(caches + u"/pip"_s), uv = text.indexOf(caches + u"/uv"_s);
    QVERIFY2(pip >= 0 && uv > pip, qPrintable(text));
    static const QRegularExpression size(u"\\d (KB|MB|GB)"_s);
    QVERIFY2(!text.sliced(uv).section(u'\n', 0, 0).contains(size), "the total stands once, on the first line");
}

void TestCli::jsonPathCarriesUndecodableBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("hex");
    // The bytes c3 a9 are a proper UTF-8 "é", so the path survives decoding and no hex copy is
    // needed.
    QTest::newRow("UTF-8") << QByteArray("/home/u/caf\xc3\xa9") << u"/home/u/café"_s << false;
    QTest::newRow("Latin-1 byte") << QByteArray("/home/u/caf\xe9") << u"/home/u/caf\uFFFD"_s << true;
    // e2 82 begins a three-byte character that the "-" cuts short, and ff does not occur in UTF-8.
    // The two bytes of the cut sequence show as one U+FFFD apiece, so three replacement characters
    // stand in the text in total.
    QTest::newRow("cut sequence") << QByteArray("/home/u/\xe2\x82-\xff") << u"/home/u/\uFFFD\uFFFD-\uFFFD"_s << true;
}

void TestCli::jsonPathCarriesUndecodableBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, hex);
    QJsonObject object;
    // putPath stores readable text under the given key. When decoding lost something it adds a
    // second key with "Hex" at the end, which holds the original bytes. A reader can then take the
    // presence of "pathHex" as the sign that "path" is for display and cannot be used to open the
    // file.
    cli::putPath(object, u"path"_s, pathFromNative(bytes));
    QCOMPARE(object[u"path"_s].toString(), shown);
    QCOMPARE(object.contains(u"pathHex"_s), hex);
    if (hex)
        QCOMPARE(QByteArray::fromHex(object[u"pathHex"_s].toString().toLatin1()), bytes);
}

void TestCli::undecodableNameCarriesItsBytes()
{
    const World world;
    const QByteArray name("caf\xe9-\xff");
    // The home's path is encoded to bytes first and the raw name is appended afterwards. Going
    // through QString would replace e9 and ff, and the folder would get a different name.
    const QByteArray folder = QFile::encodeName(world.home()) + '/' + name;
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    // QFile cannot reach such a name: write through the bytes themselves.
    const int fd = ::open((folder + "/inside").constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    const QByteArray bytes(100'000, 'k');
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    // A folder with an ordinary name serves as the counterpart: its entry has to come without
    // "pathHex", which shows that the hex copy is not simply added everywhere.
    test::writeFileOfSize(world.path(u"Downloads/plain.txt"_s), 10'000);

    // Both commands run while the folder exists, and it is removed before their results are
    // checked. A failed QCOMPARE leaves the function at once, so cleaning up at the end would be
    // skipped and the folder would stay behind.
    const Run run = world.run({u"report"_s, u"--json"_s});
    const Run ranking = world.run({u"map"_s, u"--json"_s});
    ::unlink((folder + "/inside").constData()); // QTemporaryDir cannot remove such a name
    ::rmdir(folder.constData());
    QCOMPARE(ranking.code, 0);
    // Looking the entry up by its hex bytes already checks them: if "pathHex" were absent or
    // different, the object would be empty and the name check below would fail.
    const QJsonObject ranked =
        findBy(ranking.json()[u"entries"_s].toArray(), u"pathHex"_s, QString::fromLatin1(folder.toHex()));
    QCOMPARE(ranked[u"name"_s].toString(), u"caf\uFFFD-\uFFFD"_s);
    QVERIFY(ranked[u"size"_s].toInteger() >= 100'000);
    QCOMPARE(run.code, 0);
    const QJsonArray map = run.json()[u"map"_s].toArray();
    const QJsonObject item = findBy(map, u"pathHex"_s, QString::fromLatin1(folder.toHex()));
    QVERIFY(!item.isEmpty());
    QCOMPARE(item[u"path"_s].toString(), world.home() + u"/caf\uFFFD-\uFFFD"_s);
    QCOMPARE(item[u"name"_s].toString(), u"caf\uFFFD-\uFFFD"_s);
    const QJsonObject plain = findBy(map, u"name"_s, u"Downloads"_s);
    // Needed before the next check, because an entry that was not found would also contain no
    // "pathHex".
    QVERIFY(!plain.isEmpty());
    QVERIFY(!plain.contains(u"pathHex"_s));
}

void TestCli::interruptedCommandExits130_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("filesPerFolder"); // enough work that Ctrl+C lands in the middle of it
    // The number is multiplied by 200 folders. One file per folder is 200 files for report, and 60
    // make 12'000 for map and duplicates, whose work is otherwise over too quickly.
    QTest::newRow("report") << QStringList{u"report"_s, u"--json"_s} << 1;
    QTest::newRow("map") << QStringList{u"map"_s, u"--depth"_s, u"3"_s, u"--json"_s} << 60;
    QTest::newRow("duplicates") << QStringList{u"duplicates"_s, u"--min-size"_s, u"1"_s, u"--json"_s} << 60;
}

void TestCli::interruptedCommandExits130()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, filesPerFolder);
    const World world;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < filesPerFolder; ++j)
            test::writeFile(world.path(u"Many/d%1/f%2"_s.arg(i).arg(j)), "x");
    }
    // World::run waits until kavo has ended, but this test has to act while it runs. It therefore
    // starts the process itself and takes over the world's environment, so that kavo still works
    // in the throw-away home.
    QProcess process;
    process.setProcessEnvironment(world.environment());
    process.start(QStringLiteral(KAVO_EXECUTABLE), arguments);
    QVERIFY(process.waitForStarted());
    // Only once kavo catches Ctrl+C does the signal mean "stop" rather than "die".
    const QString status = u"/proc/%1/status"_s.arg(process.processId());
    // SigCgt in /proc/PID/status is a hexadecimal mask of the signals a process handles, with
    // signal n at bit n - 1. SIGINT is 2, so its bit is found by shifting right once: 4002
    // (signals 2 and 15) becomes 2001, whose lowest bit is 1. Before kavo installs its handler the
    // bit is 0.
    const auto catchesInterrupt = [&status] {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString caught = QRegularExpression(u"SigCgt:\\s*([0-9a-f]+)"_s).match(QString::fromLatin1(file.readAll())).captured(1);
        return ((caught.toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1) != 0;
    };
    // Looked at every millisecond rather than QTRY's fifty: a map is over in a fraction of a second.
    const QDeadlineTimer patience(30'000);
    // Ends on whichever comes first: the handler is installed, the process is over, or the 30
    // seconds have run out. The checks below tell the three apart.
    while (!catchesInterrupt() && process.state() != QProcess::NotRunning && !patience.hasExpired())
        QTest::qWait(1);
    QVERIFY(!patience.hasExpired());
    // Ending early says nothing about how interrupts are handled, so the test is skipped rather
    // than failed. The state has to be checked before kill: processId() is 0 for a process that
    // has ended, and kill with 0 would signal the test's own process group.
    if (process.state() == QProcess::NotRunning)
        QSKIP("the command ended before it could be interrupted");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(240'000));
    // kavo has to catch the signal and return by itself. Dying from it would be a CrashExit; 130
    // is the shell's convention of 128 plus the signal number, 2.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    // An interrupted run prints nothing, so a reader of --json does not mistake a partial result
    // for a full one.
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void TestCli::dryRunRemovesNothing()
{
    const World world;
    const auto [cacheId, cacheFolder] = someCacheTarget();
    test::writeFileOfSize(cacheFolder + u"/entry"_s, 300'000);

    const Run json = world.run({u"clean"_s, u"caches"_s, u"--dry-run"_s, u"--json"_s});
    QCOMPARE(json.code, 0);
    // With -1 as the default, a missing "freed" fails here; with the usual default it would read
    // as the expected 0.
    QCOMPARE(json.json()[u"freed"_s].toInteger(-1), 0);
    QVERIFY(json.json()[u"wouldFree"_s].toInteger() >= 300'000);
    QCOMPARE(findBy(json.json()[u"remove"_s].toArray(), u"id"_s, cacheId)[u"path"_s].toString(), cacheFolder);
    const Run text = world.run({u"clean"_s, u"caches"_s, u"--dry-run"_s});
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.contains("dry run"), text.out.constData());

    QVERIFY(QFile::exists(cacheFolder + u"/entry"_s));
    // "cepat:" marks the log line that a real clean writes, as cleanCachesDeletesAndLogs checks.
    // log() returns an empty string when there is no log file, and that passes too.
    QVERIFY2(!world.log().contains(u"cepat:"_s), qPrintable(world.log()));
}

void TestCli::cleanCachesDeletesAndLogs()
{
    const World world;
    const auto [cacheId, cacheFolder] = someCacheTarget();
    test::writeFileOfSize(cacheFolder + u"/entry"_s, 300'000);

    const Run run = world.run({u"clean"_s, u"caches"_s, u"--json"_s});
    QCOMPARE(run.code, 0);
    QVERIFY(run.json()[u"freed"_s].toInteger() >= 300'000);
    QCOMPARE(run.json()[u"errors"_s].toArray().size(), 0);
    QVERIFY(run.json()[u"skipped"_s].isArray());
    // The cache folder itself is gone, not just the entry in it.
    QVERIFY(!QFile::exists(cacheFolder));
    // The pattern wants a whole line: one word without spaces in front, the fixed text, the
    // amount, then B, KB, MB or GB. It leaves the amount open because the freed bytes depend on
    // how the file system allocates.
    QVERIFY2(QRegularExpression(u"^\\S+ cepat: dibebaskan \\S+ [KMG]?B$"_s, QRegularExpression::MultilineOption)
                 .match(world.log()).hasMatch(),
             qPrintable(world.log()));

    // A second run finds nothing to remove. That is a success with its own message, not a failure.
    const Run again = world.run({u"clean"_s, u"caches"_s});
    QCOMPARE(again.code, 0);
    QVERIFY2(again.out.contains("Caches are clean."), again.out.constData());
}

// A realistic home: browser and editor caches next to the profiles they belong to. The
// report names every cache folder; the clean removes them and not one byte of a profile.
void TestCli::linuxCachesGoAndProfilesStay()
{
    const World world;
    const QString cache = world.root() + u"/cache"_s, config = world.root() + u"/config"_s;
    // Maps the catalogue's id to the folder expected for it. Caches and profiles are deliberately
    // close: Code/CachedData goes while Code/User beside it stays, and chromium has a folder under
    // both the cache root and the config root.
    const QMap<QString, QString> caches{
        {u"firefox"_s, cache + u"/mozilla/firefox/abcd.default-release"_s},
        {u"chromium"_s, cache + u"/chromium"_s},
        {u"vscode"_s, config + u"/Code/CachedData"_s},
        {u"thumbnails"_s, cache + u"/thumbnails"_s},
        {u"pip"_s, cache + u"/pip"_s}};
    for (const QString &folder : caches)
        test::writeFileOfSize(folder + u"/entry"_s, 50'000);
    const QStringList profile{world.path(u".mozilla/firefox/abcd.default-release/places.sqlite"_s),
                              config + u"/chromium/Default/Cookies"_s, config + u"/Code/User/settings.json"_s,
                              world.path(u".mozilla/firefox/abcd.default-release/cookies.sqlite"_s)};
    // The file's own path is part of its content, so the comparison after the clean would notice a
    // file that was swapped or rewritten, not just one that was deleted.
    for (const QString &file : profile)
        test::writeFile(file, "the user's own " + file.toUtf8());

    const Run report = world.run({u"report"_s, u"--json"_s});
    QCOMPARE(report.code, 0);
    const QJsonArray found = report.json()[u"caches"_s].toArray();
    for (auto it = caches.begin(); it != caches.end(); ++it) {
        const QJsonObject target = findBy(found, u"id"_s, it.key());
        // contains() rather than equality, since a target may list further places beside the one
        // created here.
        QVERIFY2(target[u"places"_s].toArray().contains(it.value()), qPrintable(it.key()));
        QVERIFY(target[u"bytes"_s].toInteger() >= 50'000);
    }

    const Run clean = world.run({u"clean"_s, u"caches"_s});
    QCOMPARE(clean.code, 0);
    for (const QString &folder : caches)
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    for (const QString &file : profile) {
        QFile kept(file);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(file));
        QCOMPARE(kept.readAll(), "the user's own " + file.toUtf8());
    }
}

void TestCli::failedRemovalExitsOneAndNamesTheItem()
{
    // Giving files to another user and starting kavo as that user both need root. For anyone else
    // there is nothing to test.
    if (::getuid() != 0)
        QSKIP("needs root to run kavo as another user");
    const World world;
    const auto [cacheId, cacheFolder] = someCacheTarget();
    test::writeFileOfSize(cacheFolder + u"/entry"_s, 300'000);
    // The order matters: the tree is handed over first and the locked folder is created
    // afterwards, so that one stays root's. Deleting a file needs write permission on its folder,
    // which is why "kept" survives a clean by the unprivileged user.
    test::handToNobody(world.root(), world.root());
    // A folder of root's inside the cache: the unprivileged user cannot empty it.
    test::writeFile(cacheFolder + u"/locked/kept"_s, "kept");

    const Run run = world.run({u"clean"_s, u"caches"_s, u"--json"_s}, true);
    // Exit code 1 reports that the clean ran but could not remove everything. The folder is named
    // on the error stream as well as in the JSON, so both a person and a script learn which item
    // remained.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(cacheFolder), qPrintable(run.err));
    const QJsonObject failure = findBy(run.json()[u"errors"_s].toArray(), u"id"_s, cacheId);
    QCOMPARE(failure[u"path"_s].toString(), cacheFolder);
    QVERIFY(!failure[u"reason"_s].toString().isEmpty());
    QVERIFY(QFile::exists(cacheFolder + u"/locked/kept"_s));
}

void TestCli::emptyTrashRefusesWithoutTerminal()
{
    const World world;
    world.trash(u"keep.txt"_s, 10'000);
    // World::run gives the child a closed input and no terminal, so there is nobody who could
    // confirm. The command has to refuse with a hint to --yes instead of waiting or going ahead.
    const Run run = world.run({u"empty-trash"_s});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(u"--yes"_s), qPrintable(run.err));
    QVERIFY(QFile::exists(world.trashFiles() + u"/keep.txt"_s));
    QVERIFY(!world.log().contains(u"kosongkan trash"_s));
}

void TestCli::emptyTrashWithYes()
{
    const World world;
    world.trash(u"a.txt"_s, 100'000);
    world.trash(u"b.txt"_s, 50'000);
    const Run run = world.run({u"empty-trash"_s, u"--yes"_s, u"--json"_s});
    QCOMPARE(run.code, 0);
    // The two items hold 150'000 bytes together. The check is a lower limit because allocated
    // sizes are rounded up to blocks.
    QVERIFY(run.json()[u"freed"_s].toInteger() >= 150'000);
    QCOMPARE(run.json()[u"left"_s].toArray().size(), 0);
    // Hidden entries are asked for explicitly, so that a leftover whose name starts with a dot is
    // noticed too.
    QVERIFY(QDir(world.trashFiles()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY2(world.log().contains(u" lanjutan: kosongkan trash"_s), qPrintable(world.log()));

    // Emptying a Trash that is already empty succeeds with the same message, so a timer can repeat
    // the command without causing an error.
    const Run text = world.run({u"empty-trash"_s, u"--yes"_s});
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.contains("Trash emptied."), text.out.constData());
}

// A home Trash that is a link is refused with the reason, before anything is asked or removed.
void TestCli::refusedTrashIsNeverEmptied()
{
    const World world;
    // Projects is laid out like a Trash, with a "files" and an "info" folder. If the command
    // followed the link below, report.odt would look like an ordinary trashed item and be lost.
    test::writeFile(world.path(u"Projects/files/report.odt"_s), "work");
    test::writeFile(world.path(u"Projects/info/report.odt.trashinfo"_s), "[Trash Info]\n");
    QVERIFY(QFile::link(world.path(u"Projects"_s), world.root() + u"/data/Trash"_s));
    // Run with and without --yes: the confirmation must not override the refusal, and without it
    // the reason has to be about the Trash rather than the missing terminal.
    for (const QStringList &arguments : {QStringList{u"empty-trash"_s, u"--yes"_s}, QStringList{u"empty-trash"_s}}) {
        const Run run = world.run(arguments);
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(u"the Trash was not emptied"_s), qPrintable(run.err));
        QVERIFY2(!run.out.contains("emptied"), run.out.constData());
    }
    QVERIFY(QFile::exists(world.path(u"Projects/files/report.odt"_s)));
}

// XDG roots equal to the home folder would make "the chromium cache" ~/chromium.
void TestCli::homeAsCacheRootIsIgnored()
{
    const World world;
    // These are the places where the chromium, yarn and Code caches would lie if the home folder
    // were taken as the cache or config root.
    const QStringList own{u"chromium/notes.txt"_s, u"yarn/plan.txt"_s, u"Code/Cache/draft.txt"_s};
    for (const QString &file : own)
        test::writeFile(world.path(file), "mine");
    QProcessEnvironment environment;
    environment.insert(u"XDG_CACHE_HOME"_s, world.home());
    // The slash at the end spells the same folder differently, so a bare comparison of the two
    // strings would miss that this root is the home.
    environment.insert(u"XDG_CONFIG_HOME"_s, world.home() + u"/"_s);
    const Run run = world.run({u"clean"_s, u"caches"_s, u"--json"_s}, false, environment);
    QCOMPARE(run.code, 0);
    for (const QString &file : own)
        QVERIFY2(QFile::exists(world.path(file)), qPrintable(file));
}

void TestCli::stopLeavesWhatWasNotReached_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("empty-trash") << QStringList{u"empty-trash"_s, u"--yes"_s, u"--json"_s};
    QTest::newRow("clean caches") << QStringList{u"clean"_s, u"caches"_s, u"--json"_s};
}

// Ctrl+C while removing: the entry in hand finishes, the rest stays, and the report says
// what was left.
void TestCli::stopLeavesWhatWasNotReached()
{
    QFETCH(QStringList, arguments);
    const World world;
    // 300 folders of 40 files make 12'000 files to remove. Spreading them over many entries lets
    // the signal arrive between two of them, so that some are still untouched.
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 40; ++j) {
            if (arguments.first() == u"empty-trash"_s)
                test::writeFile(world.trashFiles() + u"/d%1/f%2"_s.arg(i).arg(j), "x");
            else
                test::writeFile(world.root() + u"/cache/ccache/%1/f%2"_s.arg(i).arg(j), "x");
        }
        // An item in the Trash is a pair, so its info file goes beside it under the same name with
        // .trashinfo added.
        if (arguments.first() == u"empty-trash"_s)
            test::writeFile(world.root() + u"/data/Trash/info/d%1.trashinfo"_s.arg(i), "[Trash Info]\n");
    }
    QProcess process;
    process.setProcessEnvironment(world.environment());
    process.start(QStringLiteral(KAVO_EXECUTABLE), arguments);
    QVERIFY(process.waitForStarted());
    const QString status = u"/proc/%1/status"_s.arg(process.processId());
    // The same look at the signal mask as in interruptedCommandExits130: bit SIGINT - 1 of SigCgt
    // is set once kavo handles the interrupt. A signal sent earlier would simply end the process.
    const auto catchesInterrupt = [&status] {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString caught = QRegularExpression(u"SigCgt:\\s*([0-9a-f]+)"_s).match(QString::fromLatin1(file.readAll())).captured(1);
        return ((caught.toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1) != 0;
    };
    const QDeadlineTimer patience(30'000);
    while (!catchesInterrupt() && process.state() != QProcess::NotRunning && !patience.hasExpired())
        QTest::qWait(1);
    if (process.state() == QProcess::NotRunning)
        QSKIP("the command ended before it could be interrupted");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(240'000));
    QCOMPARE(process.exitCode(), 130);
    // Unlike an interrupted report, a stopped removal still prints its JSON, because files are
    // already gone and the user has to learn what is left. The loop below checks that the paths
    // listed as "stopped" really are still there.
    const QJsonArray stopped = QJsonDocument::fromJson(process.readAllStandardOutput()).object()[u"stopped"_s].toArray();
    QVERIFY(!stopped.isEmpty());
    for (const QJsonValue &left : stopped)
        QVERIFY2(QFileInfo::exists(left[u"path"_s].toString()), qPrintable(left[u"path"_s].toString()));
}

void TestCli::timerUnitsVerify()
{
    const QString analyze = QStandardPaths::findExecutable(u"systemd-analyze"_s);
    if (analyze.isEmpty())
        QSKIP("systemd-analyze is not installed");
    // The units start kavo from the user's PATH; here it is the kavo just built.
    QTemporaryDir units;
    // Copies are checked in place of the shipped units, because the path to the executable has to
    // be replaced. systemd-analyze complains about a program that does not exist, and
    // %h/.local/bin/kavo need not exist on the machine that runs the tests.
    for (const QString &name : {u"kavo-clean.service"_s, u"kavo-clean.timer"_s}) {
        QFile source(QStringLiteral(KAVO_DOCS_DIR) + u'/' + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        text.replace("%h/.local/bin/kavo", KAVO_EXECUTABLE);
        test::writeFile(units.filePath(name), text);
    }
    QProcess verify;
    // Merging the streams puts the complaints of systemd-analyze, which go to the error stream,
    // into the message of the last check.
    verify.setProcessChannelMode(QProcess::MergedChannels);
    // The timer and its service are passed together, so the pair is checked from the same folder.
    // --man=no keeps the result from depending on which manual pages are installed.
    verify.start(analyze, {u"verify"_s, u"--man=no"_s, units.filePath(u"kavo-clean.timer"_s),
                           units.filePath(u"kavo-clean.service"_s)});
    QVERIFY(verify.waitForFinished(60'000));
    QVERIFY2(verify.exitCode() == 0, verify.readAll().constData());
}

void TestCli::mapRanksTheHome()
{
    const World world;
    buildRankedHome(world);
    const Run run = world.run({u"map"_s, u"--json"_s});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err)); // no progress without a terminal
    QJsonParseError error;
    const QJsonObject ranking = QJsonDocument::fromJson(run.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(ranking[u"path"_s].toString(), world.home());
    // Engine::size measures the same folder from the test's own process. An exact match shows that
    // the command and the engine count in the same way, links and folder blocks included.
    QCOMPARE(ranking[u"size"_s].toInteger(), Engine::size(world.home()));
    QCOMPARE(ranking[u"depth"_s].toInt(), 1);

    const QJsonArray entries = ranking[u"entries"_s].toArray();
    // Compares names and order at once. "shortcut" comes last because a link counts with its own
    // few bytes; counted with its target it would stand level with Videos.
    QCOMPARE(namesOf(entries), (QStringList{u"Videos"_s, u"Projects"_s, u"notes.txt"_s, u"shortcut"_s}));
    for (const QString &name : {u"Videos"_s, u"Projects"_s, u"notes.txt"_s}) {
        const QJsonObject entry = findBy(entries, u"name"_s, name);
        QCOMPARE(entry[u"path"_s].toString(), world.path(name));
        QCOMPARE(entry[u"size"_s].toInteger(), Engine::size(world.path(name)));
        QVERIFY2(!entry.contains(u"entries"_s), qPrintable(name)); // depth 1 opens nothing
    }
    QCOMPARE(findBy(entries, u"name"_s, u"Videos"_s)[u"kind"_s].toString(), u"folder"_s);
    QCOMPARE(findBy(entries, u"name"_s, u"notes.txt"_s)[u"kind"_s].toString(), u"file"_s);
    QVERIFY(!findBy(entries, u"name"_s, u"notes.txt"_s).contains(u"linkTarget"_s));

    // The link is shown for what it is and never followed: its size is its own.
    const QJsonObject link = findBy(entries, u"name"_s, u"shortcut"_s);
    QCOMPARE(link[u"kind"_s].toString(), u"link"_s);
    QCOMPARE(link[u"linkTarget"_s].toString(), u"Videos"_s);
    QCOMPARE(link[u"size"_s].toInteger(), ownAllocatedBytes(world.path(u"shortcut"_s)));
    // Guards against following the link: the film behind it alone has 3'000'000 bytes.
    QVERIFY(link[u"size"_s].toInteger() < 3'000'000);
}

void TestCli::mapForAPerson()
{
    const World world;
    buildRankedHome(world);
    // The home is named by its full path here, and the text still has to shorten it to "~" on the
    // first line.
    const Run run = world.run({u"map"_s, world.home()});
    QCOMPARE(run.code, 0);
    const QString text = QString::fromUtf8(run.out);
    QVERIFY2(!text.contains(u'\033'), "colour only on a terminal");
    QVERIFY2(text.startsWith(u"~\n"_s), qPrintable(text));
    // In the text a folder's name ends in a slash and a link shows its target after an arrow, so
    // the names searched for differ from those in the JSON.
    const QString videos = lineNamed(text, u"Videos/"_s), projects = lineNamed(text, u"Projects/"_s);
    const QString notes = lineNamed(text, u"notes.txt"_s), link = lineNamed(text, u"shortcut → Videos"_s);
    QVERIFY2(!videos.isEmpty() && !projects.isEmpty() && !notes.isEmpty() && !link.isEmpty(), qPrintable(text));
    QVERIFY(text.indexOf(videos) < text.indexOf(projects) && text.indexOf(projects) < text.indexOf(notes));
    // Bars measure against the largest: it has the longest, sizes align on the right edge.
    QVERIFY2(videos.count(QChar(0x2588)) > projects.count(QChar(0x2588)), qPrintable(text));
    QVERIFY(videos.endsWith(u" MB"_s));
    // QString counts UTF-16 units. The block character of the bars takes one unit, just like a
    // letter or a space, so equal lengths mean that the sizes end in the same column.
    QCOMPARE(videos.size(), notes.size());
    QVERIFY2(text.contains(u"Total"_s), qPrintable(text));
}

void TestCli::mapTakesARelativePath_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("plain") << u"Projects"_s;
    // The repeated slashes and the dots have to vanish from the answer, which is expected to be
    // the same clean absolute path as for plain "Projects".
    QTest::newRow("dots and slashes") << u"./Projects//./"_s;
    QTest::newRow("dot alone") << u"."_s;
}

void TestCli::mapTakesARelativePath()
{
    QFETCH(QString, given);
    World world;
    buildRankedHome(world);
    const QString expected = given == u"."_s ? world.home() : world.path(u"Projects"_s);
    // Relative paths are resolved from the folder kavo is started in. Without this, World::run
    // would start it in the root, one level above the home, where there is no Projects.
    world.setWorkingFolder(world.home());
    const Run run = world.run({u"map"_s, given, u"--json"_s});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.json()[u"path"_s].toString(), expected);
    QCOMPARE(run.json()[u"size"_s].toInteger(), Engine::size(expected));
    const QJsonArray entries = run.json()[u"entries"_s].toArray();
    QVERIFY(!entries.isEmpty());
    // Cutting off the last part of an entry's path has to give the folder itself:
    // ".../home/Projects/a.bin" leaves ".../home/Projects". A "./" or a double slash carried over
    // from the argument would show up here.
    QCOMPARE(entries.first()[u"path"_s].toString().section(u'/', 0, -2), expected);
}

void TestCli::mapDepthOpensFolders_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("inProjects"); // empty when Projects stays closed
    QTest::addColumn<QStringList>("inSub");
    // Depth counts levels below the path: 1 lists the home, 2 opens Projects, and 3 opens sub
    // inside it. Within Projects, a.bin with 1'000'000 bytes comes before sub with 500'000.
    QTest::newRow("default") << QStringList{} << 1 << QStringList{} << QStringList{};
    QTest::newRow("depth 2") << QStringList{u"--depth"_s, u"2"_s} << 2 << QStringList{u"a.bin"_s, u"sub"_s}
                             << QStringList{};
    QTest::newRow("depth=3") << QStringList{u"--depth=3"_s} << 3 << QStringList{u"a.bin"_s, u"sub"_s}
                             << QStringList{u"b.bin"_s};
}

void TestCli::mapDepthOpensFolders()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, depth);
    QFETCH(QStringList, inProjects);
    QFETCH(QStringList, inSub);
    const World world;
    buildRankedHome(world);
    const Run json = world.run(QStringList{u"map"_s, u"--json"_s} + arguments);
    QCOMPARE(json.code, 0);
    QCOMPARE(json.json()[u"depth"_s].toInt(), depth);
    const QJsonArray entries = json.json()[u"entries"_s].toArray();
    const QJsonObject projects = findBy(entries, u"name"_s, u"Projects"_s);
    // A folder that stays closed has no "entries" key at all, which sets it apart from an open
    // folder that happens to be empty.
    QCOMPARE(projects.contains(u"entries"_s), !inProjects.isEmpty());
    QCOMPARE(namesOf(projects[u"entries"_s].toArray()), inProjects);
    const QJsonObject sub = findBy(projects[u"entries"_s].toArray(), u"name"_s, u"sub"_s);
    QCOMPARE(namesOf(sub[u"entries"_s].toArray()), inSub);
    if (!inSub.isEmpty())
        QCOMPARE(sub[u"entries"_s][0][u"size"_s].toInteger(), Engine::size(world.path(u"Projects/sub/b.bin"_s)));
    if (!inProjects.isEmpty())
        QCOMPARE(sub[u"size"_s].toInteger(), Engine::size(world.path(u"Projects/sub"_s)));
    QVERIFY(!findBy(entries, u"name"_s, u"shortcut"_s).contains(u"entries"_s)); // a link never opens

    // For a person, a folder's entries stand below it, indented one step further.
    const Run text = world.run(QStringList{u"map"_s} + arguments);
    QCOMPARE(text.code, 0);
    const QString out = QString::fromUtf8(text.out);
    const QString inner = lineNamed(out, u"a.bin"_s);
    QCOMPARE(inner.isEmpty(), inProjects.isEmpty());
    if (!inner.isEmpty()) {
        const QString outer = lineNamed(out, u"Projects/"_s);
        // One level deeper means two more spaces than the line of the folder it belongs to.
        QCOMPARE(indentOf(inner), indentOf(outer) + 2);
        // The contents have to stand between their folder and the folder's next sibling: Projects,
        // then a.bin, then notes.txt.
        QVERIFY(out.indexOf(outer) < out.indexOf(inner) && out.indexOf(inner) < out.indexOf(u"notes.txt"_s));
    }
}

void TestCli::mapKeepsDeepLevelsShort()
{
    const World world;
    // Sizes rise with the number, so f11 is the largest and f00 the smallest. They are multiples
    // of 4096, which keeps neighbours apart on a file system with blocks of that size. The
    // two-digit names stop a search for one file from fitting another.
    for (int i = 0; i < 12; ++i) {
        test::allocateFile(world.path(u"Many/f%1"_s.arg(i, 2, 10, QChar(u'0'))), (i + 1) * 40'960);
        test::allocateFile(world.path(u"top%1"_s.arg(i, 2, 10, QChar(u'0'))), (i + 1) * 4096);
    }
    const Run json = world.run({u"map"_s, u"--depth"_s, u"2"_s, u"--json"_s});
    QCOMPARE(json.code, 0);
    const QJsonArray entries = json.json()[u"entries"_s].toArray();
    QCOMPARE(entries.size(), 13); // the folder's own level is shown whole
    const QJsonObject many = findBy(entries, u"name"_s, u"Many"_s);
    QStringList largest;
    // Ten of the twelve are listed, largest first: f11 down to f02. f01 and f00 are left over and
    // appear as "more": 2.
    for (int i = 11; i >= 2; --i)
        largest.append(u"f%1"_s.arg(i, 2, 10, QChar(u'0')));
    QCOMPARE(namesOf(many[u"entries"_s].toArray()), largest);
    QCOMPARE(many[u"more"_s].toInt(), 2);

    const Run text = world.run({u"map"_s, u"--depth"_s, u"2"_s});
    QCOMPARE(text.code, 0);
    const QString out = QString::fromUtf8(text.out);
    QVERIFY2(out.contains(u"… 2 more"_s), qPrintable(out));
    QVERIFY2(!lineNamed(out, u"f02"_s).isEmpty() && lineNamed(out, u"f01"_s).isEmpty(), qPrintable(out));
}

void TestCli::mapRefusesWhatIsNotAFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"nowhere"_s << u"does not exist"_s;
    QTest::newRow("a file") << u"notes.txt"_s << u"is not a folder"_s;
}

void TestCli::mapRefusesWhatIsNotAFolder()
{
    QFETCH(QString, relative);
    QFETCH(QString, message);
    const World world;
    buildRankedHome(world);
    const Run run = world.run({u"map"_s, world.path(relative), u"--json"_s});
    // The command line itself is well formed, so this is a failure with code 1 and a message
    // naming the path, not a usage error with code 2.
    QCOMPARE(run.code, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(world.path(relative)) && run.err.contains(message), qPrintable(run.err));
}

void TestCli::mapMarksUnreadableFolders()
{
    if (::getuid() != 0)
        QSKIP("needs root to run kavo as another user");
    const World world;
    test::allocateFile(world.path(u"Open/file"_s), 100'000);
    // Handing the tree over comes before Locked is created, so that Locked still belongs to root.
    // Together with mode 0700 this shuts out the user that kavo runs as.
    test::handToNobody(world.root(), world.root());
    // root's own folder, closed to others: the unprivileged user cannot list it.
    test::writeFile(world.path(u"Locked/secret"_s), "secret");
    QVERIFY(::chmod(QFile::encodeName(world.path(u"Locked"_s)).constData(), 0700) == 0);

    const Run run = world.run({u"map"_s, u"--json"_s, u"--depth"_s, u"2"_s}, true);
    // A closed folder somewhere below does not make the map fail; it is marked and the rest is
    // ranked. The last run names that same folder directly, and then there is nothing to show, so
    // it ends with 1.
    QCOMPARE(run.code, 0);
    const QJsonArray entries = run.json()[u"entries"_s].toArray();
    const QJsonObject locked = findBy(entries, u"name"_s, u"Locked"_s);
    QCOMPARE(locked[u"kind"_s].toString(), u"unreadable"_s);
    QVERIFY(!locked.contains(u"entries"_s));
    QCOMPARE(findBy(entries, u"name"_s, u"Open"_s)[u"kind"_s].toString(), u"folder"_s);
    const Run text = world.run({u"map"_s}, true);
    QVERIFY2(!lineNamed(QString::fromUtf8(text.out), u"Locked/ (unreadable)"_s).isEmpty(), text.out.constData());

    const Run inside = world.run({u"map"_s, world.path(u"Locked"_s)}, true);
    QCOMPARE(inside.code, 1);
    QVERIFY2(inside.err.contains(u"cannot be opened"_s), qPrintable(inside.err));
}

void TestCli::mapLeavesOtherFileSystemsClosed()
{
    const World world;
    // A file on the home's own file system lies beside the mount point, so Disk has something to
    // count while usb, on another file system, must add nothing.
    test::allocateFile(world.path(u"Disk/own.bin"_s), 100'000);
    const QString mounted = world.path(u"Disk/usb"_s);
    // popen hands this line to a shell, so both paths are put in single quotes. Depth 3 would be
    // enough to show photo.raw if the mount were entered.
    const QByteArray command = "'" KAVO_EXECUTABLE "' map --depth 3 --json '" + QFile::encodeName(world.home()) + "'";
    // The mount is the child's alone; the child's kavo inherits the world's environment.
    const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
        // The messages returned on failure are not JSON. They parse to an empty object, and the
        // check after the call then prints the text itself as the reason.
        if (!test::mountTmpfs(mounted))
            return "no mount";
        test::allocateFile(mounted + u"/photo.raw"_s, 2'000'000);
        std::FILE *output = ::popen(command.constData(), "r");
        if (!output)
            return "no kavo";
        QByteArray json;
        char buffer[4096];
        // The pipe is read to its end before pclose, which waits for the command: kavo could
        // otherwise block on a full pipe. pclose then gives the exit status, and output from a
        // failed run is dropped.
        for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
            json.append(buffer, qsizetype(read));
        return ::pclose(output) == 0 ? json : "kavo failed";
    });
    QVERIFY2(answer, "a private mount namespace needs root");
    const QJsonObject ranking = QJsonDocument::fromJson(*answer).object();
    QVERIFY2(!ranking.isEmpty(), answer->constData());
    // own.bin holds 100'000 bytes and photo.raw on the mount 2'000'000, so a total below that
    // shows the mounted files were not counted.
    QVERIFY(ranking[u"size"_s].toInteger() < 2'000'000);
    const QJsonObject disk = findBy(ranking[u"entries"_s].toArray(), u"name"_s, u"Disk"_s);
    const QJsonObject usb = findBy(disk[u"entries"_s].toArray(), u"name"_s, u"usb"_s);
    QCOMPARE(usb[u"kind"_s].toString(), u"mountPoint"_s);
    QCOMPARE(usb[u"size"_s].toInteger(), 0);
    QVERIFY(!usb.contains(u"entries"_s));
}

// The largest files anywhere below PATH, largest first, in allocated bytes; a link to a
// bigger file is not followed and a name that is not UTF-8 carries its bytes.
void TestCli::mapListsTheLargestFiles()
{
    const World world;
    buildRankedHome(world);
    // Lies beside the home, not in it, and is larger than anything there. If the link in Projects
    // were followed, it would take first place.
    test::allocateFile(world.root() + u"/outside/huge.bin"_s, 9'000'000);
    QVERIFY(QFile::link(world.root() + u"/outside/huge.bin"_s, world.path(u"Projects/link.bin"_s)));
    const QByteArray odd = QFile::encodeName(world.path(u"Projects/sub"_s)) + "/caf\xe9.bin";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    // 700'000 bytes fall between a.bin with 1'000'000 and b.bin with 500'000, so this file has to
    // come third and is the one whose raw bytes are checked.
    QVERIFY(::ftruncate(fd, 0) == 0 && ::write(fd, QByteArray(700'000, 'k').constData(), 700'000) == 700'000);
    ::close(fd);

    const Run run = world.run({u"map"_s, u"--largest"_s, u"3"_s, u"--json"_s});
    ::unlink(odd.constData()); // QTemporaryDir cannot remove such a name
    QCOMPARE(run.code, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json[u"path"_s].toString(), world.home());
    const QJsonArray largest = json[u"largest"_s].toArray();
    QCOMPARE(largest.size(), 3);
    QCOMPARE(largest[0][u"path"_s].toString(), world.path(u"Videos/film.bin"_s));
    // The size is what the file occupies on disk, so it is compared with its blocks rather than
    // with its length.
    QCOMPARE(largest[0][u"size"_s].toInteger(), ownAllocatedBytes(world.path(u"Videos/film.bin"_s)));
    QCOMPARE(largest[1][u"path"_s].toString(), world.path(u"Projects/a.bin"_s));
    QCOMPARE(QByteArray::fromHex(largest[2][u"pathHex"_s].toString().toLatin1()), odd);
    QVERIFY(largest[1][u"size"_s].toInteger() >= largest[2][u"size"_s].toInteger());

    // Asking for ten where fewer files exist is fine and lists what there is. film.bin lies
    // outside the folder named, so it must not appear, large as it is.
    const Run text = world.run({u"map"_s, world.path(u"Projects"_s), u"--largest"_s, u"10"_s});
    QCOMPARE(text.code, 0);
    const QString out = QString::fromUtf8(text.out);
    QVERIFY2(out.contains(u"~/Projects/a.bin"_s) && out.contains(u"~/Projects/sub/b.bin"_s), text.out.constData());
    QVERIFY2(!out.contains(u"link.bin"_s) && !out.contains(u"film.bin"_s), text.out.constData());
}

namespace {

// Two groups in the home: a photo in three folders (one of them hidden, which the command
// line searches like any other folder) and an installer twice; a file of the photo's size
// with other content.
void buildCopies(const World &world)
{
    for (const char *path : {"Pictures/trip.jpg", "Backup/trip.jpg", ".old/trip.jpg"})
        test::writeFile(world.path(QString::fromLatin1(path)), QByteArray(2'000'000, 'p'));
    // Has the same length as the photos but other content, so a comparison by size alone would
    // wrongly put it in their group.
    test::writeFile(world.path(u"Pictures/other.jpg"_s), QByteArray(2'000'000, 'o'));
    for (const char *path : {"Downloads/setup.run", "Downloads/setup (1).run"})
        test::writeFile(world.path(QString::fromLatin1(path)), QByteArray(1'200'000, 's'));
    // An identical pair below the default minimum: hidden in a plain run, and a third group once
    // --min-size is lowered to 1000.
    test::writeFile(world.path(u"Downloads/small-a"_s), QByteArray(1000, 'x'));
    test::writeFile(world.path(u"Downloads/small-b"_s), QByteArray(1000, 'x'));
}

// The order of the paths inside a group is not part of what is tested, so they are sorted first.
// The lists to compare with have to be written in the same order, by character code: ".old" before
// "Backup" before "Pictures".
QStringList sortedPaths(const QJsonValue &group)
{
    QStringList paths;
    for (const QJsonValue &path : group[u"paths"_s].toArray())
        paths.append(path.toString());
    paths.sort();
    return paths;
}

} // namespace

void TestCli::duplicatesListsTheGroups()
{
    const World world;
    buildCopies(world);
    const Run json = world.run({u"duplicates"_s, u"--json"_s});
    QCOMPARE(json.code, 0);
    const QJsonArray groups = json.json()[u"groups"_s].toArray();
    // 1 MiB is 1'048'576 bytes, so the installers with 1'200'000 are above the limit and the small
    // files with 1000 far below. Groups come with the largest files first.
    QCOMPARE(groups.size(), 2); // the small copies are under the 1 MiB minimum
    QCOMPARE(groups[0][u"size"_s].toInteger(), 2'000'000);
    QCOMPARE(sortedPaths(groups[0]), (QStringList{world.path(u".old/trip.jpg"_s), world.path(u"Backup/trip.jpg"_s),
                                                  world.path(u"Pictures/trip.jpg"_s)}));
    QCOMPARE(groups[1][u"size"_s].toInteger(), 1'200'000);
    // One copy of a group is needed and the others are waste: two photos of 2'000'000 and one
    // installer of 1'200'000 make 5'200'000, which the text shows as 5.2 MB.
    QCOMPARE(json.json()[u"wasted"_s].toInteger(), 2 * 2'000'000 + 1'200'000);
    QVERIFY(!groups[0].toObject().contains(u"pathsHex"_s));

    // The limit includes its own value: files of exactly 1000 bytes count with --min-size=1000.
    const Run small = world.run({u"duplicates"_s, u"--min-size=1000"_s, u"--json"_s});
    QCOMPARE(small.json()[u"groups"_s].toArray().size(), 3);

    const Run text = world.run({u"duplicates"_s});
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.contains("3 copies of 2 MB") && text.out.contains("~/Backup/trip.jpg")
                 && text.out.contains("5.2 MB"),
             text.out.constData());
}

// Only below the folders named; a name that is not UTF-8 carries its bytes.
void TestCli::duplicatesOfNamedFolders()
{
    World world;
    world.setWorkingFolder(world.home()); // "Backup" is relative to it
    buildCopies(world);
    const QByteArray odd = QFile::encodeName(world.path(u"Backup"_s)) + "/trip-\xff.jpg";
    // Copied under an ordinary name first and then renamed through the bytes, because QFile cannot
    // create a name that is not valid in UTF-8.
    QVERIFY(QFile::copy(world.path(u"Pictures/trip.jpg"_s), world.path(u"Backup/plain.jpg"_s)));
    QVERIFY(::rename(QFile::encodeName(world.path(u"Backup/plain.jpg"_s)).constData(), odd.constData()) == 0);
    // One folder is given by its full path and one relative to the working folder. The copy in
    // .old and the installers in Downloads lie outside both, which leaves one group of three
    // photos.
    const Run run = world.run({u"duplicates"_s, world.path(u"Pictures"_s), u"Backup"_s, u"--json"_s});
    ::unlink(odd.constData()); // QTemporaryDir cannot remove such a name
    QCOMPARE(run.code, 0);
    const QJsonArray groups = run.json()[u"groups"_s].toArray();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(sortedPaths(groups[0]), (QStringList{world.path(u"Backup/trip-\uFFFD.jpg"_s), world.path(u"Backup/trip.jpg"_s),
                                                  world.path(u"Pictures/trip.jpg"_s)}));
    const QJsonArray hex = groups[0][u"pathsHex"_s].toArray();
    // As soon as one path of a group cannot be decoded, "pathsHex" carries the bytes of the whole
    // group, so its length equals that of "paths".
    QCOMPARE(hex.size(), 3);
    QVERIFY(hex.contains(QString::fromLatin1(odd.toHex())));
}

void TestCli::duplicatesRefusesWhatIsNotAFolder()
{
    const World world;
    buildCopies(world);
    // One good folder does not save the command: with the other one missing, it ends with 1 and
    // prints no partial result.
    const Run missing = world.run({u"duplicates"_s, world.path(u"Pictures"_s), world.path(u"nowhere"_s)});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.out.isEmpty());
    QVERIFY2(missing.err.contains(u"does not exist"_s), qPrintable(missing.err));
    const Run file = world.run({u"duplicates"_s, world.path(u"Pictures/trip.jpg"_s)});
    QCOMPARE(file.code, 1);
    QVERIFY2(file.err.contains(u"is not a folder"_s), qPrintable(file.err));
}

// Gives the tests a QCoreApplication instead of a graphical one, so they run without a display
// while QProcess and the waits still have an application to rely on. The include below is needed
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
