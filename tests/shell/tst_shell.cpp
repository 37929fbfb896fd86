// SPDX-License-Identifier: GPL-3.0-or-later
// The application shell: the login item, the question dialog.
#include "core/Prefs.h"
#include "engine/platform/Platform.h"
#include "shell/DialogPrompt.h"
#include "model/Model.h"
#include "shell/KavoApp.h"
#include "shell/MenuBarPanel.h"
#include "window/MainWindow.h"
#include "look/Theme.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTest>
#include <QSignalSpy>
#include <QToolButton>

using namespace kavo;
using namespace Qt::StringLiterals;

// Runs the shell without a tray host and checks what it leaves behind: the autostart entry on
// disk, the tray icon, the windows it opens and the quitting signal it sends. Login item tests go
// through Platform::current() and read the entry back from the test's home. Where a call blocks in
// a modal dialog, or a signal must arrive during a wait, the action is queued with a zero timer
// first, so that it runs inside the event loop that follows.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    // Every test, and every data row, gets a home of its own, so neither the autostart entry nor a
    // stored preference carries over.
    void init() { m_home = std::make_unique<test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void loginItemIsRegisteredOnce()
    {
        const QString entry = m_home->path(u".config/autostart/kavo.desktop"_s);
        // The first call registers the item and records in didSetupLogin that it has done so.
        KavoApp::setUpLoginItemOnce();
        QVERIFY(QFileInfo::exists(entry));
        QVERIFY(Prefs::flag(Prefs::didSetupLogin));
        QVERIFY(Platform::current().loginItemEnabled());

        // This stands for the user switching the item off; the record in didSetupLogin stays, and
        // so the next call must leave the entry alone.
        QVERIFY(Platform::current().setLoginItemEnabled(false).ok);
        KavoApp::setUpLoginItemOnce();
        QVERIFY2(!QFileInfo::exists(entry), "the user's choice is not overruled at the next start");

        // With the record gone the next call counts as a first start again, which shows that the
        // record, not the missing entry, held the second call back.
        Prefs::remove(Prefs::didSetupLogin);
        KavoApp::setUpLoginItemOnce();
        QVERIFY(QFileInfo::exists(entry));
    }

    void failedRegistrationIsNotRetried()
    {
        test::writeFile(m_home->path(u".config/autostart"_s), "a file where the folder should be");
        KavoApp::setUpLoginItemOnce();
        QVERIFY(!Platform::current().loginItemEnabled());
        // The attempt is recorded even though it failed, and that record is what keeps later
        // starts from trying again.
        QVERIFY(Prefs::flag(Prefs::didSetupLogin));
    }

    // The desktops' own startup settings switch an entry off in their own ways.
    void switchedOffEntryCountsAsOff_data()
    {
        // These lines are added to the end of an otherwise valid entry.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("plain") << QByteArray() << true;
        QTest::newRow("Hidden=true") << QByteArray("Hidden=true\n") << false;
        QTest::newRow("Hidden=false") << QByteArray("Hidden=false\n") << true;
        QTest::newRow("GNOME switched off") << QByteArray("X-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("GNOME switched on") << QByteArray("X-GNOME-Autostart-enabled=true\n") << true;
        // The desktop entry format ignores spaces around the equals sign, so this row must read
        // the same as the one without them.
        QTest::newRow("spaces around =") << QByteArray("X-GNOME-Autostart-enabled = false\n") << false;
        // A key belongs to the group header above it. Here Hidden falls under the action's group
        // and says nothing about the entry itself, which stays on.
        QTest::newRow("in another group") << QByteArray("[Desktop Action x]\nHidden=true\n") << true;
    }

    void switchedOffEntryCountsAsOff()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, enabled);
        // The text ends inside the [Desktop Entry] group, so an extra line lands in that group
        // unless it opens another.
        test::writeFile(m_home->path(u".config/autostart/kavo.desktop"_s),
                        "[Desktop Entry]\nType=Application\nName=Kavo\nExec=kavo\n" + extra);
        QCOMPARE(Platform::current().loginItemEnabled(), enabled);
    }

    void autostartEntryValidates()
    {
        QVERIFY(Platform::current().setLoginItemEnabled(true).ok);
        const QString entry = m_home->path(u".config/autostart/kavo.desktop"_s);
        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        // A missing validator fails the test instead of skipping it.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate comes with desktop-file-utils");
        QProcess validate;
        // Errors and warnings may come on either channel; merged, they are all in what readAll
        // returns.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished(30'000));
        // The exit code alone is not enough, since a mere warning can leave it at 0; the output
        // has to be empty too.
        QVERIFY2(validate.exitCode() == 0 && validate.readAll().trimmed().isEmpty(), "the entry has errors or warnings");
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(" --autostart\n"));
    }

    // Started from the build folder, Kavo registers the installed copy for the next login.
    void autostartStartsTheInstalledKavo_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        // A leading "~/" stands for the test's home; the other path is placed through the
        // platform's systemPath.
        const QString local = u"~/.local/bin/kavo"_s, system = u"/usr/bin/kavo"_s;
        QTest::newRow("nothing installed") << QStringList() << QString();
        QTest::newRow("for the user") << QStringList{local} << local;
        QTest::newRow("system-wide") << QStringList{system} << system;
        // The system copy is listed first, yet the user's own is expected, so the order of
        // installing must not decide.
        QTest::newRow("both") << QStringList{system, local} << local;
    }

    void autostartStartsTheInstalledKavo()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        // Dropping the first two characters turns "~/.local/bin/kavo" into ".local/bin/kavo",
        // which is then taken relative to the test's home.
        const auto placed = [this](const QString &path) {
            return path.startsWith(u'~') ? m_home->path(path.mid(2)) : Platform::current().systemPath(path);
        };
        for (const QString &path : installed) {
            test::writeFile(placed(path), "#!/bin/sh\n");
            QVERIFY(QFile::setPermissions(placed(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QVERIFY(Platform::current().setLoginItemEnabled(true).ok);
        QFile file(m_home->path(u".config/autostart/kavo.desktop"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With nothing installed the entry must start the running program, which here is the test
        // itself.
        const QString program = started.isEmpty() ? QCoreApplication::applicationFilePath() : placed(started);
        // The line breaks at both ends tie the match to a whole line: the quoted path, one
        // argument and nothing else.
        const QByteArray exec = "\nExec=\"" + program.toUtf8() + "\" --autostart\n";
        QVERIFY2(file.readAll().contains(exec), exec.constData());
    }

    // At login the panel often starts after Kavo: the icon is made and shown anyway (Qt hands
    // it to the host when one appears), and the preference alone decides the quiet start.
    void trayIconIsMadeWithoutAHost_data()
    {
        QTest::addColumn<bool>("showMenuBar");
        QTest::addColumn<bool>("atLogin");
        QTest::addColumn<bool>("windowOpens");
        QTest::newRow("login, tray on") << true << true << false;
        // With the tray switched off a quiet start would leave nothing to click, so the window
        // opens even at login.
        QTest::newRow("login, tray off") << false << true << true;
        QTest::newRow("by hand, tray on") << true << false << true;
    }

    void trayIconIsMadeWithoutAHost()
    {
        QFETCH(bool, showMenuBar);
        QFETCH(bool, atLogin);
        QFETCH(bool, windowOpens);
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable()); // offscreen: no host at all
        Prefs::set(Prefs::showMenuBar, showMenuBar);
        KavoApp app(atLogin);
        // The window must be there or not as soon as the constructor returns; no events are run in
        // between.
        QCOMPARE(app.mainWindow() != nullptr, windowOpens);
        QCOMPARE(app.trayIcon() != nullptr, showMenuBar);
        if (showMenuBar)
            QVERIFY(app.trayIcon()->isVisible());
    }

    // A quiet login start on a desktop without a tray host (stock GNOME) ends once its
    // quiet work is done: no window pops up, and no process stays where nobody reaches it.
    void quietStartWithoutATrayHostEnds()
    {
        Prefs::set(Prefs::showMenuBar, true);
        Prefs::set(Prefs::autoUpdateCheck, false); // nothing to wait for
        KavoApp app(true);
        // The spy has to exist before the signal is sent.
        QSignalSpy quitting(&app, &KavoApp::quitting);
        // Called directly, this could send the signal before the wait began, and wait() counts
        // only what arrives after it starts.
        QTimer::singleShot(0, &app, &KavoApp::endIfTrayNeverCame); // the minute's grace is over
        QVERIFY(quitting.wait());
        QVERIFY(!app.mainWindow());
    }

    // Both ways out ask the entry point to end; Settings and "scan again" have their keys too.
    void quitAndShortcuts_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+Q") << u"Ctrl+Q"_s;
        QTest::newRow("tray panel's Quit") << u"panel"_s;
    }

    void quitAndShortcuts()
    {
        QFETCH(QString, how);
        Prefs::set(Prefs::autoUpdateCheck, false);
        KavoApp app(false);
        QSignalSpy quitting(&app, &KavoApp::quitting);
        MainWindow *window = app.mainWindow();
        QVERIFY(window);
        // Shortcuts reach only an active window, so the keys must wait for that.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(app.model().pane(), Pane::settings);
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(u"Ctrl+R"_s)}) {
            // Scanning again is possible only when no scan is running. The first pass waits for
            // the button to become available after the start, the second for the scan begun by F5
            // to end.
            QTRY_VERIFY(window->scanAgainButton()->isEnabled());
            QTest::keySequence(window, keys);
            // The phase is read right after the key, so the scan must have begun by the time the
            // key event returns.
            QCOMPARE(app.model().phase(), Phase::scanning);
        }
        if (how == u"Ctrl+Q"_s) {
            // The key is queued so that the signal falls inside the wait below. The window is the
            // timer's context, so nothing fires if it is gone.
            QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); });
        } else {
            app.toggleTrayPanel();
            // trayPanel() is cast to the concrete type to reach its Quit button; any other type
            // gives null and fails the next check.
            auto *panel = qobject_cast<MenuBarPanel *>(app.trayPanel());
            QVERIFY(panel);
            QTimer::singleShot(0, panel, [panel] { panel->quitButton()->click(); });
        }
        QVERIFY(quitting.wait());
    }

    // The icon is drawn in one ink that reads on the panel: light on the dark top bars and
    // panels of GNOME, Cinnamon or Xfce whatever Kavo's appearance, else the desktop's scheme.
    void trayIconFollowsThePanelInk_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<bool>("lightInk");
        QTest::newRow("Ubuntu's GNOME") << QByteArray("ubuntu:GNOME") << true;
        QTest::newRow("Cinnamon") << QByteArray("X-Cinnamon") << true;
        QTest::newRow("Xfce") << QByteArray("XFCE") << true;
        // Kavo itself is set to dark in this row too, so the dark ink expected can only come from
        // the desktop's scheme.
        QTest::newRow("KDE, light scheme") << QByteArray("KDE") << false;
    }

    void trayIconFollowsThePanelInk()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(bool, lightInk);
        const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        Prefs::set(Prefs::appearance, u"gelap"_s); // Kavo's own choice plays no part
        applyAppearance();
        KavoApp app(true);
        // The variable is put back before the first check, so a failure further down cannot leave
        // it changed for later tests.
        qputenv("XDG_CURRENT_DESKTOP", before);
        QVERIFY(app.trayIcon());
        const QImage image = app.trayIcon()->icon().pixmap(22).toImage();
        // Only fully opaque pixels count, because smoothed edges are partly transparent. The mask
        // drops the alpha byte, leaving plain colours, and a drawing in one ink then gives a set
        // of exactly one.
        QSet<QRgb> inks;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    inks.insert(image.pixel(x, y) & 0xFFFFFF);
        QCOMPARE(inks.size(), 1);
        // Lightness runs from 0 to 1 here: a white ink gives 1.0 and counts as light, a black one
        // gives 0.0 and does not.
        QCOMPARE(QColor(*inks.begin()).lightnessF() > 0.5, lightInk);
        // The appearance applies to the whole process, so the test does not leave it dark for the
        // next one.
        Prefs::set(Prefs::appearance, u"terang"_s);
        applyAppearance();
    }

    void dialogAsksWithTheDestructiveChoiceFirst_data()
    {
        // The number is a position in the list of button texts; -1 presses Escape instead.
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("chosen");
        QTest::newRow("destructive") << 0 << 0;
        QTest::newRow("middle") << 1 << 1;
        QTest::newRow("cancel") << 2 << 2;
        // Escape must give the same answer as Cancel, which is position 2.
        QTest::newRow("escape") << -1 << 2;
    }

    void dialogAsksWithTheDestructiveChoiceFirst()
    {
        QFETCH(int, press);
        const QStringList texts{u"Uninstall everything"_s, u"App only"_s, u"Cancel"_s};
        QStringList shown;
        // choose() does not return until the dialog is answered, so the answer is queued
        // beforehand and runs in the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The loop goes on after the click, so all the texts are gathered whichever button was
            // pressed. Buttons are matched by text, not by the order in which the box lists them.
            for (QAbstractButton *button : box->buttons()) {
                shown.append(button->text());
                if (press >= 0 && button->text() == texts[press])
                    button->click();
            }
            if (press < 0)
                QTest::keyClick(box, Qt::Key_Escape);
        });
        DialogPrompt prompt;
        const int chosen = prompt.choose({u"Uninstall Editor?"_s, u"Details"_s, texts});
        QTEST(chosen, "chosen");
        // Three texts also prove that the queued step found the dialog.
        QCOMPARE(shown.size(), 3);
    }

    // Questions name files and applications: their text is shown as typed, never as markup.
    void dialogShowsMarkupAsTyped()
    {
        // The name looks like markup, so a label that interpreted it would show "Editor" in large
        // type without the tags.
        const QString name = u"<font size=7>Editor</font>"_s;
        QList<Qt::TextFormat> formats;
        QStringList texts;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QLabel *label : box->findChildren<QLabel *>()) {
                formats.append(label->textFormat());
                texts.append(label->text());
            }
            // Which button is pressed does not matter; the click only lets choose() return.
            box->buttons().first()->click();
        });
        DialogPrompt prompt;
        prompt.choose({u"Uninstall "_s + name + u"?"_s, u"Moves "_s + name + u" to the Trash."_s,
                       {u"Uninstall"_s, u"Cancel"_s}});
        // An empty list would pass the next two checks without proving anything.
        QVERIFY(!formats.isEmpty());
        // AutoText is ruled out as well, because with it Qt guesses from the text and would treat
        // these tags as rich text.
        QVERIFY(!formats.contains(Qt::AutoText));
        QVERIFY(!formats.contains(Qt::RichText));
        QVERIFY(texts.contains(u"Moves "_s + name + u" to the Trash."_s));
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
