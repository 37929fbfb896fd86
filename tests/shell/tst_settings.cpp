// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings pane and the update views: what each control writes and what the window does
// with it, the refused login item, and the update checker's state on screen.
#include "core/Prefs.h"
#include "engine/platform/Platform.h"
#include "look/Theme.h"
#include "look/Toggle.h"
#include "shell/KavoApp.h"
#include "shell/SettingsView.h"
#include "support/FeedServer.h"
#include "support/TestHome.h"
#include "update/RemoteVersion.h"
#include "update/Updater.h"
#include "update/views/UpdateBanner.h"
#include "update/views/UpdateSettings.h"
#include "window/MainView.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QMenu>
#include <QToolButton>
#include <QTest>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Chooses the entry stored as `value`, as a user picking it from the list does.
void choose(QComboBox *box, const QString &value)
{
    // The lookup goes by the data stored with the entry, such as "id" or "gelap", not by the text
    // on screen, so it works in either language. A value that is not in the list gives -1.
    const int index = box->findData(value);
    // A failed check here leaves only this helper; the test that called it runs on.
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    // QComboBox emits activated only for a user's own pick, not for setCurrentIndex, so the signal
    // is sent by hand. It also goes out when the index did not change, which is how the language
    // test chooses "en" while "en" is in force.
    emit box->activated(index);
}

// The search goes through all levels below the root and takes hidden labels too, so a text found
// here exists but need not be on screen.
QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// A feed body announcing `version`, with `notes` when given.
QByteArray feed(const QString &version, const QString &notes = {})
{
    // The JSON is joined by hand without escaping, so neither argument may hold a quote or a
    // backslash.
    QByteArray body = "{\"version\":\"" + version.toUtf8()
        + "\",\"appleSilicon\":\"https://dl.kavo.example/a\",\"intel\":\"https://dl.kavo.example/b\"";
    // With no notes the key is left out altogether, which is a different feed from one with an
    // empty "notes".
    if (!notes.isEmpty())
        body += ",\"notes\":\"" + notes.toUtf8() + "\"";
    return body + "}";
}

} // namespace

// Drives the settings controls and update views as a user would, finding them by object name, then
// checks the stored preference, the platform's login item or the text on screen. Most tests build
// one view over the shared Updater; those about the language and the toolbar need a whole KavoApp,
// since the change has to travel through its window. The Updater is one object for the whole run
// and the appearance belongs to the whole application, so both must be put back between tests.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The home is made before any preference is written, and the tests count on starting with
        // nothing else stored.
        m_home = std::make_unique<test::TestHome>();
        Prefs::set(Prefs::autoUpdateCheck, false); // no network at start-up
        Updater::shared().resetForTests();
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init: the updater is reset while the home still
        // exists.
        Updater::shared().resetForTests();
        m_home.reset();
    }

    void languageRedrawsTheSettingsAtOnce();
    void lightModeReachesEveryWindow();
    // Qt Test runs loginToggle once for each row made here, with init and cleanup around every
    // row, so no row sees the login item of the one before.
    void loginToggle_data();
    void loginToggle();
    void menuBarToggleWritesItsPreference();
    void trayRowSaysWhenNoTrayShows();
    void appearancePickerFollowsTheToolbar();
    void bannerNeedsANewerRelease_data();
    void bannerNeedsANewerRelease();
    void checkNowShowsItsProgressAndOutcome_data();
    void checkNowShowsItsProgressAndOutcome();
    void failedCheckIsWholeInTheLanguageOfTheMoment();

private:
    std::unique_ptr<test::TestHome> m_home;
};

void SettingsTest::languageRedrawsTheSettingsAtOnce()
{
    KavoApp app(false); // English by default
    app.showSettings();
    // The view is looked up afresh on each call, because a change of language replaces it and a
    // kept pointer would go stale.
    const auto shownSettings = [&app] { return app.mainWindow()->view()->currentPage()->findChild<SettingsView *>(); };
    SettingsView *before = shownSettings();
    QVERIFY(before);
    QVERIFY(labelTexts(before).contains(u"Skin"_s));

    // The language already in force, chosen again, is not stored and rebuilds nothing.
    choose(before->findChild<QComboBox *>(u"languagePicker"_s), u"en"_s);
    QVERIFY(!Prefs::contains(Prefs::language));
    // A rebuild could be queued rather than done at once; running the pending events first keeps
    // the next comparison from passing too early.
    QCoreApplication::processEvents();
    QCOMPARE(shownSettings(), before);

    // From here on the old view may be destroyed, so "before" serves only as an address to compare
    // with.
    choose(before->findChild<QComboBox *>(u"languagePicker"_s), u"id"_s);
    QCOMPARE(Prefs::text(Prefs::language), u"id"_s);
    QTRY_VERIFY(shownSettings() && shownSettings() != before);
    SettingsView *after = shownSettings();
    QTRY_VERIFY(after->isVisible());
    const QStringList texts = labelTexts(after);
    QVERIFY2(texts.contains(u"Tampilan warna"_s) && texts.contains(u"Buka saat login"_s), qPrintable(texts.join(u", ")));
    QVERIFY(texts.contains(u"Pembaruan"_s));
    // The new picker must show the choice just made, as it was built after the old one was used.
    QCOMPARE(after->findChild<QComboBox *>(u"languagePicker"_s)->currentData().toString(), u"id"_s);
    QCOMPARE(after->findChild<QComboBox *>(u"appearancePicker"_s)->currentText(), u"Ikuti sistem"_s);
}

void SettingsTest::lightModeReachesEveryWindow()
{
    Prefs::set(Prefs::appearance, u"gelap"_s);
    applyAppearance(u"gelap"_s);
    QWidget other; // a window that knows nothing of Settings
    other.show();
    // Lightness runs from 0 to 255. Below 100 counts as dark and above 200 as light, so a grey in
    // between fails both checks.
    QVERIFY(other.palette().color(QPalette::Window).lightness() < 100);

    SettingsView settings(Updater::shared());
    settings.show();
    choose(settings.findChild<QComboBox *>(u"appearancePicker"_s), u"terang"_s);
    QCOMPARE(Prefs::text(Prefs::appearance), u"terang"_s);
    QVERIFY(!isDark());
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 200);
    // The other window gets time to take over the new palette, while the application's own must
    // have changed by the time choose returns.
    QTRY_VERIFY(other.palette().color(QPalette::Window).lightness() > 200);
    // The appearance outlives this test's widgets, so it goes back to following the system.
    applyAppearance(u"sistem"_s);
}

void SettingsTest::loginToggle_data()
{
    QTest::addColumn<bool>("registered"); // the login item exists when Settings open
    QTest::addColumn<bool>("refused");
    QTest::newRow("switched on") << false << false;
    QTest::newRow("switched off") << true << false;
    QTest::newRow("switching on refused") << false << true;
}

void SettingsTest::loginToggle()
{
    QFETCH(bool, registered);
    QFETCH(bool, refused);
    if (registered)
        QVERIFY(Platform::current().setLoginItemEnabled(true).ok);
    // The obstacle has to be in place before the click, which is when the view tries to register.
    if (refused) // the autostart folder cannot be made: a file has its name
        test::writeFile(m_home->path(u".config/autostart"_s), "in the way");
    SettingsView settings(Updater::shared());
    settings.show();
    auto *toggle = settings.findChild<Toggle *>(u"loginToggle"_s);
    auto *error = settings.findChild<QLabel *>(u"loginError"_s);
    QCOMPARE(toggle->isChecked(), registered);
    QVERIFY(!error->isVisible());

    QTest::mouseClick(toggle, Qt::LeftButton);
    const bool wanted = !registered;
    // In the refused row the item was not registered and must stay so: registered is false, wanted
    // is true, and false is expected.
    QCOMPARE(Platform::current().loginItemEnabled(), refused ? registered : wanted);
    // The toggle must show what the platform reports, so after a refusal it is back where it was
    // before the click.
    QCOMPARE(toggle->isChecked(), Platform::current().loginItemEnabled());
    QCOMPARE(error->isVisible(), refused);
    if (refused) {
        QVERIFY2(error->text().startsWith(u"Could not change the login item: "_s), qPrintable(error->text()));
        // Something must follow the fixed opening words, so that the user also reads a reason.
        QVERIFY(error->text().size() > u"Could not change the login item: "_s.size());
        QCOMPARE(error->palette().color(QPalette::WindowText), systemRed());
    }
}

void SettingsTest::menuBarToggleWritesItsPreference()
{
    SettingsView settings(Updater::shared());
    auto *toggle = settings.findChild<Toggle *>(u"menuBarToggle"_s);
    QVERIFY(toggle->isChecked()); // on by default
    toggle->click();
    // The second argument is the opposite of the expected value, here and below, so a preference
    // that was never written cannot pass for the right one.
    QCOMPARE(Prefs::flag(Prefs::showMenuBar, true), false);
    toggle->click();
    QCOMPARE(Prefs::flag(Prefs::showMenuBar, false), true);
}

// The offscreen platform has no tray host, as stock GNOME has none.
void SettingsTest::trayRowSaysWhenNoTrayShows()
{
    // Without this precondition the note would have no cause to show.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    SettingsView settings(Updater::shared());
    settings.show();
    auto *note = settings.findChild<QLabel *>(u"noTrayNote"_s);
    QVERIFY(note && note->isVisible());
    QVERIFY2(note->text().startsWith(u"This desktop shows no tray icons"_s), qPrintable(note->text()));
}

void SettingsTest::appearancePickerFollowsTheToolbar()
{
    KavoApp app(false);
    app.showSettings();
    auto *picker = app.mainWindow()->view()->currentPage()->findChild<QComboBox *>(u"appearancePicker"_s);
    QVERIFY(picker);
    QCOMPARE(picker->currentData().toString(), u"sistem"_s);
    // The entries are told apart by their data, so the loop depends on neither their order nor
    // their wording.
    for (QAction *action : app.mainWindow()->appearanceButton()->menu()->actions()) {
        if (action->data().toString() == u"gelap"_s)
            action->trigger();
    }
    QCOMPARE(Prefs::text(Prefs::appearance), u"gelap"_s);
    // The picker was not touched: it has to follow the change made in the toolbar, and shows the
    // English name of the stored "gelap".
    QCOMPARE(picker->currentText(), u"Dark"_s);
    applyAppearance(u"sistem"_s);
}

void SettingsTest::bannerNeedsANewerRelease_data()
{
    QTest::addColumn<QString>("version"); // empty: no successful check yet
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("detail"); // empty: no banner
    QTest::newRow("never checked") << QString() << QString() << QString();
    QTest::newRow("same version") << appVersion() << QString() << QString();
    // Without notes the detail line names the installed version instead.
    QTest::newRow("newer without notes") << u"99.0"_s << QString() << u"You have %1."_s.arg(appVersion());
    QTest::newRow("newer with notes") << u"99.0"_s << u"Faster scans."_s << u"Faster scans."_s;
}

void SettingsTest::bannerNeedsANewerRelease()
{
    QFETCH(QString, version);
    QFETCH(QString, notes);
    QFETCH(QString, detail);
    test::FeedServer server(feed(version, notes));
    QVERIFY(server.start());
    // The check ends before the banner is built, so the banner must read the result the updater
    // already holds rather than wait for news of it.
    if (!version.isEmpty())
        QVERIFY(test::checkAgainst(server.url(), false));

    QWidget home;
    UpdateBanner banner(Updater::shared(), &home);
    home.show();
    // A child widget counts as visible only once its parent is shown, hence home.show() first;
    // after that the banner's own state decides.
    QCOMPARE(banner.isVisible(), !detail.isEmpty());
    if (!detail.isEmpty()) {
        QCOMPARE(banner.findChild<QLabel *>(u"updateTitle"_s)->text(), u"Kavo 99.0 is available"_s);
        QCOMPARE(banner.findChild<QLabel *>(u"updateDetail"_s)->text(), detail);
    }
}

void SettingsTest::checkNowShowsItsProgressAndOutcome_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("download");
    QTest::newRow("up to date") << appVersion() << u"Kavo is up to date."_s << false;
    QTest::newRow("newer") << u"99.0"_s << u"Kavo 99.0 is available."_s << true;
}

void SettingsTest::checkNowShowsItsProgressAndOutcome()
{
    QFETCH(QString, version);
    QFETCH(QString, status);
    QFETCH(bool, download);
    test::FeedServer server(feed(version, u"Faster scans."_s));
    QVERIFY(server.start());
    // The server keeps its answer back, so the busy state lasts until release() and can be
    // examined without a race.
    server.hold();
    Prefs::set(Prefs::updateFeed, server.url().toString());

    UpdateSettings section(Updater::shared());
    section.show();
    auto *checkNow = section.findChild<QPushButton *>(u"checkNowButton"_s);
    auto *spinner = section.findChild<QWidget *>(u"updateSpinner"_s);
    auto *statusLine = section.findChild<QLabel *>(u"updateStatus"_s);
    auto *downloadButton = section.findChild<QPushButton *>(u"downloadButton"_s);
    QVERIFY(checkNow->isEnabled() && !spinner->isVisible() && !downloadButton->isVisible());

    QTest::mouseClick(checkNow, Qt::LeftButton);
    // Once the request has arrived the check is surely under way, and one click must have sent
    // just one.
    QTRY_COMPARE(server.requests().size(), 1);
    QVERIFY(!checkNow->isEnabled());
    QVERIFY(spinner->isVisible());

    server.release();
    QTRY_VERIFY(checkNow->isEnabled());
    QVERIFY(!spinner->isVisible());
    QVERIFY(statusLine->isVisible());
    QCOMPARE(statusLine->text(), status);
    QCOMPARE(downloadButton->isVisible(), download);
    const auto *notes = section.findChild<QLabel *>(u"updateNotes"_s);
    // The feed carries notes in both rows, yet they may show only beside a newer release.
    QCOMPARE(notes->isVisible(), download);
    if (download) {
        QCOMPARE(downloadButton->text(), u"Download 99.0"_s);
        QCOMPARE(notes->text(), u"Faster scans."_s);
    }
}

// The failure line wraps beside the buttons instead of being cut, and a check made in
// English reads in Indonesian once the language changes (the window is built again).
void SettingsTest::failedCheckIsWholeInTheLanguageOfTheMoment()
{
    Prefs::set(Prefs::updateFeed, u"http://127.0.0.1:1/version.json"_s); // nothing listens
    {
        // The inner block destroys this section before the language changes, so the second one is
        // built from nothing.
        UpdateSettings section(Updater::shared());
        section.resize(560, section.sizeHint().height());
        section.show();
        QTest::mouseClick(section.findChild<QPushButton *>(u"checkNowButton"_s), Qt::LeftButton);
        auto *statusLine = section.findChild<QLabel *>(u"updateStatus"_s);
        QTRY_VERIFY_WITH_TIMEOUT(statusLine->isVisible(), 20'000);
        QCOMPARE(statusLine->text(), u"Could not check for updates. Check your internet connection."_s);
        // The height the wrapped text needs at the label's present width must fit in the label;
        // otherwise its last line would be cut.
        QTRY_VERIFY(statusLine->heightForWidth(statusLine->width()) <= statusLine->height());
    }
    Prefs::set(Prefs::language, u"id"_s);
    // No second check is made. The Indonesian text has to come from the outcome the updater still
    // holds, so that outcome cannot be kept as an English sentence.
    UpdateSettings again(Updater::shared());
    again.show();
    QCOMPARE(again.findChild<QLabel *>(u"updateStatus"_s)->text(),
             u"Gagal mengecek pembaruan. Periksa koneksi internet."_s);
}

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
