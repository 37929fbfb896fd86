// SPDX-License-Identifier: GPL-3.0-or-later
// Advanced care through the Model: the catalogue of advanced items, folder deletion, Office
// housekeeping, the restart suggestion and the platform's administrator and restart requests.
#include "care/Office.h"
#include "care/Restart.h"
#include "core/Format.h"
#include "engine/Engine.h"
#include "engine/Removal.h"
#include "engine/platform/PlaceTable.h"
#include "support/ModelFixture.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QFileInfo>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// The constant is a qint64, so products such as 4 * mebibyte are computed in 64 bits, the same
// type as the sizes in AdvMap.
constexpr qint64 mebibyte = 1'048'576;
using AdvMap = QMap<QString, qint64>;

// Looks an item up by id and returns a copy, so its action can still be called after the list it
// came from is gone. An empty result means the item is not listed, and several tests rely on that
// to check that an item has left the catalogue.
std::optional<AdvItem> itemOf(const Model &model, const QString &id)
{
    for (const AdvItem &item : model.advItems()) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

// WhatsApp and Claude Desktop exist only on macOS: tests of their items use its places.
void usePlacesOfStore(test::TestHome &home, const QString &id)
{
    // For other ids the platform keeps the place table it already has. Tests call this before
    // startSettled(), so the first measurement already looks in the right folders.
    if (id == u"whatsapp"_s || id == u"claudevm"_s)
        home.platform().usePlaceTable(&macPlaceTable);
}

// Keeps the order of the list, so comparing the result with a list of ids checks order as well as
// content.
QStringList idsOf(const QList<AdvItem> &items)
{
    QStringList ids;
    for (const AdvItem &item : items)
        ids.append(item.id);
    return ids;
}

// An entry of an Office AutoRecovery folder, relative to the home folder.
QString recoveryEntry(const QString &container, const QString &entry)
{
    // For example, "Excel" and "B.asd" give
    // Library/Containers/com.microsoft.Excel/Data/Library/Preferences/AutoRecovery/B.asd. Both
    // values go in with one arg() call, so a percent sign inside the first could not be taken for
    // the second placeholder.
    return u"Library/Containers/com.microsoft.%1/Data/Library/Preferences/AutoRecovery/%2"_s.arg(container, entry);
}

// Leftovers of the updater in the home folder, one for each kind of place: a plain file, a file in
// a cache folder and a file in a support folder. Their first three path parts name what the
// removal has to delete, which removingAutoUpdateReports() relies on.
const QStringList mauTraces{
    u"Library/Preferences/com.microsoft.autoupdate2.plist"_s,
    u"Library/Caches/com.microsoft.autoupdate2/data"_s,
    u"Library/Application Support/Microsoft AU Daemon/state"_s,
};

// What the administrator prompt runs, word for word: nothing from outside may ever enter it.
const QString administratorScript =
    u"launchctl bootout system /Library/LaunchDaemons/com.microsoft.autoupdate.helper.plist 2>/dev/null; "
    "launchctl bootout system /Library/LaunchDaemons/com.microsoft.office.licensingV2.helper.plist 2>/dev/null; "
    "rm -rf '/Library/Application Support/Microsoft/MAU2.0' "
    "/Library/LaunchDaemons/com.microsoft.autoupdate.helper.plist "
    "/Library/LaunchDaemons/com.microsoft.office.licensingV2.helper.plist "
    "/Library/LaunchAgents/com.microsoft.update.agent.plist "
    "/Library/PrivilegedHelperTools/com.microsoft.autoupdate.helper "
    "/Library/PrivilegedHelperTools/com.microsoft.office.licensingV2.helper "
    "/Library/Caches/com.microsoft.autoupdate.helper /Library/Caches/com.microsoft.autoupdate.fba "
    "'/Applications/Microsoft Defender Shim.app' 2>/dev/null; "
    "rmdir '/Library/Application Support/Microsoft' 2>/dev/null; true"_s;

} // namespace

// Runs the Model against a temporary home and a fake platform, both made anew for each test row.
// Most tests place files or set Model values, start the Model, look an item up, run its action,
// wait for the work to settle and then compare the result text, the log and the disk. Others feed
// values straight into the Model to check the catalogue or the restart rule without a scan.
// Functions ending in _data supply the rows that the test of the same name fetches.
class CareTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A restart request must never reach a real session or logind: both buses point
        // at sockets that do not exist, before anything in this process opens a connection.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kavo-test-session-bus");
        // QDBusConnection keeps the shared connections it opens on first use, so changing these
        // variables later would have no effect. busReachable() checks that the redirection worked.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kavo-test-system-bus");
    }

    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // no row sees files, log lines or prompts left by the one before. The _data functions run
    // before init() and so cannot use the fixture.
    void init()
    {
        // Made before the fixture and released after it in cleanup(), so the number format stays
        // in force for the fixture's whole life.
        m_numbers = std::make_unique<test::EnglishNumbers>();
        m_fixture = std::make_unique<test::ModelFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_numbers.reset();
    }

    // ---- The catalogue

    void trashAloneWhenNothingElseIsMeasured_data()
    {
        // The map gives sizes by item id. A missing id and -1 both stand for "not measured" and
        // must yield a Trash item without a size, while 0 is a real measurement.
        QTest::addColumn<AdvMap>("adv");
        QTest::addColumn<std::optional<qint64>>("trashSize");
        QTest::newRow("nothing measured") << AdvMap() << std::optional<qint64>();
        QTest::newRow("Trash unmeasurable") << AdvMap{{u"trash"_s, -1}} << std::optional<qint64>();
        const AdvMap emptyStores{{u"whatsapp"_s, 0}, {u"claudevm"_s, 0}, {u"playwright"_s, 0},
                                               {u"autorecover"_s, 0}, {u"trash"_s, 0}};
        // Zero works differently for the two kinds of item: a store of 0 bytes drops out of the
        // list, while the Trash stays listed and shows a size of 0.
        QTest::newRow("every store empty") << emptyStores << std::optional<qint64>(0);
        QTest::newRow("Trash measured") << AdvMap{{u"trash"_s, 4096}} << std::optional<qint64>(4096);
    }

    void trashAloneWhenNothingElseIsMeasured()
    {
        QFETCH(AdvMap, adv);
        QFETCH(std::optional<qint64>, trashSize);
        Model &model = m_fixture->startSettled();
        // The updater item depends on this flag and not on a size, so it has to be switched off
        // for the Trash to stand alone.
        model.setMauInstalled(false);
        model.setAdv(adv);
        // Turns the row's convention into the Model's: 4096 becomes a size of 4096 and 0 a size of
        // 0, while -1 or a missing entry becomes no size at all.
        model.setTrashBytes(adv.value(u"trash"_s, -1) >= 0 ? std::optional(adv.value(u"trash"_s)) : std::nullopt);
        const QList<AdvItem> items = model.advItems();
        QCOMPARE(idsOf(items), QStringList{u"trash"_s});
        QCOMPARE(items.first().size, trashSize);
        QVERIFY(model.appDataItems().isEmpty());
    }

    // Only the buttons and the note differ between the rows. The titles and initials are compared
    // with one fixed list in the test, so they must be the same in both languages.
    void catalogueInOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("trashNote");
        QTest::newRow("en") << u"en"_s
                            << QStringList{u"Open app"_s, u"Delete"_s, u"Delete"_s, u"Move to Trash"_s, u"Delete"_s,
                                           u"Empty"_s}
                            << u"Files in the Trash only free space once it is emptied."_s;
        QTest::newRow("id") << u"id"_s
                            << QStringList{u"Buka aplikasi"_s, u"Hapus"_s, u"Hapus"_s, u"Ke Trash"_s, u"Hapus"_s,
                                           u"Kosongkan"_s}
                            << u"File di Trash baru membebaskan ruang setelah dikosongkan."_s;
    }

    void catalogueInOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, buttons);
        QFETCH(QString, trashNote);
        Model &model = m_fixture->startSettled();
        // The language changes after the Model has started, so the texts must be looked up when
        // advItems() is called and not kept from the start.
        Prefs::set(Prefs::language, language);
        model.setMauInstalled(true);
        model.setMsApps({});
        // Each size is different, so a size attached to the wrong item would show. A QMap sorts
        // its keys, which would put autorecover first; the expected order therefore has to come
        // from the catalogue itself.
        model.setAdv({{u"whatsapp"_s, 10}, {u"claudevm"_s, 20}, {u"autorecover"_s, 30}, {u"playwright"_s, 40},
                      {u"trash"_s, 50}});
        model.setTrashBytes(50);

        const QList<AdvItem> items = model.advItems();
        const QStringList ids{u"whatsapp"_s, u"claudevm"_s, u"mau"_s, u"autorecover"_s, u"playwright"_s, u"trash"_s};
        QCOMPARE(idsOf(items), ids);
        QList<std::optional<qint64>> sizes;
        QStringList titles, initials, shown;
        for (const AdvItem &item : items) {
            sizes.append(item.size);
            titles.append(item.title);
            initials.append(item.initials);
            shown.append(item.button);
            QVERIFY(item.enabled);
            // Only the WhatsApp item is prominent; for the other five the comparison expects
            // false.
            QCOMPARE(item.prominent, item.id == u"whatsapp"_s);
            QVERIFY(item.action);
        }
        // The third entry is empty because the updater is listed for being installed and has no
        // measured size.
        QCOMPARE(sizes, (QList<std::optional<qint64>>{10, 20, std::nullopt, 30, 40, 50}));
        QCOMPARE(titles, (QStringList{u"Media WhatsApp"_s, u"VM Claude Desktop"_s, u"Microsoft AutoUpdate"_s,
                                      u"AutoRecovery Office"_s, u"Browser Playwright"_s, u"Trash"_s}));
        QCOMPARE(initials, (QStringList{u"WA"_s, u"VM"_s, u"MS"_s, u"AR"_s, u"PW"_s, u"TR"_s}));
        QCOMPARE(shown, buttons);
        QCOMPARE(items.last().note, trashNote);
        // The app data list is the same catalogue without the Trash: mid(0, 5) keeps the first
        // five ids and drops the sixth.
        QCOMPARE(idsOf(model.appDataItems()), ids.mid(0, 5));
    }

    // The updater may be removed only when no Microsoft app is left. Otherwise the item stays
    // listed but disabled, with the apps named in the long note and only mentioned in general in
    // the short one.
    void autoUpdateItemFollowsMicrosoftApps_data()
    {
        QTest::addColumn<QStringList>("msApps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("shortNote");
        QTest::newRow("none left") << QStringList() << true
                                   << u"No Microsoft apps left. This updater is safe to remove."_s
                                   << u"No Microsoft apps left"_s;
        QTest::newRow("two left") << QStringList{u"Microsoft Word"_s, u"OneDrive"_s} << false
                                  << u"Still used by Microsoft Word, OneDrive."_s << u"Still used by Microsoft apps"_s;
    }

    void autoUpdateItemFollowsMicrosoftApps()
    {
        QFETCH(QStringList, msApps);
        QFETCH(bool, enabled);
        QFETCH(QString, note);
        QFETCH(QString, shortNote);
        Model &model = m_fixture->startSettled();
        model.setMauInstalled(true);
        model.setMsApps(msApps);
        const std::optional<AdvItem> mau = itemOf(model, u"mau"_s);
        QVERIFY(mau);
        QCOMPARE(mau->enabled, enabled);
        QCOMPARE(mau->note, note);
        QCOMPARE(mau->shortNote, shortNote);
        QCOMPARE(mau->size, std::nullopt);
    }

    // In recoveryFiles the first path part is the Office app and the rest is the entry in its
    // AutoRecovery folder. The hidden file must count, and a folder counts as one entry, so the
    // OneDrive row expects three entries. Each file needs a top-level entry of its own, or the
    // count in the test no longer matches.
    void refreshReadsOfficeState_data()
    {
        QTest::addColumn<QStringList>("bundles");
        QTest::addColumn<bool>("mauPresent");
        QTest::addColumn<QStringList>("recoveryFiles");
        QTest::addColumn<QStringList>("msApps");
        QTest::newRow("nothing of Microsoft's") << QStringList() << false << QStringList() << QStringList();
        QTest::newRow("only OneDrive")
            << QStringList{u"OneDrive.app"_s} << true
            << QStringList{u"Word/Doc1.asd"_s, u"Word/.~Doc2.asd"_s, u"Excel/Book1 folder/Book1.xlsx"_s}
            << QStringList{u"OneDrive"_s};
        // The bundles are given with Teams first, but Word is expected first, so the order does
        // not follow the input. "Microsoft Word Helper.app" must not appear, which shows that a
        // bundle whose name merely starts like a known one is not taken for it.
        QTest::newRow("listed in table order")
            << QStringList{u"Microsoft Teams.app"_s, u"Microsoft Word.app"_s, u"Microsoft Word Helper.app"_s} << true
            << QStringList{u"Powerpoint/Pres.asd"_s} << QStringList{u"Microsoft Word"_s, u"Microsoft Teams"_s};
    }

    void refreshReadsOfficeState()
    {
        QFETCH(QStringList, bundles);
        QFETCH(bool, mauPresent);
        QFETCH(QStringList, recoveryFiles);
        QFETCH(QStringList, msApps);
        for (const QString &bundle : bundles)
            QDir().mkpath(system(u"/Applications/"_s + bundle + u"/Contents"_s));
        if (mauPresent)
            QDir().mkpath(system(Engine::mauDir()));
        // "Excel/Book1 folder/Book1.xlsx" splits into the container "Excel" and the entry "Book1
        // folder/Book1.xlsx"; section() with no end keeps everything after the first slash.
        for (const QString &file : recoveryFiles)
            test::allocateFile(recovery(file.section(u'/', 0, 0), file.section(u'/', 1)), mebibyte);

        Model &model = m_fixture->startSettled();
        QCOMPARE(model.mauInstalled(), mauPresent);
        QCOMPARE(model.msApps(), msApps);
        // Each file takes one mebibyte, so three files give 3 MiB. Without files the value must be
        // 0 and not the fallback -1: missing folders count as measured and empty.
        QCOMPARE(model.adv().value(u"autorecover"_s, -1), recoveryFiles.size() * mebibyte);
        QCOMPARE(Engine::autoRecoverFiles().size(), recoveryFiles.size());
        QCOMPARE(itemOf(model, u"autorecover"_s).has_value(), !recoveryFiles.isEmpty());
        const std::optional<AdvItem> mau = itemOf(model, u"mau"_s);
        QCOMPARE(mau.has_value(), mauPresent);
        if (mau)
            QCOMPARE(mau->enabled, msApps.isEmpty());
    }

    // ---- Actions

    void whatsAppOpensTheAppAndDeletesNothing()
    {
        // The item has to be measured to be listed, so a media file is needed even though the
        // action must leave it alone.
        const QString media = home(u"Library/Group Containers/group.net.whatsapp.WhatsApp.shared/Media/a.jpg"_s);
        test::allocateFile(media, mebibyte);
        usePlacesOfStore(m_fixture->home, u"whatsapp"_s);
        Model &model = m_fixture->startSettled();
        const std::optional<AdvItem> whatsapp = itemOf(model, u"whatsapp"_s);
        QVERIFY(whatsapp);
        QCOMPARE(whatsapp->size, std::optional<qint64>(mebibyte));
        whatsapp->action();
        const QUrl app = QUrl::fromLocalFile(system(u"/Applications/WhatsApp.app"_s));
        // The platform records the addresses it is asked to open. Comparing the whole list also
        // rules out a second one.
        QCOMPARE(m_fixture->home.platform().openedUrls(), QList<QUrl>{app});
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        QVERIFY(!model.busy());
        QVERIFY(QFileInfo::exists(media));
    }

    // Each row pairs a store with an application that must not be running while its files are
    // removed. For AutoRecovery the message names the Office app that is running, here Excel.
    void runningBlockerStopsBeforeAnyQuestion_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("running");
        QTest::newRow("Claude VM") << u"claudevm"_s << u"Library/Application Support/Claude/vm_bundles/vm.img"_s
                                   << u"Claude"_s;
        QTest::newRow("Office AutoRecovery")
            << u"autorecover"_s << recoveryEntry(u"Excel"_s, u"B.asd"_s) << u"Microsoft Excel"_s;
    }

    void runningBlockerStopsBeforeAnyQuestion()
    {
        QFETCH(QString, id);
        QFETCH(QString, file);
        QFETCH(QString, running);
        test::allocateFile(home(file), mebibyte);
        usePlacesOfStore(m_fixture->home, id);
        // Only the name is filled in, so the blocker must be recognised by name alone.
        m_fixture->home.platform().setRunningApplications({{running, {}, {}}});
        Model &model = m_fixture->startSettled();
        const std::optional<AdvItem> item = itemOf(model, id);
        QVERIFY(item);
        item->action();
        // The result may arrive after action() returns, so it is polled. Once it is there, an
        // empty prompt list proves that the check for running apps came before the question.
        QTRY_COMPARE(model.result(), std::optional<QString>(u"Quit %1 first."_s.arg(running)));
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        QVERIFY(!model.busy());
        QVERIFY(QFileInfo::exists(home(file)));
    }

    void declinedQuestionChangesNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("file");
        QTest::newRow("Claude VM") << u"claudevm"_s << u"Library/Application Support/Claude/vm_bundles/vm.img"_s;
        QTest::newRow("Office AutoRecovery")
            << u"autorecover"_s << recoveryEntry(u"Word"_s, u"D.asd"_s);
        QTest::newRow("AutoUpdate") << u"mau"_s << u"Library/Preferences/com.microsoft.autoupdate2.plist"_s;
        QTest::newRow("Trash") << u"trash"_s << u".local/share/Trash/files/old.txt"_s;
    }

    // Covers the user saying no in the app's own prompt. That leaves no result and no log line,
    // unlike a refusal at the administrator prompt, which removingAutoUpdateReports() expects in
    // both.
    void declinedQuestionChangesNothing()
    {
        QFETCH(QString, id);
        QFETCH(QString, file);
        test::allocateFile(home(file), mebibyte);
        usePlacesOfStore(m_fixture->home, id);
        // Made for all rows, though only the AutoUpdate row needs it: without this folder the
        // updater would not be listed and there would be no action to run.
        QDir().mkpath(system(Engine::mauDir()));
        Model &model = m_fixture->startSettled();
        // The answer is the index of the button pressed. These prompts put the action at 0 and
        // Cancel at 1, and the check on the last button below guards that order.
        m_fixture->prompt->answer = 1;
        const std::optional<AdvItem> item = itemOf(model, id);
        QVERIFY(item);
        item->action();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        QCOMPARE(m_fixture->prompt->asked.first().buttons.last(), u"Cancel"_s);
        QVERIFY(!model.busy());
        QCOMPARE(model.result(), std::nullopt);
        QVERIFY(QFileInfo::exists(home(file)));
        QVERIFY(test::logMessages().isEmpty());
    }

    // The folder in each row is where that store lies below the home folder, and the row expects
    // the exact wording of its question.
    void deletedFolderIsLoggedAndLeavesTheList_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("Claude VM") << u"claudevm"_s << u"Library/Application Support/Claude/vm_bundles"_s
                                   << u"Delete the Claude Desktop VM?"_s
                                   << u"Claude Desktop downloads it again if the agent feature is used. This deletion "
                                      "is permanent."_s;
        QTest::newRow("Playwright") << u"playwright"_s << u".cache/ms-playwright"_s
                                    << u"Delete the Playwright browsers?"_s
                                    << u"They download again when playwright install runs. This deletion is "
                                       "permanent."_s;
        QTest::newRow("Gradle") << u"gradle"_s << u".gradle/caches"_s << u"Delete the Gradle caches?"_s
                                << u"Gradle downloads its dependencies again at the next build. This deletion is "
                                   "permanent."_s;
        QTest::newRow("Maven") << u"maven"_s << u".m2/repository"_s << u"Delete the Maven repository?"_s
                               << u"Maven downloads its artifacts again at the next build. Artifacts only installed "
                                  "with mvn install must be built again. This deletion is permanent."_s;
        QTest::newRow("Go modules") << u"gomod"_s << u"go/pkg/mod"_s << u"Delete the Go module cache?"_s
                                    << u"Go downloads its modules again at the next build. This deletion is "
                                       "permanent."_s;
        QTest::newRow("Hugging Face") << u"huggingface"_s << u".cache/huggingface/hub"_s
                                      << u"Delete the Hugging Face models?"_s
                                      << u"Models download again when a program uses them. This deletion is "
                                         "permanent."_s;
        // Hard links share one copy of the data, and the file system frees it only when the last
        // link is gone. Deleting the store can therefore free less than its measured size, which
        // the message has to say.
        QTest::newRow("pnpm") << u"pnpm"_s << u".local/share/pnpm/store"_s << u"Delete the pnpm store?"_s
                              << u"pnpm downloads its packages again at the next install. Space still used by "
                                 "projects through hard links does not come back. This deletion is permanent."_s;
    }

    void deletedFolderIsLoggedAndLeavesTheList()
    {
        QFETCH(QString, id);
        QFETCH(QString, folder);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The same two files serve all stores, whatever their real layout. One lies in a subfolder
        // and one is hidden, so the 3 + 1 = 4 MiB expected below is reached only if the
        // measurement goes into folders and counts hidden files.
        test::allocateFile(home(folder + u"/chromium-1/chrome"_s), 3 * mebibyte);
        test::allocateFile(home(folder + u"/.hidden"_s), mebibyte);
        usePlacesOfStore(m_fixture->home, id);
        Model &model = m_fixture->startSettled();
        QCOMPARE(model.adv().value(id), 4 * mebibyte);
        const std::optional<AdvItem> item = itemOf(model, id);
        QVERIFY(item);

        item->action();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.message, message);
        QCOMPARE(asked.buttons, (QStringList{u"Delete"_s, u"Cancel"_s}));
        KAVO_WAIT_SETTLED(model);

        // Built with the program's own formatter, so the test checks which number is reported and
        // not how it is written.
        const QString freed = fmt(4 * mebibyte) + u" freed."_s;
        QCOMPARE(model.result(), std::optional<QString>(freed));
        QCOMPARE(test::logMessages(), QStringList{u"lanjutan: "_s + id + u": "_s + freed});
        QVERIFY(!QFileInfo::exists(home(folder)));
        // The fallback is -1, so a 0 here proves that the store was measured again after the
        // deletion. That 0 is also what takes the item off the list.
        QCOMPARE(model.adv().value(id, -1), 0);
        QVERIFY(!itemOf(model, id));
    }

    // Go makes its module cache read-only; the deletion gives the owner write access first,
    // and only inside the store: a read-only folder beside it stays as it was.
    void goModuleCacheIsDeletedThoughReadOnly()
    {
        // Runs the removal as an unprivileged user, because root ignores permission bits and would
        // delete the read-only folders without any help.
        const QString mod = home(u"go/pkg/mod"_s);
        test::allocateFile(mod + u"/example.com/m@v1.0.0/go.mod"_s, mebibyte);
        test::allocateFile(mod + u"/cache/download/example.com/m/@v/v1.0.0.zip"_s, mebibyte);
        test::writeFile(home(u"go/src/mine/main.go"_s), "package main");
        // Mode 0555 takes away write access to the folders. On Unix, deleting an entry needs write
        // access to the folder holding it, so files in such a folder cannot be removed even by
        // their owner.
        for (const QString &dir : {mod + u"/example.com/m@v1.0.0"_s, mod + u"/example.com"_s})
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(home(u"go/src/mine"_s)).constData(), 0555) == 0);
        // Only the owner, or root, may change a folder's mode, so the tree must belong to the user
        // who will run the deletion.
        test::handToNobody(home(u"go"_s), m_fixture->home.platform().root());
        // The module cache is itself an entry of go/pkg, so removing it needs write access there.
        // This folder lies outside the store, and the deletion is not expected to open it up.
        QVERIFY(::chmod(QFile::encodeName(home(u"go/pkg"_s)).constData(), 0755) == 0);

        const QString root = Engine::trustedRootOf(mod);
        const auto answer = test::runAsNobody([mod, root] {
            // The plain call has to come first. It must fail and leave something behind for the
            // second call, which may add write access; in the other order nothing would be left to
            // show the difference.
            const Status keep = Platform::current().removeForever(mod, root);
            const Status writable = Platform::current().removeForever(mod, root, ReadOnlyFolders::makeWritable);
            return QByteArray(keep.ok ? "ok" : "failed") + ' ' + (writable.ok ? "ok" : "failed");
        });
        QCOMPARE(answer, std::optional<QByteArray>("failed ok"));
        QVERIFY(!QFileInfo::exists(mod));
        QVERIFY(QFileInfo::exists(home(u"go/src/mine/main.go"_s)));
        // The folder beside the store was set to 0555, and the owner's write bit must still be
        // missing.
        QCOMPARE(QFileInfo(home(u"go/src/mine"_s)).permissions() & QFile::WriteOwner, QFileDevice::Permissions());
    }

    // Places the stores in their macOS folders without switching the place table, so those files
    // must be ignored. Playwright has files in both places: 2 MiB means only .cache was read,
    // whereas 3 MiB would mean both were.
    void linuxMeasuresOnlyTheStoresItHas()
    {
        test::allocateFile(home(u"Library/Group Containers/group.net.whatsapp.WhatsApp.shared/a.jpg"_s), mebibyte);
        test::allocateFile(home(u"Library/Application Support/Claude/vm_bundles/vm.img"_s), mebibyte);
        test::allocateFile(home(u"Library/Caches/ms-playwright/chromium"_s), mebibyte);
        test::allocateFile(home(u".cache/ms-playwright/firefox"_s), 2 * mebibyte);
        Model &model = m_fixture->startSettled();
        QCOMPARE(model.adv().value(u"whatsapp"_s, -1), 0);
        QCOMPARE(model.adv().value(u"claudevm"_s, -1), 0);
        QCOMPARE(model.adv().value(u"playwright"_s), 2 * mebibyte);
        QCOMPARE(idsOf(model.advItems()), (QStringList{u"playwright"_s, u"trash"_s}));
    }

    void failedDeletionReportsTheReasonAndKeepsTheItem()
    {
        const QString folder = home(u".cache/ms-playwright"_s);
        test::allocateFile(folder + u"/firefox"_s, mebibyte);
        // The fake platform refuses to remove exactly this folder and gives the text as the
        // reason, which must reach the user unchanged.
        m_fixture->home.platform().failRemovalOf(folder, u"Operation not permitted"_s);
        Model &model = m_fixture->startSettled();
        QVERIFY(itemOf(model, u"playwright"_s));
        itemOf(model, u"playwright"_s)->action();
        KAVO_WAIT_SETTLED(model);
        QCOMPARE(model.result(), std::optional<QString>(u"Failed: Operation not permitted"_s));
        // A failure leaves two log lines: first the folder with its reason, then the result as the
        // user sees it.
        QCOMPARE(test::logMessages(), (QStringList{u"lanjutan: gagal hapus "_s + folder + u": Operation not permitted"_s,
                                                   u"lanjutan: playwright: Failed: Operation not permitted"_s}));
        const std::optional<AdvItem> item = itemOf(model, u"playwright"_s);
        QVERIFY(item);
        QCOMPARE(item->size, std::optional<qint64>(mebibyte));
    }

    // One refused entry must not stop the others. Of the four, three reach the Trash, and the
    // result gives both that count and the reason for the one left behind.
    void autoRecoveryEntriesGoToTheTrash()
    {
        const QStringList entries{u"Word/Doc1.asd"_s, u"Word/.~lock.Doc1"_s, u"Excel/Book1 folder/Book1.xlsx"_s,
                                  u"Powerpoint/Pres.asd"_s};
        for (const QString &entry : entries)
            test::allocateFile(recovery(entry.section(u'/', 0, 0), entry.section(u'/', 1)), mebibyte);
        const QString refused = recovery(u"Powerpoint"_s, u"Pres.asd"_s);
        m_fixture->home.platform().failTrashOf(refused, u"Permission denied"_s);
        Model &model = m_fixture->startSettled();
        QCOMPARE(model.adv().value(u"autorecover"_s), 4 * mebibyte);
        QVERIFY(itemOf(model, u"autorecover"_s));

        itemOf(model, u"autorecover"_s)->action();
        QTRY_COMPARE(m_fixture->prompt->asked.size(), 1);
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, u"Move AutoRecovery files to the Trash?"_s);
        QCOMPARE(asked.message, u"These are emergency copies from Word, Excel and PowerPoint. Make sure the original "
                                 "documents are saved. The files can still be restored from the Trash."_s);
        QCOMPARE(asked.buttons, (QStringList{u"Move to Trash"_s, u"Cancel"_s}));
        KAVO_WAIT_SETTLED(model);

        // The copy the Trash refused is named with the reason, in the result and the log.
        const QString moved = u"3 AutoRecovery files moved to the Trash. Failed: Permission denied"_s;
        QCOMPARE(model.result(), std::optional<QString>(moved));
        QCOMPARE(test::logMessages(), (QStringList{u"lanjutan: gagal trash "_s + refused + u": Permission denied"_s,
                                                   u"lanjutan: autorecover: "_s + moved}));
        const QString trash = m_fixture->home.platform().trashFilesDir();
        // Entries land in the Trash under their own name, without the container path. The folder
        // "Book1 folder" moves as a whole with its file inside and counts as one of the three.
        QVERIFY(QFileInfo::exists(trash + u"/.~lock.Doc1"_s));
        QVERIFY(QFileInfo::exists(trash + u"/Book1 folder/Book1.xlsx"_s));
        QCOMPARE(Engine::autoRecoverFiles(), QStringList{refused});
        // The list is measured again afterwards: 4 MiB less the three moved entries leaves the 1
        // MiB that was refused.
        QCOMPARE(model.adv().value(u"autorecover"_s), mebibyte);
    }

    // pkexec exits with 126 when the user dismisses its dialog and with 127 when authorisation
    // fails. The first is reported as a cancellation, the second as a failure with its text. With
    // code 0 the outcome depends on whether the updater's folder is still there, not on the exit
    // code alone.
    void removingAutoUpdateReports_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("mauLeft");
        QTest::addColumn<QString>("message");
        QTest::newRow("prompt dismissed") << 126 << u"Error executing command as another user: Request dismissed"_s
                                          << true << u"Cancelled."_s;
        QTest::newRow("not authorised") << 127 << u"Error executing command as another user: Not authorized"_s << true
                                        << u"Failed: Error executing command as another user: Not authorized"_s;
        QTest::newRow("removed") << 0 << QString() << false << u"Microsoft AutoUpdate has been removed."_s;
        QTest::newRow("partly removed") << 0 << QString() << true << u"Some MAU files are still there."_s;
    }

    void removingAutoUpdateReports()
    {
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(bool, mauLeft);
        QFETCH(QString, message);
        FakePlatform &platform = m_fixture->home.platform();
        // Neither program may run for real: one would stop a real agent, the other ask for root.
        platform.setProgramResult(u"/bin/launchctl"_s, {113, u"Could not find service"_s});
        // The script never runs, so whether the updater's folder remains is decided only by the
        // mauLeft column.
        platform.setProgramResult(u"/usr/bin/pkexec"_s, {code, out});
        if (mauLeft)
            QDir().mkpath(system(Engine::mauDir()));
        for (const QString &trace : mauTraces)
            test::writeFile(home(trace), "x");
        Model &model = m_fixture->startSettled();
        model.setMauInstalled(true); // listed even where no folder was made; the refresh after decides
        QVERIFY(itemOf(model, u"mau"_s));

        itemOf(model, u"mau"_s)->action();
        // Compared directly instead of polled, so the question must have been asked by the time
        // action() returns.
        QCOMPARE(m_fixture->prompt->asked.size(), 1);
        const PromptRequest &asked = m_fixture->prompt->asked.first();
        QCOMPARE(asked.title, u"Remove Microsoft AutoUpdate?"_s);
        QCOMPARE(asked.message, u"No Microsoft apps were found, so this updater has nothing left to do. Linux will "
                                 "ask for an admin password."_s);
        QCOMPARE(asked.buttons, (QStringList{u"Delete"_s, u"Cancel"_s}));
        KAVO_WAIT_SETTLED(model);

        QCOMPARE(model.result(), std::optional<QString>(message));
        QCOMPARE(test::logMessages(), QStringList{u"lanjutan: mau: "_s + message});
        QList<QStringList> privileged;
        // Other programs may be recorded as well, so only the pkexec runs are collected. The
        // comparison then demands exactly one of them, with the fixed script as its last argument.
        for (const FakePlatform::ProgramRun &run : platform.programRuns()) {
            if (run.program == u"/usr/bin/pkexec"_s)
                privileged.append(run.arguments);
        }
        const QList<QStringList> expected{{u"/bin/sh"_s, u"-c"_s, administratorScript}};
        QCOMPARE(privileged, expected);
        // The first three path parts of ".../com.microsoft.autoupdate2/data" name the folder, so
        // the folder must be gone and not just its file. This holds for all rows: the leftovers in
        // the home folder go even if the administrator prompt is dismissed.
        for (const QString &trace : mauTraces)
            QVERIFY2(!QFileInfo::exists(home(trace.section(u'/', 0, 2))), qPrintable(trace));
        // The flag was set to true by hand above, so a false here shows that the refresh read the
        // disk again.
        QCOMPARE(model.mauInstalled(), mauLeft);
    }

    // The exit code passes through unchanged in all rows. Only a dismissed prompt changes the
    // text, which gets "-128: " in front so that it can be told from a refusal or from a pkexec
    // that could not be started.
    void administratorPromptOutcomes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("reported");
        QTest::newRow("dismissed") << 126 << u"Request dismissed"_s << u"-128: Request dismissed"_s;
        QTest::newRow("not authorised") << 127 << u"Not authorized"_s << u"Not authorized"_s;
        QTest::newRow("pkexec missing") << -1 << u"execve: No such file or directory"_s
                                        << u"execve: No such file or directory"_s;
        QTest::newRow("done") << 0 << QString() << QString();
    }

    void administratorPromptOutcomes()
    {
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, reported);
        FakePlatform &platform = m_fixture->home.platform();
        platform.setProgramResult(u"/usr/bin/pkexec"_s, {code, out});
        // Calls the platform directly, without a Model. The command does not matter, because the
        // program result set above stands in for pkexec.
        const ProcessResult result = platform.runAsAdministrator(u"true"_s);
        QCOMPARE(result.code, code);
        QCOMPARE(result.out, reported);
    }

    // ---- Restart

    void restartSuggestion_data()
    {
        // Either limit alone is enough, and both include their exact value: 2'000'000'000 bytes of
        // swap, or 259'200 seconds, which is 3 times 86'400. One byte or one second less must not
        // trigger the suggestion by itself.
        QTest::addColumn<qint64>("swap");
        QTest::addColumn<qint64>("uptime");
        QTest::addColumn<bool>("suggested");
        QTest::newRow("swap just under 2 GB") << 1'999'999'999LL << 60LL << false;
        QTest::newRow("swap of 2 GB") << 2'000'000'000LL << 60LL << true;
        QTest::newRow("up just under 3 days") << 0LL << 259'199LL << false;
        QTest::newRow("up 3 days") << 0LL << 259'200LL << true;
        QTest::newRow("both") << 1'999'999'999LL << 259'200LL << true;
    }

    void restartSuggestion()
    {
        QFETCH(qint64, swap);
        QFETCH(qint64, uptime);
        QFETCH(bool, suggested);
        Model &model = m_fixture->startSettled();
        model.setSwapBytes(swap);
        model.setBootDate(QDateTime::currentDateTime().addSecs(-uptime));
        // Uptime runs on with the clock, so it may exceed the row's value by the time passed since
        // the boot date was set, but it can never be below it.
        QVERIFY(model.uptime() >= double(uptime));
        QCOMPARE(model.suggestRestart(), suggested);
    }

    // Hours are cut off, not rounded: 3'599.9 seconds is still "0 h". 90'000 seconds is 86'400 +
    // 3'600, so one day and one hour. Days appear only from a full day on, and then the hours stay
    // even when they are 0, as in "2 d 0 h".
    void uptimeText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("3599 s id") << 3'599.9 << u"id"_s << u"0 jam"_s;
        QTest::newRow("3599 s en") << 3'599.9 << u"en"_s << u"0 h"_s;
        QTest::newRow("90000 s id") << 90'000.0 << u"id"_s << u"1 hari 1 jam"_s;
        QTest::newRow("90000 s en") << 90'000.0 << u"en"_s << u"1 d 1 h"_s;
        QTest::newRow("just under a day") << 86'399.0 << u"en"_s << u"23 h"_s;
        QTest::newRow("two days") << 172'800.0 << u"en"_s << u"2 d 0 h"_s;
    }

    void uptimeText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, language);
        QFETCH(QString, text);
        Prefs::set(Prefs::language, language);
        // The namespace is needed because this test function has the same name and would hide the
        // one being tested.
        QCOMPARE(kavo::uptimeText(seconds), text);
    }

    // The sizes use decimal units, so 2'500'000'000 bytes reads "2.5 GB", and no swap at all still
    // gets a unit.
    void restartIsLoggedWithTheSwap_data()
    {
        QTest::addColumn<qint64>("swap");
        QTest::addColumn<QString>("line");
        QTest::newRow("no swap") << 0LL << u"saran restart: swap 0 MB"_s;
        QTest::newRow("2.5 GB") << 2'500'000'000LL << u"saran restart: swap 2.5 GB"_s;
    }

    void restartIsLoggedWithTheSwap()
    {
        QFETCH(qint64, swap);
        QFETCH(QString, line);
        // Checked before the Model is asked for anything, since a bus that answers could pass the
        // request on to the desktop running the tests.
        if (busReachable())
            QSKIP("a D-Bus bus is reachable despite the redirection");
        Model &model = m_fixture->startSettled();
        model.setSwapBytes(swap);
        model.restartMac();
        // The line must be in the log as soon as restartMac() returns, before any answer to the
        // request. The result text comes later and is polled.
        QCOMPARE(test::logMessages(), QStringList{line});
        QVERIFY(m_fixture->prompt->asked.isEmpty());
        // Without a session bus no session manager can answer, and the button says so.
        QTRY_COMPARE(model.result().value_or(QString()), u"No session manager answered. Restart from the system menu."_s);
    }

    void restartRequestWithoutABusFails()
    {
        if (busReachable())
            QSKIP("a D-Bus bus is reachable despite the redirection");
        const Status status = m_fixture->home.platform().requestRestart();
        QVERIFY(!status.ok);
        QVERIFY(status.error.isEmpty()); // nobody answered, as opposed to a refusal
    }

private:
    // Maps a path relative to the home folder into the temporary home of the current test.
    QString home(const QString &relative) const { return m_fixture->home.path(relative); }
    // Maps an absolute path such as /Applications/WhatsApp.app to the place the fake platform uses
    // for it, so that tests never create anything in the real system folders.
    QString system(const QString &absolute) const { return m_fixture->home.platform().systemPath(absolute); }

    // Needs the fixture for its full path, so _data functions use recoveryEntry() instead and
    // leave the home folder to the test itself.
    QString recovery(const QString &container, const QString &entry) const
    {
        return home(recoveryEntry(container, entry));
    }

    // Never ask a real desktop to restart the machine the tests run on.
    static bool busReachable()
    {
        // Asking for a bus opens the connection, so this may be called only after initTestCase()
        // has redirected both addresses. One reachable bus is enough to skip, as a restart request
        // could go through either.
        return QDBusConnection::sessionBus().isConnected() || QDBusConnection::systemBus().isConnected();
    }

    // Both are empty outside a running test. They are declared in the order they are made, so
    // default destruction would also release the fixture first.
    std::unique_ptr<test::EnglishNumbers> m_numbers;
    std::unique_ptr<test::ModelFixture> m_fixture;
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file has to
// be included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(CareTest)
#include "tst_care.moc"
