// SPDX-License-Identifier: GPL-3.0-or-later
// Applications with their uninstall, the largest Downloads, and the Trash.
#include "core/Format.h"
#include "engine/Engine.h"
#include "items/Items.h"
#include "support/ModelFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <sys/stat.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// The size of the listed item of that name; -1 when it is not listed.
qint64 sizeOf(const QList<FileItem> &items, const QString &name)
{
    // A listed item may have size 0, as linksAndMountsAreThemselves expects for a link and for a
    // mount, so an absent item needs a value of its own: 0 there proves both that the item is
    // listed and that nothing behind it was counted.
    for (const FileItem &item : items) {
        if (QFileInfo(item.url).fileName() == name)
            return item.size;
    }
    return -1;
}

QStringList namesOf(const QList<FileItem> &items)
{
    QStringList names;
    for (const FileItem &item : items)
        names.append(QFileInfo(item.url).fileName());
    return names;
}

// An empty identifier leaves the key out but still writes a valid plist, which is a different case
// from a bundle with no Info.plist at all (see unreadableBundleHasNoData). The identifier goes in
// unescaped, so callers must pass text without XML markup characters. Writing the file also brings
// the bundle folder into being; several tests create their application this way and no other.
void writeInfoPlist(const QString &bundle, const QString &identifier)
{
    QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (!identifier.isEmpty())
        plist += "<key>CFBundleIdentifier</key><string>" + identifier.toUtf8() + "</string>";
    test::writeFile(bundle + u"/Contents/Info.plist"_s, plist + "</dict></plist>\n");
}

} // namespace

// Qt Test runs each slot once per data row, with init() before and cleanup() after every row, so
// rows share no files or model state. The _data slots run before init(), when m_fixture is still
// null: they must not call home() or system(). That is why rows hold relative paths or markers
// such as "$XDG_DATA_HOME", which the test body turns into real paths.
class ItemsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_numbers = std::make_unique<test::EnglishNumbers>();
        m_fixture = std::make_unique<test::ModelFixture>();
    }
    // Qt Test calls this after a failed check too, where the test returned early. The order is the
    // reverse of init(), so the model is torn down while the number format it was created under is
    // still in place.
    void cleanup()
    {
        m_fixture.reset();
        m_numbers.reset();
    }

    // Fifteen applications are expected in all, fourteen numbered ones and Mine.app, so a limit of
    // 12 has to cut something and a limit of 100 shows the whole order.
    void appsTopListsTheTwelveLargest()
    {
        // Sizes grow with the number: App13 gets 13 × 40,960 = 532,480 bytes. App00 and App01 both
        // get 40,960, since a factor of 0 would make the first one empty. Together with Mine.app
        // below that makes a three-way tie at the bottom. The number is padded to two digits,
        // giving App00 and not App0.
        for (int i = 0; i < 14; ++i)
            test::allocateFile(system(u"/Applications/App%1.app/Contents/MacOS/app"_s.arg(i, 2, 10, QChar(u'0'))),
                               (i < 2 ? 1 : i) * 40'960);
        test::allocateFile(home(u"Applications/Mine.app/Contents/MacOS/app"_s), 40'960);
        // Both decoys, one nested a folder deeper and one hidden, are far larger than App13's
        // 532,480 bytes. If either were listed it would take first place, so a mistake can't hide
        // below the cut.
        test::allocateFile(system(u"/Applications/Utilities/Deep.app/Contents/MacOS/app"_s), 4'000'000);
        test::allocateFile(system(u"/Applications/.Hidden.app/Contents/MacOS/app"_s), 4'000'000);
        const QList<FileItem> apps = Engine::appsTop(12);
        QCOMPARE(apps.size(), 12);
        QCOMPARE(namesOf(apps).first(), u"App13.app"_s);
        QVERIFY(!namesOf(apps).contains(u"Deep.app"_s) && !namesOf(apps).contains(u".Hidden.app"_s));
        // Equal sizes keep the listing order, /Applications before ~/Applications.
        const QList<FileItem> all = Engine::appsTop(100);
        // App13 down to App02 fill positions 0 to 11, so mid(12) leaves just the three
        // applications of 40,960 bytes, whose order size can't decide.
        QCOMPARE(namesOf(all).mid(12), QStringList({u"App00.app"_s, u"App01.app"_s, u"Mine.app"_s}));
    }

    void appDataFindsEachPlaceOnce_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("expected");
        // The order is part of the expectation: folders found by identifier come first, then the
        // folder found by name, then the preferences file, which is the identifier with .plist
        // added.
        QTest::newRow("identifier and name") << u"com.example.Editor"_s
            << QStringList{u"Application Support/com.example.Editor"_s, u"Caches/com.example.Editor"_s,
                           u"Application Support/Editor"_s, u"Preferences/com.example.Editor.plist"_s};
        QTest::newRow("no identifier: name only") << QString() << QStringList{u"Application Support/Editor"_s};
        // Identifier and name both lead to Application Support/Editor here, so a search that did
        // not drop duplicates would return it twice, and its size would count twice in the
        // question.
        QTest::newRow("identifier equal to the name") << u"Editor"_s << QStringList{u"Application Support/Editor"_s};
    }

    // Each row gets the same folders on disk and only the plist differs. In the last two rows the
    // com.example.Editor places therefore exist and must be left out, because nothing in that
    // bundle names them.
    void appDataFindsEachPlaceOnce()
    {
        QFETCH(QString, identifier);
        QFETCH(QStringList, expected);
        const QString bundle = system(u"/Applications/Editor.app"_s);
        writeInfoPlist(bundle, identifier);
        for (const QString &place : {u"Application Support/com.example.Editor"_s, u"Caches/com.example.Editor"_s,
                                     u"Application Support/Editor"_s})
            QDir().mkpath(home(u"Library/"_s + place));
        test::writeFile(home(u"Library/Preferences/com.example.Editor.plist"_s), "x");
        QStringList found = Engine::appData(bundle);
        // Cutting the common prefix turns absolute paths into the short form of the rows. A path
        // outside the fixture's Library would keep its full length and fail the comparison.
        found.replaceInStrings(home(u"Library/"_s), QString());
        QCOMPARE(found, expected);
    }

    void appDataStaysInsideTheLibraryFolders_data()
    {
        QTest::addColumn<QString>("bundleName");
        QTest::addColumn<QString>("identifier");
        // Joined to Library/Application Support, this identifier resolves to Documents in the home
        // folder: the first .. leaves Application Support, the second leaves Library. The next row
        // needs three, because its first .. only cancels com.example.
        QTest::newRow("identifier climbing out") << u"Editor.app"_s << u"../../Documents"_s;
        QTest::newRow("identifier with a slash") << u"Editor.app"_s << u"com.example/../../../Documents"_s;
        // An identifier of .. would name the Library folder itself, and a single dot the whole
        // area, such as all of Caches. Neither contains a slash, so looking for slashes alone
        // would not stop them.
        QTest::newRow("identifier ..") << u"Editor.app"_s << u".."_s;
        QTest::newRow("identifier .") << u"Editor.app"_s << u"."_s;
        // Without its .app ending this bundle is named with a single dot, so here the danger comes
        // from the name and not from the identifier, which is left empty.
        QTest::newRow("bundle named .") << u"..app"_s << QString();
    }

    void appDataStaysInsideTheLibraryFolders()
    {
        QFETCH(QString, bundleName);
        QFETCH(QString, identifier);
        const QString bundle = system(u"/Applications/"_s + bundleName);
        writeInfoPlist(bundle, identifier);
        test::writeFile(home(u"Documents/thesis.odt"_s), "years of work");
        // Target for the preferences lookup, which adds .plist to the identifier:
        // Library/Preferences/../../Documents.plist is this file. Without it, that way out would
        // find nothing and the test could not notice it.
        test::writeFile(home(u"Documents.plist"_s), "x");
        // The areas have to exist, because a path such as Library/Caches/../../Documents only
        // resolves when Caches is there. Without them an escaping path would be missing on disk
        // and the test would pass for the wrong reason.
        for (const QString &area : {u"Application Support"_s, u"Caches"_s, u"Containers"_s, u"HTTPStorages"_s,
                                    u"WebKit"_s, u"Logs"_s, u"Preferences"_s, u"Saved Application State"_s})
            QDir().mkpath(home(u"Library/"_s + area));
        QDir().mkpath(home(u"Library/Application Support/Editor"_s));

        // A bad identifier spoils only itself: the folder matching the bundle's name is still
        // found. The bundle named with a dot has no usable name either, so nothing is left for it.
        const QStringList expected = bundleName == u"Editor.app"_s
            ? QStringList{home(u"Library/Application Support/Editor"_s)} : QStringList();
        QCOMPARE(Engine::appData(bundle), expected);
    }

    // Pins the order of an uninstall: the data may go only once the application itself has gone.
    // Otherwise a refused bundle would stay installed with its settings and caches taken away.
    void uninstallKeepsTheDataOfAnAppThatStays()
    {
        const QString bundle = system(u"/Applications/Editor.app"_s);
        writeInfoPlist(bundle, u"com.example.editor"_s);
        test::writeFile(home(u"Library/Caches/com.example.editor/x"_s), "x");
        m_fixture->home.platform().failTrashOf(bundle, u"Permission denied"_s);
        Model &model = m_fixture->startSettled();
        // The answer is an index into the buttons of the question. With data found these are 0
        // Uninstall everything, 1 App only, 2 Cancel; without data 1 is already Cancel. Choosing 0
        // here makes the surviving data meaningful, since its removal was asked for.
        m_fixture->prompt->answer = 0;

        model.trash(model.apps().first());
        KAVO_WAIT_SETTLED(model);
        QTRY_VERIFY(model.result().has_value());
        QCOMPARE(model.result(), std::optional<QString>(u"Failed: Permission denied"_s));
        QVERIFY(QFileInfo::exists(home(u"Library/Caches/com.example.editor/x"_s)));
        QCOMPARE(model.apps().size(), 1);
        // The refusal is logged; no uninstall is.
        QCOMPARE(test::logMessages().first(), u"uninstall: gagal trash "_s + bundle + u": Permission denied"_s);
        // A finished uninstall logs a line of the form "uninstall: PATH plus N folder data", so
        // the word "plus" is what tells it from the refusal.
        QVERIFY(test::logMessages().filter(u" plus "_s).isEmpty());
    }

    // The bundle has Contents but no Info.plist, and a folder of its name does exist. It must
    // still yield nothing, unlike a readable plist that merely lacks an identifier, where the name
    // alone is enough.
    void unreadableBundleHasNoData()
    {
        QDir().mkpath(system(u"/Applications/Broken.app/Contents"_s));
        QDir().mkpath(home(u"Library/Application Support/Broken"_s));
        QVERIFY(Engine::appData(system(u"/Applications/Broken.app"_s)).isEmpty());
    }

    void uninstallMovesTheAppAndItsData_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("dataFolders");
        QTest::newRow("uninstall everything") << 0 << 2;
        QTest::newRow("app only") << 1 << 0;
    }

    // Both rows end with the application gone and the same result text. What the answer changed
    // shows only in the number in the log line and in whether the cache folder is still there.
    void uninstallMovesTheAppAndItsData()
    {
        QFETCH(int, answer);
        QFETCH(int, dataFolders);
        const QString bundle = system(u"/Applications/Editor.app"_s);
        writeInfoPlist(bundle, u"com.example.editor"_s);
        test::writeFile(home(u"Library/Caches/com.example.editor/x"_s), "x");
        test::writeFile(home(u"Library/Application Support/Editor/y"_s), "y");
        Model &model = m_fixture->startSettled();
        QCOMPARE(model.apps().size(), 1);
        m_fixture->prompt->answer = answer;

        model.trash(model.apps().first());
        // Whether it is open and how large its data is are read on a worker: the window
        // never waits for a walk, and the question comes once they are known.
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        // QTRY_VERIFY runs the event loop while it waits, which lets the worker's answer reach the
        // model. The check before it runs no events, so it sees the state exactly as trash() left
        // it.
        QTRY_VERIFY(!m_fixture->prompt->asked.isEmpty());
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, u"Uninstall Editor?"_s);
        QCOMPARE(asked.buttons, QStringList({u"Uninstall everything"_s, u"App only"_s, u"Cancel"_s}));
        // The folders are named, as the user would find them.
        QVERIFY2(asked.message.contains(u"in 2 Library folders"_s), qPrintable(asked.message));
        QVERIFY(asked.message.contains(u"• ~/Library/Caches/com.example.editor"_s));
        QVERIFY(asked.message.contains(u"• ~/Library/Application Support/Editor"_s));
        QTRY_VERIFY(model.apps().isEmpty());
        QCOMPARE(model.result(), std::optional<QString>(u"Editor uninstalled to the Trash. Empty the Trash to get the space back."_s));
        QCOMPARE(test::logMessages(), QStringList(u"uninstall: %1 plus %2 folder data"_s.arg(bundle, QString::number(dataFolders))));
        // With dataFolders 0, "App only", the folder must still exist; with 2 it must be gone. One
        // comparison covers both rows.
        QCOMPARE(QFileInfo::exists(home(u"Library/Caches/com.example.editor"_s)), dataFolders == 0);
        // Restorable: each moved place sits in the Trash with an info file naming where it was.
        QFile info(m_fixture->home.platform().trashFilesDir() + u"/../info/Editor.app.trashinfo"_s);
        QVERIFY(info.open(QIODevice::ReadOnly));
        // The info file stores the original path percent-encoded. Slashes are excluded from the
        // encoding so that they stay readable as separators, as the Trash format has them.
        QVERIFY(info.readAll().contains("Path=" + QUrl::toPercentEncoding(bundle, "/")));
    }

    void uninstallWithoutDataAsksTwoWays()
    {
        // No Info.plist means no data folders, so there is no choice between everything and the
        // application alone. The bundle is only empty folders, hence the 0 MB in the message.
        QDir().mkpath(system(u"/Applications/Broken.app/Contents"_s));
        Model &model = m_fixture->startSettled();
        // Cancel is index 1 in this shorter question. In the three-button one the same number
        // would have meant "App only" and moved the bundle.
        m_fixture->prompt->answer = 1;
        model.trash(model.apps().first());
        QTRY_VERIFY(!m_fixture->prompt->asked.isEmpty());
        QCOMPARE(m_fixture->prompt->asked.first().buttons, QStringList({u"Move to Trash"_s, u"Cancel"_s}));
        QCOMPARE(m_fixture->prompt->asked.first().message,
                 u"0 MB. The app moves to the Trash and can still be restored."_s);
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.apps().size(), 1);
        QVERIFY(test::logMessages().isEmpty());
    }

    void runningOrOwnBundleIsRefused_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("result");
        QTest::newRow("running through an equivalent path") << u"running"_s << u"Quit Editor first."_s;
        QTest::newRow("Kavo itself") << u"own"_s << u"Kavo cannot move itself to the Trash."_s;
    }

    // Both refusals must come before the question: asking first and refusing afterwards would let
    // the user confirm something that can't happen.
    void runningOrOwnBundleIsRefused()
    {
        QFETCH(QString, which);
        const QString bundle = system(u"/Applications/Editor.app"_s);
        writeInfoPlist(bundle, u"com.example.editor"_s);
        QVERIFY(QFile::link(system(u"/Applications"_s), home(u"apps-link"_s)));
        // The running copy is reported through a link and an extra dot segment, so its path is a
        // different string for the same folder as the bundle. Its identifier equals the bundle's.
        m_fixture->home.platform().setRunningApplications(
            {{u"Editor"_s, u"com.example.editor"_s, home(u"apps-link/./Editor.app"_s)}});
        Model &model = m_fixture->startSettled();
        // The test program stands in for Kavo here, as its own file is what the running process
        // reports as its application. That item is in no list, so it is built by hand and given to
        // trashApp() directly.
        const FileItem item(which == u"own"_s ? QCoreApplication::applicationFilePath() : bundle, 1, {});
        model.trashApp(item);
        QTRY_VERIFY(model.result().has_value());
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        QTEST(model.result().value_or(QString()), "result");
        QVERIFY(QFileInfo::exists(bundle));
    }

    void downloadsListsVisibleEntriesLargestFirst()
    {
        test::allocateFile(home(u"Downloads/big.iso"_s), 409'600);
        test::writeFile(home(u"Downloads/empty.txt"_s), {});
        QDir().mkpath(home(u"Downloads/Empty folder"_s));
        // Ten times the size of big.iso, so it would head the list if hidden entries were counted.
        test::allocateFile(home(u"Downloads/.hidden.bin"_s), 4'096'000);
        const QList<FileItem> items = Engine::downloadsTop(12);
        QCOMPARE(namesOf(items), QStringList({u"big.iso"_s, u"Empty folder"_s, u"empty.txt"_s}));
        QCOMPARE(items.last().size, 0);
    }

    // No refresh is requested here: starting the fixture's model and letting it settle is enough
    // to fill both lists.
    void refreshPublishesDownloadsAndApps()
    {
        test::allocateFile(home(u"Downloads/big.iso"_s), 409'600);
        writeInfoPlist(system(u"/Applications/Editor.app"_s), u"com.example.editor"_s);
        Model &model = m_fixture->startSettled();
        QCOMPARE(namesOf(model.downloads()), QStringList(u"big.iso"_s));
        QCOMPARE(namesOf(model.apps()), QStringList(u"Editor.app"_s));
    }

    // Signals mean change: a refresh that finds the same downloads and applications says
    // nothing, so their pages keep every row; a new download is still announced.
    void refreshThatFindsTheSameAnnouncesNothing()
    {
        test::allocateFile(home(u"Downloads/big.iso"_s), 409'600);
        writeInfoPlist(system(u"/Applications/Editor.app"_s), u"com.example.editor"_s);
        Model &model = m_fixture->startSettled();
        // The spies are attached after the first scan has settled, since that scan fills both
        // lists and its signals would spoil the counts below.
        QSignalSpy downloads(&model, &Model::downloadsChanged);
        QSignalSpy apps(&model, &Model::appsChanged);
        QSignalSpy refreshes(&model, &Model::scanningChanged);
        model.refresh();
        QTRY_COMPARE(refreshes.size(), 2); // started and over
        // The counts are read only once the model is at rest, so a late signal can't slip in after
        // a check for zero.
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(downloads.size(), 0);
        QCOMPARE(apps.size(), 0);

        test::allocateFile(home(u"Downloads/new.iso"_s), 40'960);
        model.refresh();
        // Spy counts add up over the test: two scanning signals from the first refresh and two
        // from this one make 4. The new file must bring one downloads signal, while applications,
        // read in the same refresh, stay silent.
        QTRY_COMPARE(refreshes.size(), 4);
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(downloads.size(), 1);
        QCOMPARE(apps.size(), 0);
    }

    // A link in Downloads or among the portable applications is the link (its own few
    // bytes), never what it points to; a disk mounted there is listed and not walked.
    void linksAndMountsAreThemselves_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("mount");
        QTest::newRow("Downloads") << u"Downloads"_s << u"sharelink"_s << u"stick"_s;
        // The names matter in this row: the endings .AppImage and .app are what make the link and
        // the mounted folder count as applications at all.
        QTest::newRow("Applications") << u"Applications"_s << u"Tool.AppImage"_s << u"Stick.app"_s;
    }

    void linksAndMountsAreThemselves()
    {
        QFETCH(QString, folder);
        QFETCH(QString, link);
        QFETCH(QString, mount);
        // Lists afresh on each call, so the second use, inside the callback below, sees the mount
        // that did not exist during the first.
        const auto listed = [&folder] {
            return folder == u"Downloads"_s ? Engine::downloadsTop(12) : Engine::portableAndFlatpakApps();
        };
        // The link's target holds 4,096,000 bytes. Following the link would report about that much
        // instead of 0, so the two outcomes can't be confused.
        test::allocateFile(system(u"/elsewhere/share/big.iso"_s), 4'096'000);
        QDir().mkpath(home(folder));
        QVERIFY(QFile::link(system(u"/elsewhere/share"_s), home(folder + u'/' + link)));
        QCOMPARE(sizeOf(listed(), link), qint64(0));

        // The listing has to happen inside the callback, where the private mount is visible. A
        // failed mount returns text that can't equal "0", so it shows up as a failure and is not
        // mistaken for a pass; only an absent result, with no namespace to be had, skips the test.
        const auto mounted = test::runWithPrivateMounts([&] {
            if (!test::mountTmpfs(home(folder + u'/' + mount)))
                return QByteArray("no mount");
            test::allocateFile(home(folder + u'/' + mount + u"/photos.tar"_s), 4'096'000);
            return QByteArray::number(sizeOf(listed(), mount));
        });
        if (!mounted)
            QSKIP("no private mount namespace here (not root)");
        QCOMPARE(*mounted, QByteArray("0"));
    }

    // No answer is set, yet the file is moved, so the prompt's default is the confirming button. A
    // plain file gets the short Trash question and not the uninstall one.
    void oneDownloadToTheTrash()
    {
        const QString file = home(u"Downloads/movie.mp4"_s);
        test::allocateFile(file, 409'600);
        Model &model = m_fixture->startSettled();
        // Chosen in the list of large files as well, before it goes through Downloads. Both the
        // chosen items and the stored choice must forget it afterwards, or a path that no longer
        // exists would stay selected.
        model.setLargeChosen({file});
        model.trash(model.downloads().first());
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(m_fixture->prompt->asked.first().title, u"Move to the Trash?"_s);
        QCOMPARE(m_fixture->prompt->asked.first().message,
                 u"movie.mp4 (%1). It can still be restored from the Trash."_s.arg(fmt(409'600)));
        QVERIFY(model.downloads().isEmpty());
        QCOMPARE(model.result(), std::optional<QString>(u"movie.mp4 moved to the Trash. Empty the Trash to get the space back."_s));
        QCOMPARE(test::logMessages(), QStringList(u"lanjutan: trash "_s + file));
        QVERIFY2(model.largeChosenItems().isEmpty(), "a stale chosen path no longer counts");
        QVERIFY2(model.largeChosen().isEmpty(), "what went leaves the choice too");
    }

    // The counterpart to the move above: the refusal reaches the user and the log, and the entry
    // must stay in the list because the file is still there.
    void refusedDownloadStaysListed()
    {
        const QString file = home(u"Downloads/locked.iso"_s);
        test::writeFile(file, "x");
        m_fixture->home.platform().failTrashOf(file, u"Permission denied"_s);
        Model &model = m_fixture->startSettled();
        model.trash(model.downloads().first());
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.result(), std::optional<QString>(u"Failed: Permission denied"_s));
        QCOMPARE(model.downloads().size(), 1);
        QCOMPARE(test::logMessages(), QStringList(u"lanjutan: gagal trash "_s + file + u": Permission denied"_s));
    }

    // trash() chooses the way by what the entry is and not by the list it came from, so a bundle
    // lying in Downloads gets the uninstall question in place of the plain Trash one.
    void appInDownloadsIsUninstalled()
    {
        writeInfoPlist(home(u"Downloads/Tool.app"_s), u"com.example.tool"_s);
        Model &model = m_fixture->startSettled();
        m_fixture->prompt->answer = 1;
        model.trash(model.downloads().first());
        QTRY_VERIFY(!m_fixture->prompt->asked.isEmpty());
        QCOMPARE(m_fixture->prompt->asked.first().title, u"Uninstall Tool?"_s);
        KAVO_WAIT_SETTLED(model);
    }

    // ---- AppImages and Flatpaks

    void appImagesAndFlatpaksAreListedWithSizes_data()
    {
        QTest::addColumn<bool>("flatpakInstalled");
        QTest::newRow("flatpak command installed") << true;
        QTest::newRow("no flatpak command: listed, not removable") << false;
    }

    // A Flatpak counts both its program and its home: 819,200 + 204,800 = 1,024,000 bytes of
    // files, against 409,600 for the AppImage, which is why it comes first. The text file in the
    // same folder must not appear at all.
    void appImagesAndFlatpaksAreListedWithSizes()
    {
        QFETCH(bool, flatpakInstalled);
        const QString appImage = layOutAppImage();
        const QString flatpak = layOutFlatpak(u"$XDG_DATA_HOME"_s);
        if (flatpakInstalled)
            installFlatpakCommand();
        test::writeFile(home(u"Applications/notes.txt"_s), "not a program");
        const QList<FileItem> apps = Engine::appsTop(12);
        QCOMPARE(namesOf(apps), QStringList({u"org.gnome.Boxes"_s, u"Obsidian-1.5.3-x86_64.AppImage"_s}));
        QCOMPARE(apps[0].title, u"Boxes"_s);
        QCOMPARE(apps[0].size, Engine::size(flatpak) + Engine::size(home(u".var/app/org.gnome.Boxes"_s)));
        // Without the flatpak command there is nothing to uninstall it with, so it is shown but
        // can't be removed. An AppImage is a single file and needs no such tool.
        QCOMPARE(apps[0].removable, flatpakInstalled);
        // The title is the file name up to the version: "-1.5.3-x86_64.AppImage" is cut off.
        QCOMPARE(apps[1].title, u"Obsidian"_s);
        QCOMPARE(apps[1].size, Engine::size(appImage));
        QVERIFY(apps[1].removable);
    }

    void appImageUninstallMovesItAndItsDataRestorably()
    {
        const QString appImage = layOutAppImage();
        // Lower case, while the file says Obsidian: the data folder has to be found although the
        // two differ in case.
        const QString data = home(u".config/obsidian"_s);
        test::writeFile(data + u"/settings.json"_s, "{}");
        Model &model = m_fixture->startSettled();
        QCOMPARE(model.apps().size(), 1);
        m_fixture->prompt->answer = 0;

        model.trash(model.apps().first());
        QTRY_VERIFY(!m_fixture->prompt->asked.isEmpty());
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, u"Uninstall Obsidian?"_s);
        QCOMPARE(asked.buttons, QStringList({u"Uninstall everything"_s, u"App only"_s, u"Cancel"_s}));
        QTRY_VERIFY(model.apps().isEmpty());
        QCOMPARE(test::logMessages(), QStringList(u"uninstall: %1 plus 1 folder data"_s.arg(appImage)));
        QVERIFY(!QFileInfo::exists(appImage) && !QFileInfo::exists(data));

        // The desktop's own tool finds both in the Trash and puts them back.
        for (const QString &path : {appImage, data}) {
            QProcess restore;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Points the tool at the fixture's Trash; otherwise it would look in the Trash of
            // whoever runs the test.
            environment.insert(u"XDG_DATA_HOME"_s, home(u".local/share"_s));
            restore.setProcessEnvironment(environment);
            restore.start(u"trash-restore"_s, {path});
            QVERIFY(restore.waitForStarted());
            // The tool lists what it found for the path and asks for a number, and 0 is the first
            // entry. Closing the channel afterwards gives it an end of input, so it can't wait for
            // more.
            restore.write("0\n");
            restore.closeWriteChannel();
            QVERIFY(restore.waitForFinished(60'000));
            QVERIFY2(QFileInfo::exists(path), restore.readAll().constData());
        }
    }

    // "Uninstall everything" on an AppImage takes a folder of its name only when nothing else
    // installed claims the name: the distribution's package, a Flatpak, a command. `other` is
    // that trace: "entry:FILE:KEYS" a system desktop entry, "exec:PATH" a command, "dir:PATH"
    // a folder (paths from the system root); "link:PATH" a link to the AppImage;
    // "integration" the desktop entry an integration tool wrote for the AppImage itself.
    void appImageTakesOnlyItsOwnData_data()
    {
        QTest::addColumn<QString>("appImage");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("taken");
        const QString krita = u"Applications/krita-5.2.2-x86_64.AppImage"_s;
        // Created with .local/share first but expected with .config first, so the order in the
        // result comes from the search and not from how the folders were made.
        const QStringList kritaData{u".local/share/krita"_s, u".config/krita"_s};
        const QStringList nvimData{u".config/nvim"_s, u".local/share/nvim"_s, u".cache/nvim"_s};
        QTest::newRow("alone") << krita << QString() << kritaData
                               << QStringList{u".config/krita"_s, u".local/share/krita"_s};
        QTest::newRow("the distribution's Krita") << krita << u"exec:usr/bin/krita"_s << kritaData << QStringList();
        // The name to compare is the last part of the Flatpak's identifier: org.kde.krita claims
        // krita.
        QTest::newRow("Krita's Flatpak") << krita << u"dir:var/lib/flatpak/app/org.kde.krita/current"_s << kritaData
                                         << QStringList();
        // The version and architecture have to be stripped before Chromium can match. The row
        // creates only the desktop entry and no /usr/bin/chromium, so the entry by itself must be
        // enough to protect the folders.
        QTest::newRow("Chromium beside the distribution's")
            << u"Applications/Chromium-120.0.6099.109-x86_64.AppImage"_s
            << u"entry:chromium.desktop:Name=Chromium\nExec=/usr/bin/chromium %U\n"_s
            << QStringList{u".config/chromium"_s, u".cache/chromium"_s} << QStringList();
        QTest::newRow("nvim.appimage beside apt Neovim") << u".local/bin/nvim.appimage"_s << u"exec:usr/bin/nvim"_s
                                                         << nvimData << QStringList();
        // Here a command named nvim exists too, but it leads back to the AppImage, so it is no
        // second claimant and all three folders may go. Compare the row above, where the command
        // is a separate program.
        QTest::newRow("nvim.appimage linked as nvim")
            << u".local/bin/nvim.appimage"_s << u"link:home/.local/bin/nvim"_s << nvimData
            << QStringList{u".config/nvim"_s, u".local/share/nvim"_s, u".cache/nvim"_s};
        QTest::newRow("its own integration entry") << u"Applications/Obsidian-1.5.3-x86_64.AppImage"_s
                                                   << u"integration"_s << QStringList{u".config/obsidian"_s}
                                                   << QStringList{u".config/obsidian"_s};
        // Nothing else claims the name in this row, and still nothing may be taken: the fontconfig
        // cache belongs to the desktop as a whole and merely shares the AppImage's name.
        QTest::newRow("a desktop folder of the same name") << u"Applications/Fontconfig.AppImage"_s << QString()
                                                           << QStringList{u".cache/fontconfig"_s} << QStringList();
    }

    void appImageTakesOnlyItsOwnData()
    {
        QFETCH(QString, appImage);
        QFETCH(QString, other);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, taken);
        const QString path = home(appImage);
        // Made before the trace, because a link trace points at this file and the integration
        // entry names it in its Exec line.
        test::allocateFile(path, 409'600);
        for (const QString &folder : folders)
            test::writeFile(home(folder + u"/settings"_s), "kept");
        addTrace(other, path);

        QStringList expected;
        for (const QString &folder : taken)
            expected.append(home(folder));
        QCOMPARE(Engine::appData(path), expected);
    }

    // The cache is much larger than the settings, yet the settings come first in the message, so
    // the folders are listed in search order and not by size. The wording is "folders" here and
    // "Library folders" for an application bundle.
    void appImageQuestionListsEachFolder()
    {
        const QString appImage = layOutAppImage();
        test::allocateFile(home(u".config/obsidian/settings.json"_s), 40'960);
        test::allocateFile(home(u".cache/obsidian/Cache/data_0"_s), 4'096'000);
        Model &model = m_fixture->startSettled();
        // Index 2 is Cancel, as two data folders give the question its three buttons.
        m_fixture->prompt->answer = 2;
        model.trash(model.apps().first());
        QTRY_VERIFY(!m_fixture->prompt->asked.isEmpty());
        const QString message = m_fixture->prompt->asked.first().message;
        QVERIFY2(message.contains(u"in 2 folders"_s), qPrintable(message));
        // The expected sizes come from the same size and format functions the program offers, so
        // the check is about layout and order and does not depend on how the file system allocates
        // space. Matching the end also proves that nothing follows the list.
        QVERIFY2(message.endsWith(u"\n\n• ~/.config/obsidian (%1)\n• ~/.cache/obsidian (%2)"_s.arg(
                     fmt(Engine::size(home(u".config/obsidian"_s))), fmt(Engine::size(home(u".cache/obsidian"_s))))),
                 qPrintable(message));
        QVERIFY(QFileInfo::exists(appImage));
    }

    void flatpakUninstallRunsFlatpakAndTrashesItsHome_data()
    {
        QTest::addColumn<QString>("installation");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("user") << u"$XDG_DATA_HOME"_s << u"--user"_s << 0;
        QTest::newRow("system") << u"/var/lib"_s << u"--system"_s << 0;
        QTest::newRow("flatpak fails") << u"$XDG_DATA_HOME"_s << u"--user"_s << 1;
    }

    // The program is removed by the flatpak command, and only its home under ~/.var/app goes to
    // the Trash. The command must carry the scope of the installation the program was found in.
    void flatpakUninstallRunsFlatpakAndTrashesItsHome()
    {
        QFETCH(QString, installation);
        QFETCH(QString, scope);
        QFETCH(int, exitCode);
        const QString folder = layOutFlatpak(installation);
        const QString command = installFlatpakCommand();
        const QString data = home(u".var/app/org.gnome.Boxes"_s);
        FakePlatform &platform = m_fixture->home.platform();
        // All rows get the same output and only the exit code differs, so success is decided by
        // the code and not by the word "error". On failure the user sees the last line of this
        // output, not the progress line before it.
        platform.setProgramResult(command, {exitCode, u"Uninstalling…\nerror: Boxes is busy\n"_s});
        Model &model = m_fixture->startSettled();
        QCOMPARE(model.apps().size(), 1);
        m_fixture->prompt->answer = 0;

        model.trash(model.apps().first());
        QTRY_VERIFY(!m_fixture->prompt->asked.isEmpty());
        QCOMPARE(m_fixture->prompt->asked.first().title, u"Uninstall Boxes?"_s);
        KAVO_WAIT_SETTLED(model);
        QTRY_VERIFY(model.result().has_value());
        // The platform may record other programs too, so only flatpak's runs are kept. Comparing
        // the whole list also proves the command ran exactly once.
        QList<QStringList> flatpakRuns;
        for (const FakePlatform::ProgramRun &run : platform.programRuns()) {
            if (run.program == command)
                flatpakRuns.append(QStringList{run.program} + run.arguments);
        }
        QCOMPARE(flatpakRuns,
                 QList<QStringList>({{command, u"uninstall"_s, u"--noninteractive"_s, scope, u"org.gnome.Boxes"_s}}));
        // When flatpak fails, the program is still installed, so its home must not have been
        // touched: the command has to run, and succeed, before the data moves.
        if (exitCode != 0) {
            QCOMPARE(model.result(), std::optional<QString>(u"Failed: error: Boxes is busy"_s));
            QCOMPARE(model.apps().size(), 1);
            QVERIFY(QFileInfo::exists(data));
            return;
        }
        QCOMPARE(model.result(), std::optional<QString>(u"Boxes uninstalled; its data is in the Trash."_s));
        QVERIFY(model.apps().isEmpty());
        QVERIFY(!QFileInfo::exists(data));
        QCOMPARE(test::logMessages(), QStringList(u"uninstall: %1 plus 1 folder data"_s.arg(folder)));
    }

    void runningAppImageOrFlatpakIsRefused_data()
    {
        QTest::addColumn<bool>("appImage");
        QTest::newRow("AppImage running from its file") << true;
        QTest::newRow("Flatpak running in its sandbox") << false;
    }

    // The two kinds are recognised differently: the running AppImage is given by its path with no
    // identifier, the Flatpak by its identifier with no path. Either one alone has to be enough
    // for a refusal.
    void runningAppImageOrFlatpakIsRefused()
    {
        QFETCH(bool, appImage);
        const QString path = appImage ? layOutAppImage() : layOutFlatpak(u"$XDG_DATA_HOME"_s);
        installFlatpakCommand();
        m_fixture->home.platform().setRunningApplications(
            {appImage ? RunningApp{u"Obsidian"_s, {}, path} : RunningApp{u"Boxes"_s, u"org.gnome.Boxes"_s, {}}});
        Model &model = m_fixture->startSettled();
        model.trash(model.apps().first());
        QTRY_VERIFY(model.result().has_value());
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        QCOMPARE(model.result(), std::optional<QString>(appImage ? u"Quit Obsidian first."_s : u"Quit Boxes first."_s));
        QVERIFY(QFileInfo::exists(path));
    }

    void unreadableTrashWithoutSecondWayIsUnknown()
    {
        const QString trash = m_fixture->home.platform().trashFilesDir();
        test::writeFile(trash + u"/old.txt"_s, "x");
        test::handToNobody(home(u"Downloads"_s), m_fixture->home.platform().root());
        QVERIFY(::chmod(QFile::encodeName(trash).constData(), 0700) == 0); // root's, closed to others
        // The measurement runs as another user, since root could read the folder whatever its
        // mode. The number travels back as text and is parsed below.
        const auto measured = test::runAsNobody([] { return QByteArray::number(Engine::measureTrash()); });
        QVERIFY(measured);
        QCOMPARE(measured->toLongLong(), -1);
        Model &model = m_fixture->startSettled();
        // An unknown size is kept apart from an empty Trash in the stored value, but trashSize()
        // gives 0 for it, so callers that just need a number get one that is valid.
        model.setTrashBytes(std::nullopt);
        QCOMPARE(model.trashSize(), 0);
    }

    // What the clean moved to the Trash takes no less space until the Trash is emptied, so only
    // then does it join the freed amount: 1,000 + 2,000 = 3,000. The moved amount drops to 0, or a
    // second emptying would add it again. The file on disk is one byte, so the sum plainly comes
    // from these figures and not from measuring.
    void emptyingAfterACleanFreesWhatItMoved()
    {
        test::writeFile(m_fixture->home.platform().trashFilesDir() + u"/old.txt"_s, "x");
        Model &model = m_fixture->startSettled();
        model.setPhase(Phase::done);
        model.setLastFreed(1'000);
        model.setLastMoved(2'000);
        QSignalSpy refreshes(&model, &Model::scanningChanged);
        model.emptyTrash();
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.lastFreed(), 3'000);
        QCOMPARE(model.lastMoved(), 0);
        QCOMPARE(model.trashBytes(), 0);
        QCOMPARE(model.result(), std::optional<QString>(u"Trash emptied."_s));
        QCOMPARE(test::logMessages(), QStringList(u"lanjutan: kosongkan trash"_s));
        QVERIFY2(refreshes.isEmpty(), "no refresh while the clean's result shows");
        QVERIFY(!QFileInfo::exists(m_fixture->home.platform().trashFilesDir() + u"/old.txt"_s));
    }

    // The same action without a finished clean on screen: there is no result to preserve, so the
    // lists are read again.
    void emptyingAtOtherTimesRefreshes()
    {
        test::writeFile(m_fixture->home.platform().trashFilesDir() + u"/old.txt"_s, "x");
        Model &model = m_fixture->startSettled();
        QSignalSpy refreshes(&model, &Model::scanningChanged);
        model.emptyTrash();
        QTRY_VERIFY(!refreshes.isEmpty());
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.result(), std::optional<QString>(u"Trash emptied."_s));
    }

    // The question names what the Trashes hold now, counting the items the user trashed and
    // not the Trash's own records; with nothing to empty, or a Trash that may not be
    // emptied, nothing is asked.
    void theQuestionNamesWhatTheTrashHolds_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("records");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("said");
        // The text up to the opening bracket is compared, because the size that follows is not
        // fixed here. It tells "2 items" from "1 item", and an empty text stands for no question
        // at all.
        QTest::newRow("two items and the Trash's records") << 2 << true << false << u"2 items ("_s;
        QTest::newRow("one item") << 1 << false << false << u"1 item ("_s;
        // Leftovers take space and can be emptied, but there is no item to count, so the wording
        // changes instead of saying "0 items".
        QTest::newRow("only the Trash's records") << 0 << true << false << u"Everything in the Trash ("_s;
        QTest::newRow("nothing") << 0 << false << false << QString();
        QTest::newRow("refused") << 1 << false << true << QString();
    }
    void theQuestionNamesWhatTheTrashHolds()
    {
        QFETCH(int, items);
        QFETCH(bool, records);
        QFETCH(bool, refused);
        QFETCH(QString, said);
        const QString trash = m_fixture->home.path(u".local/share/Trash"_s);
        for (int i = 0; i < items; ++i) {
            const QString name = u"item%1.bin"_s.arg(i);
            // A trashed item is a pair: the content under files and a record of the same name with
            // .trashinfo under info. Creating both keeps the fixture like a real Trash.
            test::allocateFile(trash + u"/files/"_s + name, 2'000'000);
            test::writeFile(trash + u"/info/"_s + name + u".trashinfo"_s, "[Trash Info]\nPath=/home/u/" + name.toUtf8() + "\n");
        }
        if (records) {
            // Neither of these is something the user put in the Trash: one is the remains of an
            // interrupted deletion, the other a cache of folder sizes. They count as content but
            // not as items.
            test::writeFile(trash + u"/expunged/half-gone/y"_s, "y");
            test::writeFile(trash + u"/directorysizes"_s, "4096 1 x\n");
        }
        if (refused)
            m_fixture->home.platform().failEmptyTrash(u"Permission denied"_s);
        Model &model = m_fixture->startSettled();
        // Says no, so each row can check afterwards that the files are all still there.
        m_fixture->prompt->answer = 1;

        model.emptyTrash();
        KAVO_WAIT_SETTLED(model);
        if (said.isEmpty()) {
            QVERIFY(m_fixture->prompt->asked.isEmpty());
            QCOMPARE(model.result(), std::optional<QString>(refused ? u"Failed: Permission denied"_s : u"The Trash is already empty."_s));
        } else {
            QCOMPARE(m_fixture->prompt->asked.size(), 1);
            const QString message = m_fixture->prompt->asked.first().message;
            // The verb has to follow the subject: "2 items … are", but "1 item … is" and
            // "Everything … is".
            const bool permanent = message.endsWith(u") are deleted permanently."_s) || message.endsWith(u") is deleted permanently."_s);
            QVERIFY2(message.startsWith(said) && permanent, qPrintable(message));
            QCOMPARE(model.result(), std::nullopt);
        }
        QVERIFY(test::logMessages().isEmpty());
        QCOMPARE(QDir(trash + u"/files"_s).entryList(QDir::Files).size(), items); // a refusal or a "no" keeps all
    }

    void cancelledEmptyingWritesNothing()
    {
        test::writeFile(m_fixture->home.platform().trashFilesDir() + u"/old.txt"_s, "x");
        Model &model = m_fixture->startSettled();
        // Set by hand to a figure that does not match the one-byte file, so a cancelled question
        // that overwrote the stored size would be noticed.
        model.setTrashBytes(5'000);
        m_fixture->prompt->answer = 1;
        model.emptyTrash();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        QVERIFY(!model.busy());
        QCOMPARE(model.trashBytes(), 5'000);
        QVERIFY(test::logMessages().isEmpty());
        QCOMPARE(model.result(), std::nullopt);
    }

private:
    QString home(const QString &relative) const { return m_fixture->home.path(relative); }

    QString layOutAppImage()
    {
        const QString appImage = home(u"Applications/Obsidian-1.5.3-x86_64.AppImage"_s);
        test::allocateFile(appImage, 409'600);
        return appImage;
    }

    // A Flatpak of an installation ("$XDG_DATA_HOME" for the user's, "/var/lib" for the
    // system's) with its exported desktop entry and its home under ~/.var/app.
    QString layOutFlatpak(const QString &installation)
    {
        // The leading dollar sign is only a marker for the user's installation; no environment
        // variable is read. Any other value is taken as an absolute path and placed under the
        // fixture's root.
        const QString root = installation.startsWith(u'$') ? home(u".local/share"_s) : system(installation);
        const QString folder = root + u"/flatpak/app/org.gnome.Boxes"_s;
        test::allocateFile(folder + u"/x86_64/stable/active/files/bin/boxes"_s, 819'200);
        test::writeFile(root + u"/flatpak/exports/share/applications/org.gnome.Boxes.desktop"_s,
                        "[Desktop Entry]\nType=Application\nName=Boxes\nExec=/usr/bin/flatpak run org.gnome.Boxes\n");
        test::allocateFile(home(u".var/app/org.gnome.Boxes/data/disk.img"_s), 204'800);
        // The folder of the whole application, above architecture and branch, because that is what
        // the size check and the uninstall log line refer to.
        return folder;
    }

    // Returns the path so that a test can attach a result to it and recognise its runs. What
    // counts is that the file exists and is executable: the outcome comes from the fake platform,
    // and the script itself would only report failure. Call it before the model starts, since the
    // listing decides then whether a Flatpak is removable.
    QString installFlatpakCommand()
    {
        const QString command = system(u"/usr/bin/flatpak"_s);
        test::writeFile(command, "#!/bin/sh\nexit 1\n");
        QFile::setPermissions(command, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return command;
    }
    QString system(const QString &absolute) const { return m_fixture->home.platform().systemPath(absolute); }

    // Splits at the first colon only, so "entry:chromium.desktop:Name=Chromium…" gives the kind
    // "entry" and leaves the rest whole for a second split. An empty trace matches no kind and
    // creates nothing. A failed QVERIFY in here leaves this helper and not the calling test: the
    // failure is recorded, but the test runs on.
    void addTrace(const QString &trace, const QString &appImage)
    {
        const QString kind = trace.section(u':', 0, 0);
        const QString rest = trace.section(u':', 1);
        const QString root = m_fixture->home.platform().root() + u'/';
        if (kind == u"exec"_s) {
            test::writeFile(root + rest, "#!/bin/sh\n");
        } else if (kind == u"dir"_s) {
            QVERIFY(QDir().mkpath(root + rest));
        } else if (kind == u"link"_s) {
            QVERIFY(QFile::link(appImage, root + rest));
        } else if (kind == u"entry"_s) {
            test::writeFile(root + u"usr/share/applications/"_s + rest.section(u':', 0, 0),
                            "[Desktop Entry]\nType=Application\n" + rest.section(u':', 1).toUtf8());
        } else if (kind == u"integration"_s) {
            // The entry names the AppImage's own path in Exec. That is what sets it apart from a
            // foreign program of the same name, although it sits among the desktop entries and
            // says Name=Obsidian.
            test::writeFile(home(u".local/share/applications/appimagekit_0123-Obsidian.desktop"_s),
                            "[Desktop Entry]\nType=Application\nName=Obsidian\nExec=" + appImage.toUtf8() + " %U\n");
        }
    }

    // Declared before the fixture so that it is also destroyed after it, the same order cleanup()
    // follows.
    std::unique_ptr<test::EnglishNumbers> m_numbers;
    std::unique_ptr<test::ModelFixture> m_fixture;
};

// Creates a QCoreApplication without a window system, which is enough for the event loop the
// waiting macros run and for applicationFilePath(). The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ItemsTest)
#include "tst_items.moc"
