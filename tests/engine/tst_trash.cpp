// SPDX-License-Identifier: GPL-3.0-or-later
// The Trash as the desktop keeps it: items moved there can be restored by the desktop's own
// tools, and emptying it leaves nothing behind, or says what stayed.
#include "core/NativePath.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Removal.h"
#include "engine/TrashListing.h"
#include "items/Items.h"
#include "engine/platform/linux/GioTrash.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstring>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Empties every Trash through the removal pipeline: success, or the first failure.
Status emptyEveryTrash()
{
    const Engine::RemovalReport report
        = Engine::remove({{{u"trash"_s, Engine::RemovalWay::emptyTrash, {}, u"lanjutan"_s, false}}, {}});
    const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed);
    return failed.isEmpty() ? Status::success() : Status::failure(failed.first().reason);
}

// Puts an item into the fake home Trash the way the desktop does, info file included.
void placeInTrash(const QString &trash, const QString &name)
{
    test::writeFile(trash + u"/info/"_s + name + u".trashinfo"_s,
                    "[Trash Info]\nPath=/home/user/" + name.toUtf8() + "\nDeletionDate=2026-12-01T10:00:00\n");
}

} // namespace

class TrashTest : public QObject {
    Q_OBJECT

private slots:
    // GLib reads XDG_DATA_HOME once per process, so the whole class shares one home whose
    // Trash is the fake's: GIO and trash-cli both see it, the real Trash is never touched.
    void initTestCase()
    {
        m_home = std::make_unique<test::TestHome>();
        m_trash = m_home->path(u".local/share/Trash"_s);
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path(u".local/share"_s)));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home->path(u".local/state"_s)));
    }
    void cleanupTestCase() { m_home.reset(); }

    void trashedItemsAreListedUnderTheirExactPath()
    {
        const QStringList names{u"100% sure.txt"_s, u"naïve café notes.md"_s, u"Folder with space"_s};
        QStringList originals;
        for (const QString &name : names) {
            originals.append(m_home->path(u"Desktop/"_s + name));
            test::writeFile(name.contains(u'.') ? originals.last() : originals.last() + u"/inside"_s, "data");
        }
        for (const QString &path : originals) {
            const Status status = trashWithGio(path);
            QVERIFY2(status.ok, qPrintable(status.error));
            QVERIFY(!QFileInfo::exists(path));
        }

        QProcess list;
        list.start(u"trash-list"_s, {});
        QVERIFY(list.waitForFinished(60'000));
        const QStringList listed = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &path : originals) {
            // "YYYY-MM-DD HH:MM:SS /original/path"
            const bool found = std::any_of(listed.begin(), listed.end(),
                                           [&](const QString &line) { return line.mid(20) == path; });
            QVERIFY2(found, qPrintable(path + u" not in: "_s + listed.join(u" | "_s)));
        }
    }

    void trashingAMissingItemFails()
    {
        const Status status = trashWithGio(m_home->path(u"not-there"_s));
        QVERIFY(!status.ok);
        QVERIFY(!status.error.isEmpty());
    }

    // Unprivileged, so that read-only folders really are read-only.
    void emptyingRemovesReadOnlyFoldersAndTheirInfo()
    {
        resetTrash();
        test::writeFile(m_trash + u"/files/plain.txt"_s, "x");
        placeInTrash(m_trash, u"plain.txt"_s);
        test::writeFile(m_trash + u"/files/Unpacked/src/deep/file.c"_s, "int x;");
        placeInTrash(m_trash, u"Unpacked"_s);
        test::writeFile(m_trash + u"/files/orphan/x"_s, "no info file");
        test::writeFile(m_trash + u"/expunged/half-gone/y"_s, "y");
        test::writeFile(m_trash + u"/directorysizes"_s, "4096 1 Unpacked\n");
        test::handToNobody(m_trash, m_home->platform().root());
        for (const char *dir : {"/files/Unpacked/src/deep", "/files/Unpacked/src", "/files/Unpacked"})
            QVERIFY(::chmod(QFile::encodeName(m_trash + QLatin1StringView(dir)).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_trash + u"/files/orphan"_s).constData(), 0) == 0);

        const auto answer = test::runAsNobody([this] {
            const Status status = emptyEveryTrash();
            return status.ok ? QByteArray("ok") : status.error.toUtf8();
        });
        QVERIFY(answer);
        QCOMPARE(*answer, QByteArray("ok"));
        QCOMPARE(entriesOf(m_trash + u"/files"_s), QStringList());
        QCOMPARE(entriesOf(m_trash + u"/info"_s), QStringList());
        QCOMPARE(entriesOf(m_trash + u"/expunged"_s), QStringList());
        QVERIFY(!QFileInfo::exists(m_trash + u"/directorysizes"_s));
    }

    void emptyingSaysWhatStayed()
    {
        resetTrash();
        test::writeFile(m_trash + u"/files/mine.txt"_s, "x");
        placeInTrash(m_trash, u"mine.txt"_s);
        test::writeFile(m_trash + u"/files/Theirs/kept.txt"_s, "x");
        placeInTrash(m_trash, u"Theirs"_s);
        test::handToNobody(m_trash, m_home->platform().root());
        // A folder root owns cannot be made writable or emptied by the user.
        QVERIFY(::chown(QFile::encodeName(m_trash + u"/files/Theirs"_s).constData(), 0, 0) == 0);

        const auto answer = test::runAsNobody([this] {
            const Status status = emptyEveryTrash();
            return status.ok ? QByteArray("ok") : status.error.toUtf8();
        });
        QVERIFY(answer);
        QVERIFY2(answer->contains("Theirs/kept.txt"), answer->constData());
        QVERIFY(!QFileInfo::exists(m_trash + u"/files/mine.txt"_s));
        QVERIFY(!QFileInfo::exists(m_trash + u"/info/mine.txt.trashinfo"_s));
        QVERIFY(QFileInfo::exists(m_trash + u"/files/Theirs/kept.txt"_s));
        QVERIFY2(QFileInfo::exists(m_trash + u"/info/Theirs.trashinfo"_s), "what stayed keeps its info file");
    }

    // A volume's Trash counts only when the user or the desktop made it. Everything a
    // neighbour can plant on a shared volume (/dev/shm, a prepared stick) is refused, and
    // the home it points into stays whole.
    void emptyingRefusesPlantedTrashes()
    {
        resetTrash();
        const QString root = m_home->platform().root();
        const QString victim = root + u"/victim"_s;
        test::writeFile(victim + u"/Documents/thesis.odt"_s, "years of work");
        test::writeFile(victim + u"/files/keep.txt"_s, "trash-shaped, but not a Trash");
        test::writeFile(victim + u"/info/keep.txt.trashinfo"_s, "[Trash Info]\nPath=/x\n");
        const QByteArray uid = QByteArray::number(::getuid());

        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            const QString linkedRoot = root + u"/vol-linked-root"_s;     // .Trash-$uid -> elsewhere
            const QString linkedFiles = root + u"/vol-linked-files"_s;   // files -> a home
            const QString notSticky = root + u"/vol-not-sticky"_s;       // .Trash without the sticky bit
            const QString notMine = root + u"/vol-not-mine"_s;           // .Trash-$uid of someone else
            const QString good = root + u"/vol-good"_s;                  // a real one, holding a link
            for (const QString &volume : {linkedRoot, linkedFiles, notSticky, notMine, good}) {
                if (!test::mountTmpfs(volume))
                    return "no tmpfs";
            }
            const QString own = u"/.Trash-"_s + QString::fromLatin1(uid);
            QFile::link(victim, linkedRoot + own);
            QDir().mkpath(linkedFiles + own + u"/info"_s);
            QFile::link(victim + u"/Documents"_s, linkedFiles + own + u"/files"_s);
            test::writeFile(linkedFiles + own + u"/info/Documents.trashinfo"_s, "[Trash Info]\n");
            test::writeFile(notSticky + u"/.Trash/"_s + QString::fromLatin1(uid) + u"/files/stays.txt"_s, "x");
            ::chmod(QFile::encodeName(notSticky + u"/.Trash"_s).constData(), 0777);
            test::writeFile(notMine + own + u"/files/stays.txt"_s, "x");
            ::chown(QFile::encodeName(notMine + own).constData(), 65534, 65534);
            test::writeFile(good + own + u"/files/gone.txt"_s, "x");
            test::writeFile(good + own + u"/info/gone.txt.trashinfo"_s, "[Trash Info]\n");
            QFile::link(victim, good + own + u"/files/shortcut"_s);
            test::writeFile(good + own + u"/info/shortcut.trashinfo"_s, "[Trash Info]\n");

            m_home->platform().setVolumeTops({linkedRoot, linkedFiles, notSticky, notMine, good});
            const Status status = emptyEveryTrash();
            QByteArray report = status.ok ? "ok" : "failed: " + status.error.toUtf8();
            report += QFileInfo::exists(notSticky + u"/.Trash/"_s + QString::fromLatin1(uid) + u"/files/stays.txt"_s) ? " sticky-kept" : "";
            report += QFileInfo::exists(notMine + own + u"/files/stays.txt"_s) ? " theirs-kept" : "";
            report += !Engine::exists(good + own + u"/files/gone.txt"_s) ? " good-emptied" : "";
            report += !Engine::exists(good + own + u"/files/shortcut"_s) ? " link-removed" : "";
            return report;
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        QCOMPARE(*answer, QByteArray("ok sticky-kept theirs-kept good-emptied link-removed"));
        QVERIFY(QFileInfo::exists(victim + u"/Documents/thesis.odt"_s));
        QVERIFY(QFileInfo::exists(victim + u"/files/keep.txt"_s));
        QVERIFY(QFileInfo::exists(victim + u"/info/keep.txt.trashinfo"_s));
        const QString log = test::logMessages().join(u'\n');
        QVERIFY2(log.contains(u"vol-not-mine/.Trash-"_s) && log.contains(u"vol-not-sticky/.Trash"_s)
                     && log.contains(u"vol-linked-root/.Trash-"_s),
                 qPrintable(log));
    }

    // The Trash page lists what emptying would empty: the home Trash and every volume's
    // Trash the user or the desktop made, with an origin the volume names relative to its
    // top made whole; a planted one is not shown.
    void listingCoversEveryTrustedTrash()
    {
        resetTrash();
        placeInTrash(m_trash, u"home.txt"_s);
        test::allocateFile(m_trash + u"/files/home.txt"_s, 200'000);
        const QString root = m_home->platform().root();
        const QString uid = QString::number(::getuid());

        const auto answer = test::runWithPrivateMounts([&]() -> QByteArray {
            const QString stick = root + u"/vol-stick"_s;  // its own .Trash-$uid
            const QString shared = root + u"/vol-shared"_s; // the shared, sticky .Trash
            const QString planted = root + u"/vol-planted"_s; // .Trash-$uid of someone else
            for (const QString &volume : {stick, shared, planted}) {
                if (!test::mountTmpfs(volume))
                    return "no tmpfs";
            }
            const QString own = u"/.Trash-"_s + uid;
            test::allocateFile(stick + own + u"/files/clip.mkv"_s, 900'000);
            test::writeFile(stick + own + u"/info/clip.mkv.trashinfo"_s, "[Trash Info]\nPath=Videos/clip.mkv\n");
            test::allocateFile(shared + u"/.Trash/"_s + uid + u"/files/notes.odt"_s, 500'000);
            test::writeFile(shared + u"/.Trash/"_s + uid + u"/info/notes.odt.trashinfo"_s,
                            "[Trash Info]\nPath=/media/usb/notes.odt\n");
            ::chmod(QFile::encodeName(shared + u"/.Trash"_s).constData(), 01777);
            test::allocateFile(planted + own + u"/files/bait.txt"_s, 800'000);
            test::writeFile(planted + own + u"/info/bait.txt.trashinfo"_s, "[Trash Info]\nPath=/bait.txt\n");
            ::chown(QFile::encodeName(planted + own).constData(), 65534, 65534);

            m_home->platform().setVolumeTops({stick, shared, planted});
            QByteArray listed;
            for (const Engine::TrashedItem &item : Engine::trashedItems(Platform::current().trashPlaces(), 200))
                listed += item.name.toUtf8() + " from " + item.origin.toUtf8() + "; ";
            // The figure the Trash category shows is what emptying frees: the same Trashes.
            const qint64 measured = Engine::measureTrash();
            listed += measured >= 1'600'000 && measured < 2'400'000 ? "measured all" : "measured " + QByteArray::number(measured);
            return listed;
        });
        QVERIFY2(answer, "a private mount namespace needs root");
        const QByteArray expected = "clip.mkv from " + (root + u"/vol-stick/Videos/clip.mkv"_s).toUtf8()
            + "; notes.odt from /media/usb/notes.odt; home.txt from /home/user/home.txt; measured all";
        QCOMPARE(*answer, expected);
    }

    // A name need not be UTF-8: such an item is trashed, restorable and emptied like any other.
    void namesThatAreNotUtf8GoThroughTheTrash()
    {
        resetTrash();
        const QString folder = m_home->path(u"Odd"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString odd = folder + u'/' + pathFromNative("caf\xe9 \xff.txt");
        const int fd = ::open(nativePath(odd).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "latin-1", 7), 7);
        ::close(fd);
        QVERIFY(Engine::size(odd) > 0);

        const Status trashed = trashWithGio(odd);
        QVERIFY2(trashed.ok, qPrintable(trashed.error));
        QVERIFY(!Engine::exists(odd));

        // Restoring moves the item back to the path its info file names. trash-cli decodes
        // that path as UTF-8 and would restore under another name, so the test does what
        // the file manager does, by the bytes.
        const QList<Engine::FolderEntry> infos = Engine::listFolder(m_trash + u"/info"_s);
        QCOMPARE(infos.size(), 1);
        QByteArray text(4096, '\0');
        const int infoFd = ::open(nativePath(infos[0].path).constData(), O_RDONLY);
        QVERIFY(infoFd >= 0);
        text.truncate(std::max<ssize_t>(0, ::read(infoFd, text.data(), size_t(text.size()))));
        ::close(infoFd);
        const qsizetype at = text.indexOf("\nPath=") + 6;
        const QByteArray original = QByteArray::fromPercentEncoding(text.mid(at, text.indexOf('\n', at) - at));
        QCOMPARE(original, nativePath(odd));
        const QString inTrash = m_trash + u"/files/"_s + infos[0].name.chopped(int(strlen(".trashinfo")));
        QVERIFY(::rename(nativePath(inTrash).constData(), original.constData()) == 0);
        QVERIFY(Engine::exists(odd));
        QVERIFY(::unlink(nativePath(infos[0].path).constData()) == 0);

        QVERIFY(trashWithGio(odd).ok);
        // The Trash page lists it under its own bytes, and where it came from by the bytes too.
        const QList<Engine::TrashedItem> listed = Engine::trashedItems(Platform::current().trashPlaces(), 10);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(nativePath(listed[0].name), QByteArray("caf\xe9 \xff.txt"));
        QCOMPARE(nativePath(listed[0].origin), nativePath(odd));
        const Status emptied = emptyEveryTrash();
        QVERIFY2(emptied.ok, qPrintable(emptied.error));
        QCOMPARE(Engine::listFolder(m_trash + u"/files"_s).size(), 0);
        QCOMPARE(Engine::listFolder(m_trash + u"/info"_s).size(), 0);
    }

private:
    void resetTrash()
    {
        QDir(m_trash).removeRecursively();
        for (const char *dir : {"/files", "/info", "/expunged"})
            QVERIFY(QDir().mkpath(m_trash + QLatin1StringView(dir)));
    }

    std::unique_ptr<test::TestHome> m_home;
    QString m_trash;
};

QTEST_GUILESS_MAIN(TrashTest)
#include "tst_trash.moc"
