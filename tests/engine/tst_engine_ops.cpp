// SPDX-License-Identifier: GPL-3.0-or-later
// Removal batches, the cleanup log, external programs and the questions about installed
// and running applications.
#include "core/NativePath.h"
#include "engine/AppImage.h"
#include "engine/Bundle.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Removal.h"
#include "engine/platform/DesktopEntry.h"
#include "engine/platform/linux/LinuxFolders.h"
#include "engine/platform/linux/LinuxPlatform.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QtConcurrent>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Removes the paths the way the leftovers go, logged as theirs.
Engine::RemovalReport removeAs(Engine::RemovalWay way, const QStringList &paths)
{
    // Each report line in the log starts with this target's label, so the tests below expect
    // messages such as "sisa aplikasi: trash " followed by the path.
    Engine::RemovalTarget target{u"leftovers"_s, way, {}, u"sisa aplikasi"_s, true};
    for (const QString &path : paths)
        target.entries.append({path, 1});
    // A batch here is one target holding the paths in the order given. With no paths the target is
    // still passed on, just without entries.
    return Engine::remove({{target}, {}});
}

// Keeps the order of the report, so comparing the result with a list also checks the order in
// which the entries were handled.
QStringList pathsWith(const Engine::RemovalReport &report, Engine::Outcome outcome)
{
    QStringList paths;
    for (const Engine::EntryReport &entry : report.with(outcome))
        paths.append(entry.path);
    return paths;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and again around each row of its
// _data table, so every case starts in a fresh home and cannot see files or log lines of the one
// before. A slot named like a test with _data added fills the columns that the test reads with
// QFETCH.
class EngineOpsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<test::TestHome>(); }
    // Destroys the old home before init() builds the next. Without this the assignment in init()
    // would construct the new one while the old one still existed.
    void cleanup() { m_home.reset(); }

    // An information dictionary is anyone's file: only a regular one of at most 1 MiB is
    // read, and nothing planted in its place can make the reader wait or follow a link.
    void bundleInfoIsReadBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("small dictionary") << u"plain"_s << true;
        QTest::newRow("padded past 1 MiB") << u"huge"_s << false;
        QTest::newRow("link to a dictionary") << u"link"_s << false;
        QTest::newRow("FIFO") << u"fifo"_s << false;
    }

    void bundleInfoIsReadBounded()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        const QByteArray dictionary = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                      "<key>CFBundleIdentifier</key><string>com.example.Editor</string></dict></plist>\n";
        const QString bundle = m_home->path(u"Apps/Editor.app"_s);
        const QString info = bundle + u"/Contents/Info.plist"_s;
        QVERIFY(QDir().mkpath(bundle + u"/Contents"_s));
        if (kind == u"plain"_s) {
            test::writeFile(info, dictionary);
        } else if (kind == u"huge"_s) {
            // White space after the root element is still valid XML, so the size alone can make
            // this one fail: the dictionary plus 1048576 spaces is over the limit by the
            // dictionary's own length.
            test::writeFile(info, dictionary + QByteArray(1024 * 1024, ' '));
        } else if (kind == u"link"_s) {
            test::writeFile(m_home->path(u"elsewhere.plist"_s), dictionary);
            // The link leads to a dictionary that would parse. If the reader followed it, a value
            // would come back and the row would fail.
            QVERIFY(QFile::link(m_home->path(u"elsewhere.plist"_s), info));
        } else {
            // No one ever opens the other end of this FIFO, so a plain blocking open for reading
            // would hang the test here instead of failing it.
            QCOMPARE(::mkfifo(nativePath(info).constData(), 0600), 0);
        }
        const std::optional<BundleInfo> found = readBundleInfo(bundle);
        // This comparison returns from the test when it fails, so the identifier below is not
        // taken from an empty optional.
        QCOMPARE(found.has_value(), read);
        if (read)
            QCOMPARE(found->identifier, u"com.example.Editor"_s);
    }

    void batchesReportEveryItemOnceAndLogIt_data()
    {
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("move to the Trash") << true;
        QTest::newRow("delete for good") << false;
    }

    void batchesReportEveryItemOnceAndLogIt()
    {
        QFETCH(bool, toTrash);
        const QString a = m_home->path(u"Old A"_s), b = m_home->path(u"Old B"_s), c = m_home->path(u"Old C"_s);
        for (const QString &folder : {a, b, c})
            test::writeFile(folder + u"/data"_s, "x");
        // The refused folder is the middle one of three: that c still goes shows that a failure
        // does not end the batch.
        m_home->platform().failRemovalOf(b, u"Operation not permitted"_s);

        const auto result = removeAs(toTrash ? Engine::RemovalWay::moveToTrash : Engine::RemovalWay::deleteForever,
                                     {a, b, c});

        QCOMPARE(pathsWith(result, Engine::Outcome::done), QStringList({a, c}));
        const auto refused = result.with(Engine::Outcome::failed);
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused[0].path, b);
        QCOMPARE(refused[0].reason, u"Operation not permitted"_s);
        QVERIFY(!QFileInfo::exists(a) && QFileInfo::exists(b) && !QFileInfo::exists(c));
        // The log words differ by way and by outcome: "trash" and "gagal trash" for the Trash,
        // "hapus permanen" and "gagal hapus" for deletion. A change to these words in the engine
        // has to be made here as well.
        const QString done = toTrash ? u"sisa aplikasi: trash "_s : u"sisa aplikasi: hapus permanen "_s;
        const QString failed = toTrash ? u"sisa aplikasi: gagal trash "_s : u"sisa aplikasi: gagal hapus "_s;
        // One line for each entry, in batch order, with the failure between the two successes.
        // Only the failed line carries a reason, added after the path and a colon.
        QCOMPARE(test::logMessages(test::SpaceScanLines::keep), QStringList({done + a, failed + b + u": Operation not permitted"_s, done + c}));
        // A trashed folder arrives whole and under its own name, which is free in this fresh home.
        if (toTrash)
            QVERIFY(QFileInfo::exists(m_home->platform().trashFilesDir() + u"/Old A/data"_s));
    }

    void emptyBatchWritesNothing()
    {
        const auto trashed = removeAs(Engine::RemovalWay::moveToTrash, {});
        const auto deleted = removeAs(Engine::RemovalWay::deleteForever, {});
        // The report still holds the target although it has no entries, so first() has something
        // to return.
        QVERIFY(trashed.targets.first().entries.isEmpty());
        QVERIFY(deleted.targets.first().entries.isEmpty());
        // The log file comes into being with the first message, so its absence shows that neither
        // batch logged anything.
        QVERIFY(!QFileInfo::exists(Engine::logPath()));
    }

    void alreadyRemovedFolderFailsWithTheSystemsMessage()
    {
        const QString gone = m_home->path(u"Gone"_s);
        const auto failed = removeAs(Engine::RemovalWay::deleteForever, {gone}).with(Engine::Outcome::failed);
        QCOMPARE(failed.size(), 1);
        // The expected text is taken from strerror() and decoded from the local encoding, as the
        // wording depends on the locale the test runs in.
        QCOMPARE(failed[0].reason, QString::fromLocal8Bit(strerror(ENOENT)));
        QCOMPARE(test::logMessages(test::SpaceScanLines::keep), QStringList(u"sisa aplikasi: gagal hapus "_s + gone + u": "_s + failed[0].reason));
    }

    void linksInsideARemovedFolderAreRemovedAsLinks()
    {
        const QString precious = m_home->path(u"Documents/precious.txt"_s);
        test::writeFile(precious, "keep me");
        const QString folder = m_home->path(u"Leftover"_s);
        test::writeFile(folder + u"/cache.bin"_s, "x");
        // One link leads to a folder and one to a file, both outside the item. Descending through
        // docs-link would delete precious.txt, which is why its survival is checked at the end.
        QVERIFY(QFile::link(m_home->path(u"Documents"_s), folder + u"/docs-link"_s));
        QVERIFY(QFile::link(precious, folder + u"/file-link"_s));

        QCOMPARE(pathsWith(removeAs(Engine::RemovalWay::deleteForever, {folder}), Engine::Outcome::done),
                 QStringList(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(precious));
    }

    void folderThatFailsPartWayIsReported()
    {
        const QString folder = m_home->path(u"Half"_s);
        test::writeFile(folder + u"/loose.bin"_s, "x");
        test::writeFile(folder + u"/guarded/kept.bin"_s, "x");
        // The order matters: the folder is handed over first and guarded is given back to root
        // after it, so that guarded ends up as root's. Changing owners like this needs root.
        test::handToNobody(folder, m_home->platform().root());
        // Root keeps the inner folder: the unprivileged user cannot empty it.
        QVERIFY(::chown(QFile::encodeName(folder + u"/guarded"_s).constData(), 0, 0) == 0);

        // The lambda passes its result back as bytes. It returns an empty array when nothing
        // failed, which cannot match the reason expected below.
        const auto answer = test::runAsNobody([&] {
            const auto failed = removeAs(Engine::RemovalWay::deleteForever, {folder}).with(Engine::Outcome::failed);
            return failed.isEmpty() ? QByteArray() : failed[0].reason.toUtf8();
        });
        QVERIFY(answer);
        // The reason names the item that could not go, not the folder that was asked for.
        // Unlinking kept.bin needs write permission on guarded, so the text is the EACCES message
        // followed by the path of kept.bin in parentheses. Giving both values to one arg() call
        // keeps a percent sign in the path from being taken as a placeholder.
        QCOMPARE(QString::fromUtf8(*answer),
                 u"%1 (%2)"_s.arg(QString::fromLocal8Bit(strerror(EACCES)), folder + u"/guarded/kept.bin"_s));
        // A failed removal is not rolled back: what could be deleted before or after the obstacle
        // stays deleted.
        QVERIFY(!QFileInfo::exists(folder + u"/loose.bin"_s));
        QVERIFY(QFileInfo::exists(folder + u"/guarded/kept.bin"_s));
    }

    // What was freed counts what went: a removal that stops half-way freed what it removed,
    // a file that has another hard link freed nothing.
    void freedBytesCountWhatReallyWent()
    {
        const QString folder = m_home->path(u"Half"_s);
        test::writeFileOfSize(folder + u"/loose.bin"_s, 64 * 1024);
        test::writeFileOfSize(folder + u"/guarded/kept.bin"_s, 64 * 1024);
        test::writeFileOfSize(folder + u"/linked.bin"_s, 64 * 1024);
        // The second name lies outside the folder, so deleting linked.bin leaves its data on the
        // disk.
        QVERIFY(::link(QFile::encodeName(folder + u"/linked.bin"_s).constData(),
                       QFile::encodeName(m_home->path(u"other-name.bin"_s)).constData()) == 0);
        // Measured before the removal, since the file is gone afterwards, and with the engine's
        // own measure, so that the test does not depend on how many bytes 64 KiB take on this file
        // system.
        const qint64 loose = Engine::size(folder + u"/loose.bin"_s);
        test::handToNobody(folder, m_home->platform().root());
        QVERIFY(::chown(QFile::encodeName(folder + u"/guarded"_s).constData(), 0, 0) == 0);

        const auto answer = test::runAsNobody([&] {
            // Asks the platform directly because its Status carries the byte count that is checked
            // here.
            const Status status = m_home->platform().removeForever(folder, m_home->home());
            return QByteArray::number(status.ok) + ' ' + QByteArray::number(status.freedBytes);
        });
        QVERIFY(answer);
        // Of the three files of 64 KiB only loose.bin counts: kept.bin could not be deleted and
        // linked.bin lives on under its other name. The leading 0 is status.ok, so a failed
        // removal still reports what it freed.
        QCOMPARE(*answer, "0 " + QByteArray::number(loose));
        QVERIFY(QFileInfo::exists(m_home->path(u"other-name.bin"_s)));
    }

    // Removal never crosses into another file system: a disk, a share or a bind mount of
    // the user's own folders mounted inside the item stays whole and is named.
    void removalStaysOnItsFileSystem_data()
    {
        QTest::addColumn<bool>("bind");
        // A bind mount from the same file system has the same device number as the folder around
        // it, so comparing device numbers would not notice it. The other row mounts a file system
        // with a number of its own.
        QTest::newRow("bind mount of a home folder") << true;
        QTest::newRow("another file system") << false;
    }

    void removalStaysOnItsFileSystem()
    {
        QFETCH(bool, bind);
        const QString precious = m_home->path(u"Documents"_s);
        test::writeFile(precious + u"/thesis.odt"_s, "years of work");
        const QString item = m_home->path(u".cache/tool"_s);
        test::writeFile(item + u"/blob"_s, "x");

        // The mounts exist only within this private namespace, so whatever has to be seen through
        // them is checked inside the lambda and sent back as one string.
        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            const QString at = item + u"/mounted"_s;
            if (!(bind ? test::bindMount(precious, at) : test::mountTmpfs(at)))
                return "no mount";
            // The file has to be written after mounting. Written before, it would lie hidden
            // beneath the tmpfs.
            if (!bind)
                test::writeFile(at + u"/on-the-stick.txt"_s, "x");
            const Status status = m_home->platform().removeForever(item, m_home->home());
            QByteArray report = status.ok ? "ok" : status.error.toUtf8();
            report += QFileInfo::exists(at + (bind ? u"/thesis.odt"_s : u"/on-the-stick.txt"_s)) ? " kept" : " LOST";
            // Adds words only if blob is still there. The expected string has none of them, so the
            // item's ordinary content must be gone even though the mount stopped the removal from
            // finishing.
            report += QFileInfo::exists(item + u"/blob"_s) ? " blob-stayed" : "";
            return report;
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        // One comparison covers three things: the error names the mount point, the mounted file is
        // still there, and blob was removed.
        QCOMPARE(QString::fromUtf8(*answer), u"mount point (%1/mounted) kept"_s.arg(item));
        // A bind mount shows the same files as its source, so a deletion through it would be
        // missing here too, outside the namespace.
        QVERIFY(QFileInfo::exists(precious + u"/thesis.odt"_s));
    }

    // A name that is not UTF-8 is listed, measured, and removed like any other.
    void namesThatAreNotUtf8AreListedMeasuredAndRemoved()
    {
        const QString folder = m_home->path(u"Downloads"_s);
        QVERIFY(QDir().mkpath(folder));
        // pathFromNative() carries bytes that are not UTF-8 in a QString, and nativePath() turns
        // them back into the same bytes. Here these are the two 0xe9 and the 0xff.
        const QString odd = folder + u'/' + pathFromNative("r\xe9sum\xe9 \xff");
        QVERIFY(::mkdir(nativePath(odd).constData(), 0755) == 0);
        test::writeFileOfSize(folder + u"/plain.bin"_s, 4096);
        // Made with plain system calls on the native path, so that exactly these bytes reach the
        // file system.
        const int fd = ::open(nativePath(odd + u"/inner.bin"_s).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        const QByteArray data(64 * 1024, 'x');
        QCOMPARE(::write(fd, data.constData(), size_t(data.size())), data.size());
        ::close(fd);

        const QList<Engine::FolderEntry> listed = Engine::listFolder(folder);
        QCOMPARE(listed.size(), 2);
        // Looks the folder up by path, so the test does not depend on the order of the listing.
        const auto found = std::find_if(listed.begin(), listed.end(), [&](const auto &e) { return e.path == odd; });
        QVERIFY(found != listed.end());
        QCOMPARE(found->kind, Engine::ItemKind::folder);
        QVERIFY(hasInvalidBytes(found->name));
        // For display each of the three invalid bytes becomes one U+FFFD. The listed name itself
        // keeps them, otherwise the path could not be used to remove the folder.
        QCOMPARE(displayPath(found->name), u"r\ufffdsum\ufffd \ufffd"_s);
        // A lower bound, since the size may count more than the bytes written to inner.bin.
        QVERIFY(Engine::size(odd) >= data.size());
        // The size of a folder is the sum of its entries, with nothing added for the folder
        // itself, and the entry with the odd name must not be skipped in that sum.
        QCOMPARE(Engine::size(folder), Engine::size(odd) + Engine::size(folder + u"/plain.bin"_s));

        QCOMPARE(removeAs(Engine::RemovalWay::deleteForever, {odd}).with(Engine::Outcome::done).size(), 1);
        QVERIFY(!Engine::exists(odd));
    }

    void logLinesAreExact()
    {
        QVERIFY(!QFileInfo::exists(Engine::logPath()));
        Engine::log(u"sisa aplikasi: trash /home/ana/Café Ünïcode ✓"_s);
        Engine::log(u"cepat: dibebaskan 1.5 GB"_s);

        QFile file(Engine::logPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.endsWith('\n') && !bytes.contains('\r'));
        // trimmed() takes off the final line feed, which would otherwise give a third, empty
        // element.
        const QList<QByteArray> lines = bytes.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // The stamp is UTC to the second with a closing Z, 20 characters in all, as in
        // 2026-01-01T00:00:00Z.
        const QRegularExpression stamp(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"_s);
        for (const QByteArray &line : lines) {
            const QString text = QString::fromUtf8(line);
            QVERIFY2(stamp.match(text.left(text.indexOf(u' '))).hasMatch(), line.constData());
            const QDateTime when = QDateTime::fromString(text.left(20), Qt::ISODate);
            // Two minutes of slack allow for a slow run, yet a stamp written in local time would
            // be off by the whole zone offset wherever that is not zero.
            QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTimeUtc())) < 120);
        }
        // The literal is split before "code" because a hex escape takes every hex digit that
        // follows: \xaf directly before c would be read as one longer number.
        QVERIFY(lines[0].endsWith("/home/ana/Caf\xc3\xa9 \xc3\x9cn\xc3\xaf" "code \xe2\x9c\x93"));
        // logMessages() gives the messages without their stamps, so the text can be compared as it
        // was passed in.
        QCOMPARE(test::logMessages(test::SpaceScanLines::keep), QStringList({u"sisa aplikasi: trash /home/ana/Café Ünïcode ✓"_s, u"cepat: dibebaskan 1.5 GB"_s}));
    }

    void loggedMessagesStayOneLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        // Written raw, the line feed would start a second line with a believable stamp and a false
        // message. It has to appear as a backslash and an n.
        QTest::newRow("line feed in a path")
            << u"sisa aplikasi: trash /home/ana/x\n2026-01-01T00:00:00Z cepat: dibebaskan 9 GB"_s
            << QByteArray("sisa aplikasi: trash /home/ana/x\\n2026-01-01T00:00:00Z cepat: dibebaskan 9 GB");
        QTest::newRow("carriage return and tab") << u"clean: trash /a\rb\tc"_s << QByteArray("clean: trash /a\\rb\\tc");
        QTest::newRow("terminal escape and bidi override")
            << u"clean: trash /a\x1b[2Jb\u202Ec"_s << QByteArray("clean: trash /a\\x1b[2Jb\\u202ec");
        // The message holds a real backslash followed by n. Doubling the backslash keeps it apart
        // from an escaped line feed, which is written with a single one.
        QTest::newRow("a backslash reads one way") << u"clean: trash /a\\nb"_s << QByteArray("clean: trash /a\\\\nb");
        // The stray byte is written as the four characters \xff, while the é after it stays
        // ordinary UTF-8.
        QTest::newRow("byte that is not UTF-8") << u"clean: trash /a"_s + pathFromNative("\xff") + u"é"_s
                                                << QByteArray("clean: trash /a\\xff\xc3\xa9");
    }

    void loggedMessagesStayOneLine()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        Engine::log(message);
        QFile file(Engine::logPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.count('\n'), 1);
        // Skips the 20 characters of the stamp and the space after it, then drops the final line
        // feed, which leaves just the message as written.
        QCOMPARE(bytes.mid(21).chopped(1), written);
    }

    void logIsReadableByItsOwnerOnly()
    {
        Engine::log(u"cepat: dibebaskan 0 MB"_s);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(Engine::logPath()).constData(), &info), 0);
        // The mask drops the file type but keeps the set-id and sticky bits, so the mode must be
        // exactly 0600 with none of those set.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
    }

    void concurrentWritersKeepTheirLinesWhole()
    {
        QList<int> writers{0, 1, 2, 3};
        // blockingMap() returns once all the writers are done, so the log is complete when it is
        // read. The list cannot be const because the map works on it in place.
        QtConcurrent::blockingMap(writers, [](int writer) {
            for (int i = 0; i < 200; ++i)
                Engine::log(u"writer %1 line %2"_s.arg(QString::number(writer), QString::number(i)));
        });
        const QStringList messages = test::logMessages(test::SpaceScanLines::keep);
        // Four writers with 200 lines each. A lost line changes this count, and two lines run into
        // each other fail the pattern below.
        QCOMPARE(messages.size(), 800);
        const QRegularExpression whole(u"^writer \\d line \\d+$"_s);
        for (const QString &message : messages)
            QVERIFY2(whole.match(message).hasMatch(), qPrintable(message));
        // Each writer's own lines stay in the order it wrote them.
        QCOMPARE(messages.filter(u"writer 2 "_s).first(), u"writer 2 line 0"_s);
        QCOMPARE(messages.filter(u"writer 2 "_s).last(), u"writer 2 line 199"_s);
    }

    void linuxFoldersFollowTheXdgVariables()
    {
        const QString state = m_home->path(u"state"_s), cache = m_home->path(u"cache"_s);
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        // The real Linux platform, not the test's own, because its reading of the environment is
        // what is tested.
        LinuxPlatform linux;
        QCOMPARE(linux.logsDir(), state + u"/Kavo"_s);
        // Nothing here created the state folder, so asking for logsDir() must have made it
        // together with its parent.
        QVERIFY(QFileInfo(state + u"/Kavo"_s).isDir());
        QCOMPARE(linux.userCacheDir(), cache + u'/');
        qputenv("XDG_CACHE_HOME", "relative/cache"); // the rules ignore relative values
        // The same object gives a new answer after the variable changed, so the value is read at
        // each call and not kept from construction.
        QCOMPARE(linux.userCacheDir(), QDir::homePath() + u"/.cache/"_s);
        qunsetenv("XDG_STATE_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }

    void homeFolderIsNeverTheRoot_data()
    {
        QTest::addColumn<QByteArray>("home"); // null: unset
        // A null array stands for an unset variable and an empty one for a variable set to
        // nothing. The test tells them apart with isNull().
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("the root") << QByteArray("/");
        QTest::newRow("relative") << QByteArray("home/ana");
    }

    void homeFolderIsNeverTheRoot()
    {
        QFETCH(QByteArray, home);
        const QByteArray saved = qgetenv("HOME");
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        const QString found = LinuxPlatform().homeDir();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests with the changed HOME.
        qputenv("HOME", saved);
        // Each of the unusable values leads to the home folder that the password database names
        // for the current user.
        QCOMPARE(found, QFile::decodeName(::getpwuid(::getuid())->pw_dir));
    }

    void downloadsIsNeverTheHomeFolder_data()
    {
        QTest::addColumn<QString>("configured"); // below the test's root; "-" for none configured
        QTest::addColumn<bool>("downloadsExists");
        QTest::addColumn<QString>("listed"); // below the root; empty: nothing to list
        QTest::newRow("its own folder") << u"home/Téléchargements"_s << false << u"home/Téléchargements"_s;
        QTest::newRow("reset to home, Downloads exists") << u"home/"_s << true << u"home/Downloads"_s;
        QTest::newRow("reset to home, no Downloads") << u"home"_s << false << QString();
        QTest::newRow("a link to home") << u"link-to-home"_s << true << u"home/Downloads"_s;
        // An empty value is joined to the root as "root/", the folder that contains home. Listing
        // it would take in the home folder as well.
        QTest::newRow("above home") << QString() << true << u"home/Downloads"_s;
        QTest::newRow("the root") << u"/"_s << false << QString();
        QTest::newRow("none configured") << u"-"_s << true << u"home/Downloads"_s;
    }

    void downloadsIsNeverTheHomeFolder()
    {
        QFETCH(QString, configured);
        QFETCH(bool, downloadsExists);
        QFETCH(QString, listed);
        const QString root = m_home->platform().root();
        const QString home = root + u"/home"_s;
        QVERIFY(QFile::link(home, root + u"/link-to-home"_s));
        if (downloadsExists)
            QDir().mkpath(home + u"/Downloads"_s);
        QDir().mkpath(home + u"/Téléchargements"_s);
        // Turns the column into a path: "-" becomes a null string, "/" is the real root and stays
        // as it is, and the rest goes below the test's root, so that "home/" becomes root/home/
        // with its trailing slash.
        const QString folder = configured == u"-"_s ? QString()
            : configured == u"/"_s                  ? configured
                                                    : root + u'/' + configured;
        // Without a usable folder the answer is home/Downloads if that exists, else an empty
        // string, which must not be extended with the root here.
        QCOMPARE(LinuxFolders::downloads(folder, home), listed.isEmpty() ? QString() : root + u'/' + listed);
    }

    // Where other drives' Trashes are looked for: every volume that may hold one, its name
    // decoded, and never a kernel file system or an automount point (opening one would
    // mount a network share just to look).
    void volumesAreLookedAtButNotMounted_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("tops");
        // The result keeps the order of the table. The autofs entry at /net is left out, while the
        // nfs4 share already mounted below it at /net/home is kept, and so is the tmpfs of the
        // user's session.
        QTest::newRow("a desktop's table")
            << QByteArray("/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
                          "proc /proc proc rw,nosuid 0 0\n"
                          "sysfs /sys sysfs rw 0 0\n"
                          "systemd-1 /proc/sys/fs/binfmt_misc autofs rw,fd=29 0 0\n"
                          "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                          "tmpfs /run/user/1000 tmpfs rw,mode=700 0 0\n"
                          "/dev/sdb1 /media/me/USB\\040stick vfat rw 0 0\n"
                          "server:/home /net/home nfs4 rw 0 0\n"
                          "auto.net /net autofs rw,fd=5 0 0\n")
            << QStringList{u"/"_s, u"/run/user/1000"_s, u"/media/me/USB stick"_s, u"/net/home"_s};
        // The mount table writes such characters as a backslash and three octal digits: \011 is a
        // tab, \012 a line feed and \134 a backslash.
        QTest::newRow("escaped tab, line end and backslash")
            << QByteArray("/dev/sdc1 /media/a\\011b\\012c\\134d ext4 rw 0 0\n")
            << QStringList{u"/media/a\tb\nc\\d"_s};
        QTest::newRow("a name that is not UTF-8")
            << QByteArray("/dev/sdd1 /media/caf\xe9 exfat rw 0 0\n")
            << QStringList{pathFromNative("/media/caf\xe9")};
        // A line that ends before the file system type, such as "none /x", cannot be judged and is
        // skipped.
        QTest::newRow("short and empty lines") << QByteArray("\nnone\nnone /x\n") << QStringList{};
    }

    void volumesAreLookedAtButNotMounted()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, tops);
        QCOMPARE(LinuxFolders::volumeTops(table), tops);
    }

    void linuxDownloadsFollowsTheDesktopButNeverToHome()
    {
        // What xdg-user-dirs-update writes when the download folder has gone missing.
        const QString root = m_home->platform().root();
        test::writeFile(root + u"/config/user-dirs.dirs"_s, "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
        QDir().mkpath(root + u"/home/Downloads"_s);
        // Both values are read before the first change, so that they can be put back below.
        const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(root + u"/home"_s));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + u"/config"_s));
        // The configured "$HOME/" expands to the home folder itself and is refused, so the
        // existing Downloads folder below it is used instead.
        const QString listed = LinuxPlatform().downloadsDir();
        qputenv("HOME", savedHome);
        // An unset variable has to be unset again: putting back a null array would leave it set to
        // an empty value, which is not the same.
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
        QCOMPARE(listed, root + u"/home/Downloads"_s);
    }

    void shellRunsProgramsWithoutAShell_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        // Standard output and standard error arrive in one text, in the order the program wrote
        // them.
        QTest::newRow("both streams, in order")
            << u"/bin/sh"_s << QStringList{u"-c"_s, u"echo out; echo err >&2; echo end"_s} << 0 << u"out\nerr\nend\n"_s;
        QTest::newRow("exit status") << u"/bin/sh"_s << QStringList{u"-c"_s, u"echo no; exit 3"_s} << 3 << u"no\n"_s;
        // A shell would expand $HOME and *, and run what follows the semicolon. Here echo receives
        // two plain arguments and prints them joined by a space.
        QTest::newRow("arguments are not interpreted")
            << u"/bin/echo"_s << QStringList{u"$HOME; rm -rf /"_s, u"*"_s} << 0 << u"$HOME; rm -rf / *\n"_s;
        // printf itself turns \377 into the byte 0xff, which is not valid UTF-8 and comes back as
        // U+FFFD.
        QTest::newRow("invalid UTF-8 replaced")
            << u"/usr/bin/printf"_s << QStringList{u"a\\377b"_s} << 0 << u"a\uFFFDb"_s;
    }

    void shellRunsProgramsWithoutAShell()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // The test platform starts a program for real only after being told to, as
        // testsNeverRunAProgramTheyDidNotScript() shows.
        m_home->platform().runForReal(program);
        const Engine::ShellResult result = Engine::shell(program, arguments);
        QTEST(result.code, "code");
        QTEST(result.out, "out");
    }

    void shellReportsWhatCannotStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << u"/nonexistent/tool"_s;
        // A shell by this name is normally found through PATH, so the failure shows that PATH is
        // not searched and a full path is needed.
        QTest::newRow("bare name is not searched") << u"sh"_s;
        QTest::newRow("not executable") << u"/etc/hostname"_s;
    }

    void shellReportsWhatCannotStart()
    {
        QFETCH(QString, program);
        // Allowed to run for real, so that the -1 comes from the failed start and not from the
        // test platform's refusal.
        m_home->platform().runForReal(program);
        const Engine::ShellResult result = Engine::shell(program, {});
        QCOMPARE(result.code, -1);
        QVERIFY(!result.out.isEmpty());
    }

    void testsNeverRunAProgramTheyDidNotScript()
    {
        const QString marker = m_home->path(u"ran"_s);
        // touch was not released with runForReal(), so the call gets -1 and leaves no marker, but
        // the attempt is still recorded with its arguments.
        const Engine::ShellResult result = Engine::shell(u"/usr/bin/touch"_s, {marker});
        QCOMPARE(result.code, -1);
        QVERIFY(!QFileInfo::exists(marker));
        QCOMPARE(m_home->platform().programRuns().size(), 1);
        QCOMPARE(m_home->platform().programRuns().first().arguments, QStringList{marker});
    }

    void shellDrainsATalkativeChild()
    {
        // Four megabytes: far beyond what a pipe holds, so waiting before reading would hang.
        m_home->platform().runForReal(u"/usr/bin/head"_s);
        const auto result = Engine::shell(u"/usr/bin/head"_s, {u"-c"_s, u"4000000"_s, u"/dev/zero"_s});
        QCOMPARE(result.code, 0);
        // Each zero byte decodes to one character, so the length of the text equals the number of
        // bytes the program wrote.
        QCOMPARE(result.out.size(), 4'000'000);
    }

    void psListsProcesses()
    {
        m_home->platform().runForReal(u"/bin/ps"_s);
        const auto result = Engine::shell(u"/bin/ps"_s, {u"-ax"_s, u"-ww"_s, u"-o"_s, u"command"_s});
        QCOMPARE(result.code, 0);
        // More than one line means the heading and at least one process, which is certain since ps
        // lists itself.
        QVERIFY(result.out.count(u'\n') > 1);
    }

    void cliExistsLooksInTheCommandFolders_data()
    {
        QTest::addColumn<QString>("installedAt");
        QTest::addColumn<bool>("found");
        QTest::newRow("~/.local/bin") << u"home/.local/bin"_s << true;
        QTest::newRow("/usr/local/bin") << u"usr/local/bin"_s << true;
        QTest::newRow("/opt/homebrew/bin") << u"opt/homebrew/bin"_s << true;
        QTest::newRow("/usr/bin") << u"usr/bin"_s << true;
        QTest::newRow("/snap/bin") << u"snap/bin"_s << true;
        QTest::newRow("a Flatpak's exported command") << u"home/.local/share/flatpak/exports/bin"_s << true;
        // This folder is found only because the test puts it in PATH. The next row uses a similar
        // folder that PATH does not name.
        QTest::newRow("a folder of PATH") << u"opt/custom/bin"_s << true;
        QTest::newRow("a folder nobody names") << u"opt/elsewhere/bin"_s << false;
        QTest::newRow("nowhere") << QString() << false;
    }

    void cliExistsLooksInTheCommandFolders()
    {
        QFETCH(QString, installedAt);
        QFETCH(bool, found);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/opt/custom/bin:relative/bin");
        // The installed paths are taken below the test's root, so tools on the machine running the
        // test do not count.
        if (!installedAt.isEmpty())
            test::writeFile(m_home->platform().root() + u'/' + installedAt + u"/uv"_s, "#!/bin/sh\n");
        // No row installs pipx, so a hit comes from the second name: one command of the list is
        // enough.
        const bool exists = Engine::cliExists({u"pipx"_s, u"uv"_s});
        // Restored before the checks, as a failing one returns from the test and would leave the
        // short PATH behind.
        qputenv("PATH", path);
        QCOMPARE(exists, found);
        QVERIFY(!Engine::cliExists({}));
    }

    void readsDesktopEntries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // name | program | tryExec | wmClass | hidden, or "none"
        const QByteArray head = "[Desktop Entry]\nType=Application\n";
        // The program is the first word of Exec, without its arguments or the %F field code.
        QTest::newRow("plain") << head + "Name=Visual Studio Code\nExec=/usr/share/code/code --new-window %F\n"
                                         "StartupWMClass=Code\n"
                               << u"Visual Studio Code | /usr/share/code/code |  | Code | 0"_s;
        QTest::newRow("quoted program with a space")
            << head + "Name=Tool\nExec=\"/opt/My Tool/tool\" %U\nTryExec=tool\n"
            << u"Tool | /opt/My Tool/tool | tool |  | 0"_s;
        // Both env and the assignment after it are passed over, so the program is game.
        QTest::newRow("env prefix looked through") << head + "Name=Game\nExec=env WINEPREFIX=/x game --fast\n"
                                                   << u"Game | game |  |  | 0"_s;
        // The command inside the sandbox counts as the program, not flatpak, which would be the
        // same for every such entry.
        QTest::newRow("flatpak's command") << head + "Name=Boxes\nExec=/usr/bin/flatpak run --command=gnome-boxes "
                                                     "org.gnome.Boxes\n"
                                           << u"Boxes | gnome-boxes |  |  | 0"_s;
        QTest::newRow("escapes undone") << head + "Name=A\\sB\nExec=ab\n" << u"A B | ab |  |  | 0"_s;
        // A hidden entry is still returned, with its flag set, so leaving it out is up to the
        // caller.
        QTest::newRow("hidden") << head + "Name=Old\nExec=old\nHidden=true\n" << u"Old | old |  |  | 1"_s;
        QTest::newRow("a link is no application") << QByteArray("[Desktop Entry]\nType=Link\nName=Site\n")
                                                   << u"none"_s;
        QTest::newRow("no main group") << QByteArray("[Other]\nType=Application\n") << u"none"_s;
        QTest::newRow("larger than any entry") << head + "Name=" + QByteArray(300'000, 'x') + "\n" << u"none"_s;
    }

    void readsDesktopEntries()
    {
        QFETCH(QByteArray, body);
        const QString path = m_home->path(u"entry.desktop"_s);
        test::writeFile(path, body);
        const std::optional<DesktopEntry> entry = readDesktopEntry(path);
        // An empty field still takes its place between the separators, which is why the expected
        // strings have two spaces where tryExec or wmClass is missing.
        const QString found = entry ? QStringList{entry->name, entry->program, entry->tryExec, entry->wmClass,
                                                  QString::number(entry->hidden)}
                                          .join(u" | "_s)
                                    : u"none"_s;
        QTEST(found, "expected");
    }

    void appImageTitleLeavesOutVersionAndMachine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("version") << u"Obsidian-1.5.3.AppImage"_s << u"Obsidian"_s;
        // The underscore in the name becomes a space, while the one in x86_64 goes away with the
        // machine. The version 3.1 is dropped as well.
        QTest::newRow("version and machine") << u"Standard_Notes-3.1-x86_64.AppImage"_s << u"Standard Notes"_s;
        // The extension is recognised in either case, but the case of the title is left as it is.
        QTest::newRow("lowercase extension") << u"kdenlive-24.02.1-x86_64.appimage"_s << u"kdenlive"_s;
        QTest::newRow("v before the version") << u"Joplin-v2.14.AppImage"_s << u"Joplin"_s;
        QTest::newRow("machine only") << u"Tool-amd64.AppImage"_s << u"Tool"_s;
        QTest::newRow("nothing to leave out") << u"Cura.AppImage"_s << u"Cura"_s;
    }

    void appImageTitleLeavesOutVersionAndMachine()
    {
        QFETCH(QString, file);
        QVERIFY(Engine::isAppImageName(file));
        QTEST(Engine::appImageTitle(file), "title");
    }

    void runningAppNamesIsASetOfNames()
    {
        m_home->platform().setRunningApplications({{u"Arc"_s, u"company.thebrowser.Browser"_s, {}},
                                                   {u"Arc"_s, {}, {}},
                                                   {u""_s, u"org.example.nameless"_s, {}},
                                                   {u"zoom.us"_s, {}, {}}});
        // The two applications named Arc give one entry although just one has an identifier, and
        // the one with an empty name is left out.
        QCOMPARE(Engine::runningAppNames(), QSet<QString>({u"Arc"_s, u"zoom.us"_s}));
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

// Runs without a GUI application object, so no display is needed. The moc file has to be included
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(EngineOpsTest)
#include "tst_engine_ops.moc"
