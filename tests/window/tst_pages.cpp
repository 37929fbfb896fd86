// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Format.h"
#include "core/Prefs.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "look/PillButton.h"
#include "look/PrimaryButton.h"
#include "look/Theme.h"
#include "support/ModelFixture.h"
#include "window/CacheFolders.h"
#include "window/CategoryContent.h"
#include "window/CategoryLayoutSwitch.h"
#include "window/CategoryPage.h"
#include "window/CheckRow.h"
#include "window/FileIcon.h"
#include "window/FileNameLabel.h"
#include "window/FileTile.h"
#include "window/ResultChip.h"
#include "window/StopButton.h"
#include "window/TrashList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using namespace kavo;

// The data tables carry Pane values through addColumn and QFETCH, which rely on Qt's metatype
// system. The macro must stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(kavo::Pane)

namespace {

// Widgets of the content now shown: a rebuilt content's old widgets are detached at once.
template <typename T>
QList<T *> shown(const CategoryPage &page)
{
    // Looks below the content and not below the whole page, so parts the page holds outside it,
    // such as the result chip, are left out. The widgets come in the order of the object tree, and
    // that is why first() and last() can stand for the top and the bottom row.
    return page.content()->findChildren<T *>();
}

// An empty string means the page has no "empty" label, or has one without text. The "leftovers
// scanning" row of emptyStates counts on this.
QString emptyText(const CategoryPage &page)
{
    const auto *label = page.content()->findChild<QLabel *>(u"empty"_s);
    return label ? label->text() : QString();
}

// Looks the button up afresh on each call, so a test never holds one from a content that has since
// been rebuilt. It is null on a page without a main button, so use it only where one is expected.
PrimaryButton *action(const CategoryPage &page)
{
    return page.content()->findChild<PrimaryButton *>();
}

// Puts a file of the given size in the fake Downloads folder and returns its full path, which is
// the form the Model's set of chosen files uses. Call it before the Model starts, so that the file
// is in its first listing.
QString download(test::ModelFixture &fixture, const QString &name, qint64 bytes)
{
    const QString path = fixture.home.platform().downloadsDir() + u'/' + name;
    test::allocateFile(path, bytes);
    return path;
}

// Holds the first deletion for good until the test lets it go: a clean that lasts.
class HeldRemovalPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;

    // Runs on the thread that deletes, while the test waits on its own thread. The first call
    // announces itself through held and then sleeps until the test releases resume. Afterwards it
    // still deletes the folder, so a stopped clean ends with the folder in hand really gone. Later
    // calls pass straight through.
    Status removeForever(const QString &path, const QString &root, ReadOnlyFolders readOnly) override
    {
        // exchange sets the flag and returns its old value in one step, so even with several
        // threads exactly one call sees false and waits.
        if (!m_heldOnce.exchange(true)) {
            held.release();
            resume.acquire();
        }
        return FakePlatform::removeForever(path, root, readOnly);
    }

    // Released by the platform once the first deletion has begun; the test acquires it to know
    // that the clean is under way.
    QSemaphore held;
    // Released by the test to let the held deletion go on. Without that release the deleting
    // thread would wait for good and the Model could never settle.
    QSemaphore resume;

private:
    std::atomic<bool> m_heldOnce{false};
};

} // namespace

// The tests prepare files and preferences first, start the Model, then open a CategoryPage for one
// Pane and work its widgets or the Model's setters. Preferences such as demo, language and layout
// are set before the object that reads them is built. A page may rebuild its content when the
// Model changes, so widgets are looked up again after such a change unless the test is about their
// survival.
class PagesTest : public QObject {
    Q_OBJECT

private slots:
    void tickingADownloadTicksLargeFiles();
    void untickingEveryLeftoverDisablesMove();
    void tickKeepsTheFocusOnItsRow_data();
    void tickKeepsTheFocusOnItsRow();
    void revealButtonShowsTheKeyboard();
    void cutTextHasItsWholeAsATooltip();
    void leftoverRowSaysWhy();
    void appsWithoutAWayToRemoveThemHaveNoUninstall();
    void demoAppsAreAppImagesAndFlatpaks();
    void demoTrashListsItsSamples();
    void demoPagesShowNothingOfAMac_data();
    void demoPagesShowNothingOfAMac();
    void movingAnAppTileUninstallsIt_data();
    void movingAnAppTileUninstallsIt();
    void emptyStates_data();
    void emptyStates();
    void layoutChoiceIsStored();
    void actionsAreDisabledWhileBusy();
    void aLongCleanCanBeStopped();
    void statusReplacesTheNote();
    void cacheRowNamesItsFolders();
    void trashListsWhatItHolds();
    void trashIsReadAgainOnlyWhenItChanged();
    void resultChipComesAndGoes();
    void longNamesKeepBothEnds();
    void markupInANameIsShownAsTyped_data();
    void markupInANameIsShownAsTyped();
    void iconsFollowTheFileType();
    void bundlesLookLikeApplications();
    void renders_data();
    void renders();
};

void PagesTest::tickingADownloadTicksLargeFiles()
{
    test::EnglishNumbers english;
    test::ModelFixture fixture;
    const QString big = download(fixture, u"movie.mkv"_s, 3'000'000);
    download(fixture, u"notes.txt"_s, 100'000);
    Model &model = fixture.startSettled();
    QCOMPARE(model.downloads().size(), 2);
    // Large files starts unticked, so the tick that appears below can only come from ticking a row
    // on the page.
    model.setCategoryChecked(Pane::large, false);

    CategoryPage page(model, Pane::large);
    const auto *footer = page.content()->findChild<QLabel *>(u"footer"_s);
    QCOMPARE(footer->text(), u"Ticked items are included when you press Clean on Home."_s);
    // The larger file is expected on top, so the first row is the movie and not the notes.
    CheckRow *row = shown<CheckRow>(page).first();
    QCOMPARE(row->content().title, u"movie.mkv"_s);
    QVERIFY(!row->isOn());

    row->tickBox()->click();
    QVERIFY(model.checked().contains(Pane::large));
    // The Model keeps full paths, not names or rows. One click therefore does two things: it
    // stores the path and ticks the Large files category.
    QCOMPARE(model.largeChosen(), QSet<QString>{big});
    footer = page.content()->findChild<QLabel *>(u"footer"_s);
    // The size is read from the Model, since what a file takes on disk may differ from the
    // 3,000,000 bytes asked for. The footer was looked up again just before, in case the tick
    // replaced it.
    QCOMPARE(footer->text(), u"1 items, %1, will be cleaned from Home."_s.arg(fmt(model.downloads().first().size)));

    // Unticking removes only the path: Home's Large files stays ticked.
    shown<CheckRow>(page).first()->tickBox()->click();
    QVERIFY(model.largeChosen().isEmpty());
    QVERIFY(model.checked().contains(Pane::large));
}

void PagesTest::untickingEveryLeftoverDisablesMove()
{
    test::EnglishNumbers english;
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    // The leftovers are handed to the Model directly, so their sizes are exact: 300 and 200 MB,
    // together the 500 MB on the button. The folders need not exist, as nothing is moved.
    model.setLeftovers({{fixture.home.path(u"Library/Application Support/Gone"_s), 300'000'000, u"Gone"_s,
                         u"Application Support"_s},
                        {fixture.home.path(u".cache/old-tool"_s), 200'000'000, u"old-tool"_s, u".cache"_s}});

    CategoryPage page(model, Pane::leftovers);
    QCOMPARE(action(page)->text(), u"Move 500 MB to Trash"_s);
    QCOMPARE(shown<CheckRow>(page).first()->content().subtitle, u"Application Support/Gone"_s);

    // Leftovers work the other way round from downloads: the Model stores what to skip, so an item
    // is ticked until its path enters that set. Unticking the first takes 300 of 500 MB away and
    // leaves 200.
    shown<CheckRow>(page).first()->tickBox()->click();
    QCOMPARE(action(page)->text(), u"Move 200 MB to Trash"_s);
    QVERIFY(action(page)->isEnabled());
    shown<CheckRow>(page).last()->tickBox()->click();
    QCOMPARE(model.leftoverSkip().size(), 2);
    QCOMPARE(action(page)->text(), u"Move 0 MB to Trash"_s);
    // With both items skipped the button still names its figure, 0 MB, but cannot be pressed.
    QVERIFY(!action(page)->isEnabled());
}

void PagesTest::tickKeepsTheFocusOnItsRow_data()
{
    QTest::addColumn<Pane>("pane");
    QTest::newRow("leftovers") << Pane::leftovers;
    QTest::newRow("downloads") << Pane::large;
}

// A tick from the keyboard leaves the keyboard where it was, on the same row, and its
// footer follows: the page is not built again under the user's hands.
void PagesTest::tickKeepsTheFocusOnItsRow()
{
    QFETCH(Pane, pane);
    test::ModelFixture fixture;
    download(fixture, u"movie.mkv"_s, 3'000'000);
    download(fixture, u"notes.txt"_s, 100'000);
    Model &model = fixture.startSettled();
    model.setLeftovers({{fixture.home.path(u".local/share/Gone"_s), 300'000'000, u"Gone"_s, u"~/.local/share"_s},
                        {fixture.home.path(u".cache/old-tool"_s), 200'000'000, u"old-tool"_s, u"~/.cache"_s}});
    CategoryPage page(model, pane);
    page.show();
    // Keyboard focus exists in an active window only, so the focus checks below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // The pointer is kept on purpose. If the page were rebuilt after the tick, the last row would
    // be another object and the comparison below would notice.
    CheckRow *row = shown<CheckRow>(page).last();
    const bool before = row->isOn();
    row->tickBox()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), row->tickBox());
    // Both sets are remembered because the two panes store a tick in different places: leftovers
    // change the skip set, downloads the chosen set. One check then serves both.
    const QSet<QString> skipped = model.leftoverSkip();
    const QSet<QString> chosen = model.largeChosen();

    QTest::keyClick(row->tickBox(), Qt::Key_Space);
    // Lets queued updates run before the row is compared. A rebuild put off to the next turn of
    // the event loop would otherwise go unseen.
    QCoreApplication::processEvents();
    QVERIFY(model.leftoverSkip() != skipped || model.largeChosen() != chosen);
    QCOMPARE(shown<CheckRow>(page).last(), row);
    QCOMPARE(row->isOn(), !before);
    QCOMPARE(QApplication::focusWidget(), row->tickBox());
    // Leftovers start ticked, so Space unticks the 200 MB item and 300 MB remain. Downloads start
    // unticked, so the same key leaves one item chosen.
    if (pane == Pane::leftovers)
        QCOMPARE(action(page)->text(), u"Move %1 to Trash"_s.arg(fmt(300'000'000)));
    else
        QVERIFY(page.content()->findChild<QLabel *>(u"footer"_s)->text().startsWith(u"1 items"_s));

    // A change made elsewhere (Home unticks everything) reaches the row too.
    model.setLeftoverSkip({});
    model.setLargeChosen({});
    // With both sets empty the panes end up opposite: nothing skipped means a ticked leftover,
    // nothing chosen means an unticked download.
    QCOMPARE(row->isOn(), pane == Pane::leftovers);
}

void PagesTest::revealButtonShowsTheKeyboard()
{
    // A row on its own needs neither Model nor page. The path leads nowhere, which does not
    // matter, as the button is focused and never pressed.
    CheckRow row({u"/nowhere/movie.mkv"_s, u"movie.mkv"_s, u"Downloads"_s, 3'000'000, u"/nowhere/movie.mkv"_s}, false);
    row.show();
    QVERIFY(QTest::qWaitForWindowActive(&row));
    // The button is pictured before and after it takes the focus by Tab. Nothing else is changed
    // in between, so a difference in pixels is the focus mark.
    const QImage plain = row.revealButton()->grab().toImage();
    row.revealButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(row.revealButton()->hasFocus());
    QVERIFY(row.revealButton()->grab().toImage() != plain);
}

void PagesTest::cutTextHasItsWholeAsATooltip()
{
    const QString reason = u"No installed program is called <b>Gone</b>; last changed 40 days ago"_s;
    FileNameLabel label(reason, FileNameLabel::Tone::secondary);
    // At its preferred size the label shows the whole sentence, and a tooltip would only repeat
    // it. Narrowed to 120 pixels it has to shorten the text, and then the tooltip carries the
    // whole.
    label.resize(label.sizeHint());
    label.show();
    QVERIFY(label.toolTip().isEmpty());
    label.resize(120, label.height());
    QVERIFY(label.shownText() != reason);
    // Qt may read a tooltip as rich text. Turning it back into plain text must give the sentence
    // with its <b> still there, which works only if the markup was escaped; unescaped tags would
    // vanish here.
    QCOMPARE(QTextDocumentFragment::fromHtml(label.toolTip()).toPlainText(), reason);
}

void PagesTest::leftoverRowSaysWhy()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    SpaceItem slack{fixture.home.path(u".config/Slack"_s), 300'000'000, u"Slack"_s, u"~/.config"_s};
    // The reason is stored in both languages and the page picks one. The expected subtitle joins
    // the folder, the item's name and the English sentence.
    slack.reasonIndonesian = u"Tidak ada program terpasang bernama Slack; terakhir diubah 40 hari lalu"_s;
    slack.reasonEnglish = u"No installed program is called Slack; last changed 40 days ago"_s;
    model.setLeftovers({slack});

    CategoryPage page(model, Pane::leftovers);
    const QString why = u"~/.config/Slack · No installed program is called Slack; last changed 40 days ago"_s;
    QCOMPARE(shown<CheckRow>(page).first()->content().subtitle, why);
    // A reason is a sentence: it wraps in a narrow window rather than losing its middle.
    auto *subtitle = shown<CheckRow>(page).first()->findChild<QLabel *>(u"subtitle"_s);
    QVERIFY(subtitle);
    QVERIFY(subtitle->wordWrap());
    QCOMPARE(subtitle->text(), why);
}

void PagesTest::appsWithoutAWayToRemoveThemHaveNoUninstall()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    FileItem appImage(fixture.home.path(u"Applications/Obsidian-1.5.3.AppImage"_s), 400'000'000, {});
    appImage.title = u"Obsidian"_s;
    FileItem flatpak(fixture.home.path(u".local/share/flatpak/app/org.gnome.Boxes"_s), 300'000'000, {});
    flatpak.title = u"Boxes"_s;
    // This flag alone takes the Uninstall button away; the app itself stays in the list.
    flatpak.removable = false;
    model.setApps({appImage, flatpak});

    CategoryPage page(model, Pane::apps);
    QStringList names;
    for (const QLabel *label : shown<QLabel>(page))
        names.append(label->text());
    QVERIFY2(names.contains(u"Obsidian"_s) && names.contains(u"Boxes"_s), qPrintable(names.join(u", "_s)));
    // Two apps are listed but there is one pill button, so the count shows that the Flatpak has
    // none.
    QCOMPARE(shown<PillButton>(page).size(), 1);
}

// Demonstration mode's Applications page: the sample AppImages and Flatpaks by name, each
// with its Uninstall.
void PagesTest::demoAppsAreAppImagesAndFlatpaks()
{
    test::ModelFixture fixture;
    // Demonstration mode is switched on before the Model starts, so that the Model fills itself
    // with the samples.
    Prefs::set(Prefs::demo, true);
    Model &model = fixture.startSettled();
    CategoryPage page(model, Pane::apps);
    QStringList names;
    for (const QLabel *label : shown<QLabel>(page))
        names.append(label->text());
    for (const QString &app : {u"Obsidian"_s, u"Kdenlive"_s, u"LM Studio"_s, u"GIMP"_s, u"Spotify"_s, u"Steam"_s})
        QVERIFY2(names.contains(app), qPrintable(names.join(u", "_s)));
    // The count is tied to the Model's list, so adding a sample app does not upset the test, while
    // a sample without its button does.
    QCOMPARE(shown<PillButton>(page).size(), model.apps().size());
}

// Demonstration mode's Trash page lists sample items that add up to its figure, and never
// the user's own Trash.
void PagesTest::demoTrashListsItsSamples()
{
    test::ModelFixture fixture;
    FakePlatform &platform = fixture.home.platform();
    // A real file goes into the fake Trash first. Without it the check that the user's own items
    // stay out would pass on an empty Trash and prove nothing.
    test::writeFile(platform.homeDir() + u"/private-letter.txt"_s, "mine");
    QVERIFY(platform.moveToTrash(platform.homeDir() + u"/private-letter.txt"_s).ok);
    Prefs::set(Prefs::demo, true);
    Model &model = fixture.startSettled();
    CategoryPage page(model, Pane::trash);
    auto *list = page.content()->findChild<TrashList *>();
    QVERIFY(list);
    // The list fills in after the page is built, so the test waits for the number of names before
    // it looks at them.
    QTRY_COMPARE(list->names().size(), Model::sampleTrash().size());
    QVERIFY(!list->names().contains(u"private-letter.txt"_s));
    qint64 total = 0;
    for (const Engine::TrashedItem &item : Model::sampleTrash())
        total += item.size;
    // The sample sizes must add up to the figure the Model reports, or the page would list items
    // that contradict its own total.
    QCOMPARE(total, model.trashSize());
    // The question names the items the page lists; the sample Trash stays as it is.
    fixture.prompt->answer = 1;
    model.emptyTrash();
    QTRY_COMPARE(fixture.prompt->asked.size(), 1);
    QCOMPARE(fixture.prompt->asked.first().message,
             u"%1 items (%2) are deleted permanently."_s.arg(Model::sampleTrash().size()).arg(fmt(model.trashSize())));
}

void PagesTest::demoPagesShowNothingOfAMac_data()
{
    QTest::addColumn<Pane>("pane");
    QTest::addColumn<QString>("language");
    // Six panes in two languages make twelve rows, with tags such as "cache en" and "cache id".
    for (const auto &[pane, name] : {std::pair{Pane::cache, "cache"}, std::pair{Pane::leftovers, "leftovers"},
                                     std::pair{Pane::trash, "trash"}, std::pair{Pane::large, "large"},
                                     std::pair{Pane::apps, "apps"}, std::pair{Pane::appdata, "appdata"}}) {
        for (const QString &language : {u"en"_s, u"id"_s})
            QTest::addRow("%s %s", name, qPrintable(language)) << pane << language;
    }
}

// Every text of a demonstration page, in either language, belongs on Linux.
void PagesTest::demoPagesShowNothingOfAMac()
{
    QFETCH(Pane, pane);
    QFETCH(QString, language);
    test::ModelFixture fixture;
    Prefs::set(Prefs::demo, true);
    Prefs::set(Prefs::language, language);
    Model &model = fixture.startSettled();
    CategoryPage page(model, pane);
    // Gathers the text of labels and buttons into one string, so a single search covers the whole
    // page.
    QStringList texts;
    for (const QLabel *label : shown<QLabel>(page))
        texts.append(label->text());
    for (const QAbstractButton *button : shown<QAbstractButton>(page))
        texts.append(button->text());
    const QString all = texts.join(u'\n');
    // A page without any text would pass the search below for the wrong reason.
    QVERIFY(!all.isEmpty());
    // The search is for substrings and minds upper and lower case. That is why ".app" does not
    // trip over "Obsidian.AppImage", while "Tool.app" would be found.
    for (const QString &mac : {u"Safari"_s, u"Xcode"_s, u"Keynote"_s, u".app"_s, u"Library"_s, u"WhatsApp"_s,
                               u"Claude"_s, u"AutoUpdate"_s, u"AutoRecovery"_s, u"Finder"_s, u"macOS"_s})
        QVERIFY2(!all.contains(mac), qPrintable(mac + u" in:\n"_s + all));
}

void PagesTest::movingAnAppTileUninstallsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("byKeyboard");
    // What the file is decides the question: a bundle is uninstalled under its name without the
    // ending, a plain file is simply moved. The last row reaches the same question through the
    // Delete key.
    QTest::newRow("application bundle") << u"Tool.app"_s << u"Uninstall Tool?"_s << false;
    QTest::newRow("plain file") << u"Tool.zip"_s << u"Move to the Trash?"_s << false;
    QTest::newRow("plain file, Delete key") << u"Tool.zip"_s << u"Move to the Trash?"_s << true;
}

void PagesTest::movingAnAppTileUninstallsIt()
{
    QFETCH(QString, name);
    QFETCH(QString, question);
    QFETCH(bool, byKeyboard);
    test::ModelFixture fixture;
    const QString path = fixture.home.platform().downloadsDir() + u'/' + name;
    // A bundle is a folder, so the file is created deep inside it and the folders above come with
    // it. A single file named Tool.app would not have a bundle's contents.
    if (name.endsWith(u".app"_s))
        test::allocateFile(path + u"/Contents/MacOS/Tool"_s, 2'000'000);
    else
        test::allocateFile(path, 2'000'000);
    // File tiles belong to the grid layout. The preference is set before the page is built; in the
    // list layout there would be no tile to press.
    Prefs::set(Prefs::downloadsLayout, u"grid"_s);
    Model &model = fixture.startSettled();

    CategoryPage page(model, Pane::large);
    const QList<FileTile *> tiles = shown<FileTile>(page);
    QCOMPARE(tiles.size(), 1);
    QCOMPARE(tiles.first()->toolTip(), name);
    fixture.prompt->answer = 1; // cancel: only the question matters here
    if (byKeyboard) {
        // The key below is sent straight to the tile and would arrive without any focus. This line
        // checks that a person can get there with Tab as well.
        QVERIFY(tiles.first()->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(tiles.first(), Qt::Key_Delete);
    } else {
        tiles.first()->moveButton()->click();
    }
    QTRY_COMPARE(fixture.prompt->asked.size(), 1);
    QCOMPARE(fixture.prompt->asked.first().title, question);
    KAVO_WAIT_SETTLED(model);
    // The question was cancelled, so once the Model has settled the file must still be in its
    // place.
    QVERIFY(QFileInfo::exists(path));
}

void PagesTest::emptyStates_data()
{
    QTest::addColumn<Pane>("pane");
    QTest::addColumn<bool>("scanning");
    QTest::addColumn<QString>("text");
    QTest::newRow("cache") << Pane::cache << false << u"All caches are clean."_s;
    QTest::newRow("leftovers") << Pane::leftovers << false << u"No leftovers from removed apps found."_s;
    // While leftovers are being measured the page must not claim that there are none. The empty
    // text expected here means that the label is missing or blank.
    QTest::newRow("leftovers scanning") << Pane::leftovers << true << QString();
    QTest::newRow("large") << Pane::large << false << u"Empty, or Kavo has no access to Downloads yet."_s;
    QTest::newRow("large scanning") << Pane::large << true << u"Scanning Downloads"_s;
    QTest::newRow("apps") << Pane::apps << false << u"No apps found yet."_s;
    QTest::newRow("apps scanning") << Pane::apps << true << u"Scanning Applications"_s;
    QTest::newRow("appdata") << Pane::appdata << false << u"No large app data found."_s;
}

void PagesTest::emptyStates()
{
    QFETCH(Pane, pane);
    QFETCH(bool, scanning);
    QFETCH(QString, text);
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    if (scanning) {
        // Both flags are raised because the table mixes panes that different scans may fill. The
        // page is built afterwards and has to find the right text from the start.
        model.setScanningAdv(true);
        model.setScanningSpace(true);
    }
    CategoryPage page(model, pane);
    QCOMPARE(emptyText(page), text);
    if (pane == Pane::leftovers)
        QCOMPARE(page.findChild<QWidget *>(u"measuring"_s) != nullptr, true);
}

void PagesTest::layoutChoiceIsStored()
{
    test::ModelFixture fixture;
    download(fixture, u"a.iso"_s, 1'000'000);
    download(fixture, u"b.iso"_s, 2'000'000);
    Model &model = fixture.startSettled();

    {
        CategoryPage page(model, Pane::large);
        QCOMPARE(shown<CheckRow>(page).size(), 2);
        // One click does two things at once: it stores the choice and swaps the rows for tiles.
        // Both are checked without waiting.
        page.layoutSwitch()->gridButton()->click();
        QCOMPARE(Prefs::text(Prefs::downloadsLayout), u"grid"_s);
        QCOMPARE(shown<CheckRow>(page).size(), 0);
        QCOMPARE(shown<FileTile>(page).size(), 2);
        // The footer speaks of ticked items, and the grid has no tick boxes, so it goes away with
        // the list.
        QVERIFY(!page.content()->findChild<QLabel *>(u"footer"_s));
    }
    // The first page is gone at the end of the block, so the new one can know about the grid only
    // from the stored preference.
    CategoryPage reopened(model, Pane::large);
    QVERIFY(reopened.layoutSwitch()->isGrid());
    QCOMPARE(shown<FileTile>(reopened).size(), 2);
    reopened.layoutSwitch()->listButton()->click();
    QCOMPARE(Prefs::text(Prefs::downloadsLayout), u"list"_s);
    QCOMPARE(shown<CheckRow>(reopened).size(), 2);
}

void PagesTest::actionsAreDisabledWhileBusy()
{
    test::ModelFixture fixture;
    download(fixture, u"a.iso"_s, 1'000'000);
    Model &model = fixture.startSettled();
    model.setApps({FileItem(fixture.home.path(u"Applications/Big.app"_s), 900'000'000, QDateTime::currentDateTime())});

    CategoryPage apps(model, Pane::apps);
    // Each page takes its layout when it is built. Changing the preference between the two gives
    // one grid page and one list page, and the grid page keeps its tiles after the preference has
    // gone back to list.
    Prefs::set(Prefs::downloadsLayout, u"grid"_s);
    CategoryPage grid(model, Pane::large);
    Prefs::set(Prefs::downloadsLayout, u"list"_s);
    CategoryPage list(model, Pane::large);
    QVERIFY(shown<PillButton>(apps).first()->isEnabled());

    model.setBusy(true);
    QVERIFY(!shown<PillButton>(apps).first()->isEnabled());
    QVERIFY(!shown<FileTile>(grid).first()->isEnabled());
    QVERIFY(shown<CheckRow>(list).first()->tickBox()->isEnabled()); // ticks stay possible
    // Going idle again must bring the actions back. Pills and tiles are looked up anew, since a
    // change of busy can rebuild the content.
    model.setBusy(false);
    QVERIFY(shown<PillButton>(apps).first()->isEnabled());
    QVERIFY(shown<FileTile>(grid).first()->isEnabled());
}

// A clean that lasts shows Stop; pressed, the folder in hand finishes and the rest stays.
void PagesTest::aLongCleanCanBeStopped()
{
    test::ModelFixture fixture;
    // The replacement works on the root of the platform it replaces, so the fixture's home folder
    // stays the same on disk.
    auto owned = std::make_unique<HeldRemovalPlatform>(fixture.home.platform().root());
    // The reference is taken before the pointer is moved away; after the move, owned is null and
    // the platform belongs to Platform.
    HeldRemovalPlatform &platform = *owned;
    Platform::install(std::move(owned)); // the fixture's own fake is gone from here on
    // Two folders from two different cache targets. The checks at the end need the first to be
    // deleted first, since that is the one held back.
    const QString first = platform.homeDir() + u"/.cache/Homebrew"_s, second = platform.homeDir() + u"/.npm/_cacache"_s;
    test::writeFile(first + u"/bottle"_s, "x");
    test::writeFile(second + u"/index"_s, "x");
    Model &model = fixture.startSettled();
    CategoryPage page(model, Pane::cache);
    // Finds the button again on each call, because the page is rebuilt when the Model turns busy
    // or idle and an older pointer would be stale.
    const auto stopButton = [&page] { return page.content()->findChild<StopButton *>(); };
    QVERIFY(stopButton() && stopButton()->isHidden());

    model.cleanQuick();
    // Blocks this thread until the deletion has really started, for at most 20 seconds. From then
    // on the clean stands still and Stop can be pressed at leisure.
    QVERIFY(platform.held.tryAcquire(1, 20000));
    QTRY_VERIFY(stopButton() && !stopButton()->isHidden());
    // Stop is pressed while the first deletion is still held. If resume were released first, the
    // second folder might be gone before the click arrived.
    QTest::mouseClick(stopButton(), Qt::LeftButton);
    platform.resume.release();
    KAVO_WAIT_SETTLED(model);

    QTRY_VERIFY(stopButton() && stopButton()->isHidden());
    QVERIFY(!QFileInfo::exists(first));
    // The first folder was already in hand and is finished, the second was never begun. The status
    // of npm therefore reports the one folder left.
    QVERIFY(QFileInfo::exists(second + u"/index"_s));
    QVERIFY2(model.result().value_or(QString()).startsWith(u"Stopped."_s), qPrintable(model.result().value_or(QString())));
    QCOMPARE(model.statuses().value(u"npm"_s), u"Stopped, 1 folders left"_s);
}

void PagesTest::statusReplacesTheNote()
{
    test::ModelFixture fixture;
    Prefs::set(Prefs::demo, true); // the sample caches give the page targets to show
    // The test waits for the caches it needs instead of for a fully settled Model; the page is
    // built once there is at least one target.
    fixture.start();
    Model &model = *fixture.model;
    QTRY_VERIFY_WITH_TIMEOUT(!model.visibleQuick().isEmpty(), 20000);
    const QString id = model.visibleQuick().first().id;
    // A status belongs to a target by its id. One entry means exactly one status label on the
    // page, in orange.
    model.setStatuses({{id, u"Skipped, the app is open"_s}});

    CategoryPage page(model, Pane::cache);
    const QList<QLabel *> statuses = page.content()->findChildren<QLabel *>(u"status"_s);
    QCOMPARE(statuses.size(), 1);
    QCOMPARE(statuses.first()->text(), u"Skipped, the app is open"_s);
    QCOMPARE(statuses.first()->palette().color(QPalette::WindowText), systemOrange());

    // A status naming a long path wraps: the page keeps its width.
    const int before = page.content()->minimumSizeHint().width();
    // The folder name has 22 characters and is repeated 20 times, so the path is 440 characters
    // long with no space to break at. The content's minimum width may grow by a pixel at most; a
    // label that could not wrap would push the page wide.
    model.setStatuses({{id, u"Skipped: "_s + QString(u"/very-long-folder-name"_s).repeated(20)}});
    CategoryPage wrapped(model, Pane::cache);
    QCOMPARE(wrapped.content()->findChildren<QLabel *>(u"status"_s).size(), 1);
    QVERIFY(wrapped.content()->minimumSizeHint().width() <= before + 1);
}

// One row can stand for several folders: it opens to name each with its size, and stays
// open when the page is built again.
void PagesTest::cacheRowNamesItsFolders()
{
    test::ModelFixture fixture;
    const QString home = fixture.home.platform().homeDir();
    // Both folders belong to the one row with the id pip. The sizes differ, so a mix-up in the
    // listing would show.
    test::allocateFile(home + u"/.cache/pip/http/a.whl"_s, 300'000);
    test::allocateFile(home + u"/.cache/uv/wheels/b.whl"_s, 200'000);
    Model &model = fixture.startSettled();
    CategoryPage page(model, Pane::cache);
    // The object name carries the id of the row. The widget is looked up each time because setting
    // a status later replaces it.
    const auto folders = [&page] { return page.content()->findChild<CacheFolders *>(u"folders:pip"_s); };
    QVERIFY(folders());
    QVERIFY(!folders()->isOpen());
    QCOMPARE(folders()->listing(), QString());

    folders()->toggle()->click();
    // The sizes are measured with Engine::size, as the space a file takes may differ from the
    // bytes it was given. The home folder is shortened to a tilde.
    const QString expected = u"~/.cache/pip  ·  %1\n~/.cache/uv  ·  %2"_s.arg(
        fmt(Engine::size(home + u"/.cache/pip"_s)), fmt(Engine::size(home + u"/.cache/uv"_s)));
    QTRY_COMPARE(folders()->listing(), expected);

    model.setStatuses({{u"npm"_s, u"Skipped"_s}}); // the page is built again
    QTRY_VERIFY(folders() && folders()->isOpen());
    // The rebuilt row has to come up open and then fill its listing again, which can take a
    // moment, hence the waiting.
    QTRY_COMPARE(folders()->listing(), expected);
    folders()->toggle()->click();
    QCOMPARE(folders()->listing(), QString());
}

// The Trash page lists its items largest first with where each came from; an info file
// without its item is no item, and one that is no regular file (a FIFO would block the
// read) is not taken.
void PagesTest::trashListsWhatItHolds()
{
    test::ModelFixture fixture;
    FakePlatform &platform = fixture.home.platform();
    const QString home = platform.homeDir();
    // The sizes follow neither the alphabet nor the order of trashing, so the expected order of
    // 900,000, 300,000 and 40,000 bytes can come from the sizes alone.
    test::allocateFile(home + u"/Documents/report.pdf"_s, 300'000);
    test::allocateFile(home + u"/Music/song.ogg"_s, 900'000);
    test::allocateFile(home + u"/notes.txt"_s, 40'000);
    for (const QString &item : {u"/Documents/report.pdf"_s, u"/Music/song.ogg"_s, u"/notes.txt"_s})
        QVERIFY(platform.moveToTrash(home + item).ok);
    // The Trash keeps its items in one folder and a .trashinfo file for each in a sibling called
    // info, which is reached by going up one level.
    const QString info = platform.trashFilesDir() + u"/../info/"_s;
    test::writeFile(info + u"gone.bin.trashinfo"_s, "[Trash Info]\nPath=/x/gone.bin\n");
    QVERIFY(::mkfifo(QFile::encodeName(info + u"pipe.trashinfo"_s).constData(), 0600) == 0);
    // The item itself does exist here. The pipe can therefore be missing from the list only
    // because its info file is no regular file.
    test::writeFile(platform.trashFilesDir() + u"/pipe"_s, "x");
    Model &model = fixture.startSettled();

    CategoryPage page(model, Pane::trash);
    auto *list = page.content()->findChild<TrashList *>();
    QVERIFY(list);
    QTRY_COMPARE(list->names(), QStringList({u"song.ogg"_s, u"report.pdf"_s, u"notes.txt"_s}));
    const QList<QLabel *> labels = list->findChildren<QLabel *>();
    const bool namesFolder = std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        // Checks just the start of the label, so whatever follows the folder is free to change.
        // The home folder appears as a tilde.
        return label->text().startsWith(u"from ~/Music"_s);
    });
    QVERIFY(namesFolder);
}

// The page is built again whenever the Model turns busy or idle; the Trash is read again
// only once its figure has changed.
void PagesTest::trashIsReadAgainOnlyWhenItChanged()
{
    test::ModelFixture fixture;
    FakePlatform &platform = fixture.home.platform();
    test::writeFile(platform.homeDir() + u"/first.txt"_s, "1");
    QVERIFY(platform.moveToTrash(platform.homeDir() + u"/first.txt"_s).ok);
    Model &model = fixture.startSettled();
    CategoryPage page(model, Pane::trash);
    QTRY_COMPARE(page.content()->findChild<TrashList *>()->names(), QStringList(u"first.txt"_s));

    // The second file enters the Trash behind the Model's back: the figure the Model holds is
    // still the old one.
    test::writeFile(platform.homeDir() + u"/second.txt"_s, "2");
    QVERIFY(platform.moveToTrash(platform.homeDir() + u"/second.txt"_s).ok);
    model.setBusy(true);
    model.setBusy(false);
    // Right after a rebuild two lists can exist side by side. Waiting until one is left makes sure
    // the names below come from the new page.
    QTRY_COMPARE(page.content()->findChildren<TrashList *>().size(), 1); // the old page is gone
    auto *rebuilt = page.content()->findChild<TrashList *>();
    // The new page shows the old single name although the folder holds two files. That is the
    // proof that it used what had been read before.
    QTRY_COMPARE(rebuilt->names(), QStringList(u"first.txt"_s));

    // Any different figure will do; the 4096 is not compared with the real size. The changed total
    // makes the page read the folder again, and now both names appear.
    model.setTrashBytes(model.trashSize() + 4096);
    QTRY_COMPARE(page.content()->findChildren<TrashList *>().size(), 1);
    QTRY_COMPARE(page.content()->findChild<TrashList *>()->names().size(), 2);
}

void PagesTest::resultChipComesAndGoes()
{
    test::ModelFixture fixture;
    Model &model = fixture.startSettled();
    CategoryPage page(model, Pane::trash);
    // The chip is searched for on the page, not in its content, so it lives through a rebuild of
    // the content. Without a result it does not exist at all.
    QVERIFY(!page.findChild<ResultChip *>());

    model.setResult(u"Trash emptied."_s);
    auto *chip = page.findChild<ResultChip *>();
    QVERIFY(chip);
    QCOMPARE(chip->text(), u"Trash emptied."_s);
    // The chip unfolds by raising its maximum height, so its full height is reached a little after
    // it appears.
    QTRY_COMPARE(chip->maximumHeight(), chip->sizeHint().height());

    model.setResult(std::nullopt);
    // Clearing the result does not remove the chip at once, so the test waits for it to disappear.
    QTRY_VERIFY(!page.findChild<ResultChip *>());
}

void PagesTest::longNamesKeepBothEnds()
{
    FileNameLabel label(u"A very long name of a recording from the quarterly meeting.mp4"_s);
    // 160 pixels are too few for the name. The cut must fall in the middle, so that both the
    // beginning and the file's ending stay readable.
    label.resize(160, label.sizeHint().height());
    const QString shownText = label.shownText();
    QVERIFY(shownText.contains(u'…'));
    QVERIFY(shownText.startsWith(u"A very"_s));
    QVERIFY(shownText.endsWith(u".mp4"_s));
    QCOMPARE(fmt(0), u"0 MB"_s);
}

void PagesTest::markupInANameIsShownAsTyped_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("list") << u"list"_s;
    QTest::newRow("grid") << u"grid"_s;
}

// A file name is anyone's text: as markup it could resize the page or load a local picture.
void PagesTest::markupInANameIsShownAsTyped()
{
    QFETCH(QString, layout);
    test::ModelFixture fixture;
    const QString name = u"<font size=7>huge <img src=\"x.png\">.txt"_s;
    download(fixture, name, 1'000'000);
    Model &model = fixture.startSettled();
    // The same name is also used as the result, which puts the chip to the test along with the
    // rows or tiles.
    model.setResult(name);
    Prefs::set(Prefs::downloadsLayout, layout);

    CategoryPage page(model, Pane::large);
    // Searches the whole page here, as the labels in the chip lie outside the content.
    const QList<QLabel *> labels = page.findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel *label : labels)
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
    const auto *chip = page.findChild<ResultChip *>();
    QVERIFY(chip && chip->findChild<QLabel *>()->text().contains(name));
    if (layout == u"grid"_s) {
        const FileTile *tile = shown<FileTile>(page).value(0);
        QVERIFY(tile);
        // A tooltip has no setting for plain text like a label's, so the name has to be escaped.
        // Reading it back as rich text must return it as typed.
        QCOMPARE(QTextDocumentFragment::fromHtml(tile->toolTip()).toPlainText(), name);
    }
}

void PagesTest::iconsFollowTheFileType()
{
    test::TestHome home;
    const QString clip = home.path(u"Downloads/clip.mp4"_s);
    // An empty file gives nothing to recognise by its contents, so the type has to follow from the
    // name's ending.
    test::writeFile(clip, {}); // empty, as a download that has only just started
    const QIcon icon = fileIcon(clip);
    QVERIFY(!icon.isNull());
    // Which icons exist depends on the desktop's theme. Without a video icon the name cannot be
    // compared, so the test is skipped rather than failed.
    if (!QIcon::hasThemeIcon(u"video-x-generic"_s))
        QSKIP("the icon theme in use has no video icon");
    QCOMPARE(icon.name(), u"video-x-generic"_s);
}

void PagesTest::bundlesLookLikeApplications()
{
    test::TestHome home;
    QDir().mkpath(home.path(u"Apps/Editor.app/Contents"_s));
    QDir().mkpath(home.path(u"Projects"_s));
    // Together with the folder above this separates the name from the thing: a folder ending in
    // .app with Contents inside is an application, a file with that ending is not.
    test::writeFile(home.path(u"notes.app"_s), "a file that only has the name");
    const Platform &platform = Platform::current();
    QCOMPARE(platform.iconNames(home.path(u"Apps/Editor.app"_s)).first(), u"application-x-executable"_s);
    QCOMPARE(platform.iconNames(home.path(u"Projects"_s)).first(), u"inode-directory"_s);
    QVERIFY(platform.iconNames(home.path(u"notes.app"_s)).first() != u"application-x-executable"_s);
    // A Flatpak's folder shows the icon the application exports under its id.
    QDir().mkpath(home.path(u".local/share/flatpak/app/org.gimp.GIMP"_s));
    // The names are listed from the most to the least specific, so a theme that lacks the
    // application's own icon can fall back to a general one.
    QCOMPARE(platform.iconNames(home.path(u".local/share/flatpak/app/org.gimp.GIMP"_s)),
             QStringList({u"org.gimp.GIMP"_s, u"application-x-executable"_s, u"applications-other"_s}));
    // This path also has a folder called app with another one inside, but it does not lie under
    // flatpak. It must be treated as an ordinary folder.
    QDir().mkpath(home.path(u"Projects/app/data"_s));
    QCOMPARE(platform.iconNames(home.path(u"Projects/app/data"_s)).first(), u"inode-directory"_s);
}

void PagesTest::renders_data()
{
    QTest::addColumn<Pane>("pane");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("appearance");
    const std::pair<const char *, Pane> panes[] = {{"cache", Pane::cache}, {"leftovers", Pane::leftovers},
                                                   {"trash", Pane::trash}, {"large", Pane::large},
                                                   {"apps", Pane::apps},   {"appdata", Pane::appdata}};
    // Six panes in list layout plus one grid of downloads, each in two appearances, make fourteen
    // rows.
    for (const char *appearance : {"terang", "gelap"}) {
        for (const auto &[name, pane] : panes)
            QTest::addRow("%s-%s", name, appearance) << pane << u"list"_s << QString::fromLatin1(appearance);
        QTest::addRow("large-grid-%s", appearance) << Pane::large << u"grid"_s << QString::fromLatin1(appearance);
    }
}

void PagesTest::renders()
{
    QFETCH(Pane, pane);
    QFETCH(QString, layout);
    QFETCH(QString, appearance);
    test::EnglishNumbers english;
    qputenv("KAVO_REDUCED_MOTION", "1"); // the shot shows the result chip unfolded
    test::ModelFixture fixture;
    Prefs::set(Prefs::demo, true);
    Prefs::set(Prefs::downloadsLayout, layout);
    fixture.start();
    Model &model = *fixture.model;
    // The samples have to be there first: further down the first download is taken to be ticked,
    // and on an empty list that would be an invalid access.
    QTRY_VERIFY_WITH_TIMEOUT(!model.downloads().isEmpty(), 20000);
    KAVO_WAIT_SETTLED(model);
    // Demonstration mode has no leftovers of its own: add a few.
    const QString oldEditor = fixture.home.path(u".local/share/OldEditor"_s);
    const QString models = fixture.home.path(u".cache/ml-models"_s);
    const QString retired = fixture.home.path(u".config/Retired"_s);
    // The folders are really created, so the made-up leftovers point at something that exists.
    for (const QString &folder : {oldEditor, models, retired})
        QDir().mkpath(folder);
    model.setLeftovers({{oldEditor, 1'240'000'000, u"OldEditor"_s, u".local/share"_s,
                         u"Tidak ada program terpasang bernama OldEditor; terakhir diubah 40 hari lalu"_s,
                         u"No installed program is called OldEditor; last changed 40 days ago"_s},
                        {models, 860'000'000, u"ml-models"_s, u".cache"_s},
                        {retired, 190'000'000, u"Retired"_s, u".config"_s}});
    // One skipped leftover gives the picture both kinds of row, ticked and unticked. The chosen
    // download below does the same for the Large files page.
    model.setLeftoverSkip({retired});
    FileItem boxes(fixture.home.path(u".local/share/flatpak/app/org.gnome.Boxes"_s), 420'000'000,
                   QDateTime::currentDateTime());
    boxes.title = u"Boxes"_s;
    boxes.removable = false; // no flatpak command: listed without Uninstall
    // The sample apps are kept and one is added, so the page shows rows with and without an
    // Uninstall button.
    model.setApps(model.apps() + QList<FileItem>{boxes});
    model.setLargeChosen({model.downloads().first().url});
    if (pane == Pane::cache)
        model.setResult(u"7.5 GB freed."_s);
    applyAppearance(appearance);

    CategoryPage page(model, pane);
    page.resize(900, 720);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage shot = page.grab().toImage();
    QVERIFY(!shot.isNull());
    const QString folder = qEnvironmentVariable("KAVO_SHOTS_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        // The row's tag goes into the file name, for example page-cache-terang.png. Tags must stay
        // unique, or one picture would overwrite another.
        QVERIFY(shot.save(folder + u"/page-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s));
    }
    // The appearance and the variable apply to the whole process, so both are put back before the
    // next row runs.
    applyAppearance(u"terang"_s);
    qunsetenv("KAVO_REDUCED_MOTION");
}

QTEST_MAIN(PagesTest)
#include "tst_pages.moc"
