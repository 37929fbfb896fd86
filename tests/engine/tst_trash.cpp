// SPDX-License-Identifier: GPL-3.0-or-later
// The Trash as the desktop keeps it: items moved there can be restored by the desktop's own
// tools, and emptying it leaves nothing behind, or says what stayed.
#include "engine/platform/linux/GioTrash.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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
            const Status status = m_home->platform().emptyTrash();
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
            const Status status = m_home->platform().emptyTrash();
            return status.ok ? QByteArray("ok") : status.error.toUtf8();
        });
        QVERIFY(answer);
        QVERIFY2(answer->contains("Theirs/kept.txt"), answer->constData());
        QVERIFY(!QFileInfo::exists(m_trash + u"/files/mine.txt"_s));
        QVERIFY(!QFileInfo::exists(m_trash + u"/info/mine.txt.trashinfo"_s));
        QVERIFY(QFileInfo::exists(m_trash + u"/files/Theirs/kept.txt"_s));
        QVERIFY2(QFileInfo::exists(m_trash + u"/info/Theirs.trashinfo"_s), "what stayed keeps its info file");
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
