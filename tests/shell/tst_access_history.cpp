// SPDX-License-Identifier: GPL-3.0-or-later
// The Full Disk Access sheet and its offer at start, the access checks behind it, and the
// history pane.
#include "core/AccessProbe.h"
#include "core/Prefs.h"
#include "engine/Engine.h"
#include "shell/AccessSheet.h"
#include "shell/KavoApp.h"
#include "shell/LogPane.h"
#include "support/ModelFixture.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// The fake platform with the permission in the test's hands. Unless a test decides,
// the answer is the Linux one (can the home folder be listed?).
class AccessPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;

    // The test is on whether a value is present, not on the value itself: a stored false is a
    // decision of its own and does not fall through to the inherited check.
    bool hasFullDiskAccess() const override { return granted ? *granted : FakePlatform::hasFullDiskAccess(); }

    // Set it before a check starts, because the check reads it on a worker thread without a lock.
    std::optional<bool> granted;
};

// Used as a data column, so one test body covers every way out of the sheet.
enum class Dismissal { notNow, escape, closeButton };

// Reads the stored preference rather than the sheet, so it tells what a later offer will go by.
bool answered()
{
    return Prefs::flag(Prefs::accessAsked);
}

// Whether the sheet would be offered now: the answer of a check that runs on a worker.
std::optional<bool> offerAnswer()
{
    QThreadPool jobs; // waited for here, before the test's world goes
    QObject context;
    std::optional<bool> answer;
    AccessSheet::askWhetherToOffer(jobs, &context, [&answer](bool offer) { answer = offer; });
    // The caller compares the answer: one that never came is nullopt and fails there.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }))
        qWarning("the access check did not answer");
    return answer;
}

// QVERIFY leaves only this helper: a failed chmod marks the test as failed, but the caller runs
// on.
void chmodOrFail(const QString &path, mode_t mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

// The texts the pane shows, top to bottom.
QStringList shownTexts(const LogPane &pane)
{
    QStringList texts;
    const QLayout *stack = pane.widget()->layout();
    // A layout item without a widget, such as a spacer, gives null here, and the cast passes null
    // on, so it is skipped.
    for (int i = 0; i < stack->count(); ++i)
        if (const auto *label = qobject_cast<const QLabel *>(stack->itemAt(i)->widget()))
            texts.append(label->text());
    return texts;
}

// Oldest line first, as in a real log. The timestamps are all the same, so only the number tells
// the order.
QByteArray numberedLines(int count)
{
    QByteArray log;
    for (int i = 1; i <= count; ++i)
        log += "2026-01-31T14:05:09Z line " + QByteArray::number(i) + '\n';
    return log;
}

} // namespace

// Each test function, and each data row of it, runs between its own init() and cleanup(), so an
// answer or a log left by one row does not reach the next. The model is not part of init(): it
// comes into being when a test first calls model().
class AccessHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::ModelFixture>();
        // The fixture's own fake goes away here; the world stays in the same temporary root.
        auto platform = std::make_unique<AccessPlatform>(m_fixture->home.platform().root());
        // Taken before the move empties the unique_ptr. The installed platform belongs to Platform
        // from then on; m_platform only borrows it.
        m_platform = platform.get();
        Platform::install(std::move(platform));
        // Parent of the sheets under test. Those live on the stack of their test and are gone
        // before cleanup() deletes this window, so Qt never deletes them as children.
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_window->show();
    }

    void cleanup()
    {
        m_window.reset();
        // Tests that never called model() have none. Otherwise its running work must end before
        // the fixture goes, or scans would lose the folders they are reading.
        if (m_fixture->model)
            KAVO_WAIT_SETTLED(*m_fixture->model);
        m_fixture.reset();
    }

    void everyDismissalIsRemembered_data()
    {
        QTest::addColumn<Dismissal>("dismissal");
        QTest::newRow("Not now") << Dismissal::notNow;
        QTest::newRow("Escape") << Dismissal::escape;
        QTest::newRow("window closed") << Dismissal::closeButton;
    }

    void everyDismissalIsRemembered()
    {
        QFETCH(Dismissal, dismissal);
        m_platform->granted = false;
        AccessSheet sheet(model(), m_window.get());
        sheet.show();
        // Shows that the offer still stood with the sheet already open, so the false further down
        // can be put down to the dismissal.
        QCOMPARE(offerAnswer(), std::optional<bool>(true));

        switch (dismissal) {
        case Dismissal::notNow: QTest::mouseClick(button(sheet, u"notNow"_s), Qt::LeftButton); break;
        case Dismissal::escape: QTest::keyClick(&sheet, Qt::Key_Escape); break;
        case Dismissal::closeButton: sheet.close(); break;
        }
        QVERIFY(!sheet.isVisible());
        QVERIFY(answered());
        QVERIFY2(offerAnswer() == std::optional<bool>(false), "the sheet is offered once");
        // Turning the sheet down must not open the system settings as a side effect.
        QCOMPARE(m_platform->accessSettingsOpened(), 0);
    }

    void openSettingsKeepsTheSheetOpen()
    {
        m_platform->granted = false;
        AccessSheet sheet(model(), m_window.get());
        sheet.show();
        QTest::mouseClick(button(sheet, u"openSettings"_s), Qt::LeftButton);
        // A trip to the settings is not yet an answer. The preference stays unset, so someone who
        // never gives the permission can still be offered the sheet again.
        QCOMPARE(m_platform->accessSettingsOpened(), 1);
        QVERIFY(sheet.isVisible());
        QVERIFY(!answered());
    }

    void comingBackChecksThePermission_data()
    {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("closes");
        QTest::newRow("back with the permission") << Qt::ApplicationActive << true << true;
        QTest::newRow("back without it") << Qt::ApplicationActive << false << false;
        // The permission is there in this row, yet nothing may happen: it is the return to the
        // active state that starts a check, not the permission alone.
        QTest::newRow("going away") << Qt::ApplicationInactive << true << false;
    }

    void comingBackChecksThePermission()
    {
        QFETCH(Qt::ApplicationState, state);
        QFETCH(bool, granted);
        QFETCH(bool, closes);
        m_platform->granted = false;
        // The model is started before the spy is attached, so the signals of its start are not
        // counted as a new scan.
        Model &measured = model();
        AccessSheet sheet(measured, m_window.get());
        sheet.show();
        QSignalSpy scanning(&measured, &Model::scanningChanged);

        // Changed only after the sheet is up, as when the user gives the permission in the
        // settings while the sheet waits.
        m_platform->granted = granted;
        // Offscreen the application never changes state on its own; announce it as the
        // desktop would, through the signal the sheet listens to.
        QSignalSpy checked(&sheet, &AccessSheet::accessChecked);
        emit qGuiApp->applicationStateChanged(state);
        if (state == Qt::ApplicationActive)
            QVERIFY(checked.wait()); // the check runs on a worker
        else
            QCOMPARE(checked.count(), 0);

        QCOMPARE(sheet.isVisible(), !closes);
        QCOMPARE(answered(), closes);
        // The two sides must differ: with closes true the spy must have caught a scan, with closes
        // false it must be empty.
        QVERIFY2(scanning.isEmpty() != closes, "every size is measured again once the permission arrives");
    }

    void hiddenSheetIgnoresActivation()
    {
        // With the permission present, a visible sheet would close, record the answer and start a
        // new scan. This one is never shown, and that alone must hold all of it back.
        m_platform->granted = true;
        Model &measured = model();
        AccessSheet sheet(measured, m_window.get());
        QSignalSpy scanning(&measured, &Model::scanningChanged);
        sheet.checkAccess();
        QVERIFY(scanning.isEmpty());
        QVERIFY(!answered());
    }

    // In the first row every condition for the offer holds; each later row breaks exactly one of
    // them, so a failing row names the condition that is not respected.
    void offeredOnlyWhenAllHold_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("offered");
        QTest::newRow("first start without the permission") << false << false << false << true;
        QTest::newRow("dismissed before") << true << false << false << false;
        QTest::newRow("permission present") << false << false << true << false;
        QTest::newRow("demonstration") << false << true << false << false;
    }

    void offeredOnlyWhenAllHold()
    {
        QFETCH(bool, asked);
        QFETCH(bool, demo);
        QFETCH(bool, granted);
        QFETCH(bool, offered);
        Prefs::set(Prefs::accessAsked, asked);
        Prefs::set(Prefs::demo, demo);
        m_platform->granted = granted;
        QCOMPARE(offerAnswer(), std::optional<bool>(offered));
    }

    void appOffersTheSheetOverItsWindow_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("offered");
        QTest::newRow("never asked") << false << true;
        QTest::newRow("asked before") << true << false;
    }

    void appOffersTheSheetOverItsWindow()
    {
        QFETCH(bool, asked);
        QFETCH(bool, offered);
        Prefs::set(Prefs::accessAsked, asked);
        // Keeps the application's own update check out of the test.
        Prefs::set(Prefs::autoUpdateCheck, false);
        m_platform->granted = false;
        KavoApp app(false);
        QVERIFY(app.mainWindow());
        QVERIFY(app.mainWindow()->isVisible());
        // The offer comes once the window is on screen, after the events already posted.
        QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall);
        // The permission is checked on a worker; then the sheet comes, or nothing does.
        QTRY_COMPARE(app.mainWindow()->findChild<AccessSheet *>() != nullptr, offered);
        // Null in the row without an offer, which the next comparison turns into false instead of
        // calling through it.
        auto *sheet = app.mainWindow()->findChild<AccessSheet *>();
        QCOMPARE(sheet && sheet->isVisible(), offered);
        if (sheet)
            QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // The application has started its own model. Its scans must end before app goes out of
        // scope and cleanup() removes the folders.
        KAVO_WAIT_SETTLED(app.model());
    }

    void emptyPrivacyFileIsNoAccess_data()
    {
        QTest::addColumn<QByteArray>("contents"); // null: nothing there
        QTest::addColumn<mode_t>("mode");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<bool>("readable");
        QTest::newRow("one byte") << QByteArray("S") << mode_t(0644) << false << true;
        // Empty but not null, so a file of zero bytes is written. The default QByteArray() in the
        // next row is null, and there no file is made.
        QTest::newRow("empty") << QByteArray("") << mode_t(0644) << false << false;
        QTest::newRow("missing") << QByteArray() << mode_t(0644) << false << false;
        // This row and the next run as another user with the same contents: 0644 lets others read,
        // 0600 only the owner.
        QTest::newRow("readable by others") << QByteArray("SQLite") << mode_t(0644) << true << true;
        QTest::newRow("closed to others") << QByteArray("SQLite") << mode_t(0600) << true << false;
    }

    void emptyPrivacyFileIsNoAccess()
    {
        QFETCH(QByteArray, contents);
        QFETCH(mode_t, mode);
        QFETCH(bool, asNobody);
        QFETCH(bool, readable);
        const QString file = m_platform->homeDir() + u"/Library/Application Support/com.apple.TCC/TCC.db"_s;
        if (!contents.isNull()) {
            test::writeFile(file, contents);
            chmodOrFail(file, mode);
        }
        if (!asNobody) {
            QCOMPARE(Access::firstByteReadable(file), readable);
            return;
        }
        // Root reads every file, so the closed one is tried by an ordinary user.
        for (QString dir = QFileInfo(file).path(); dir.startsWith(m_platform->root()); dir = QFileInfo(dir).path())
            chmodOrFail(dir, 0755);
        // The folders above are now open to everyone, so the file's own mode decides. The bool
        // travels as "1" or "0", and an empty answer means the run itself failed, which is kept
        // apart from a plain no.
        const auto answer = test::runAsNobody([&] { return QByteArray::number(Access::firstByteReadable(file)); });
        QVERIFY(answer);
        QCOMPARE(*answer, QByteArray::number(readable));
    }

    void folderIsNoPrivacyFile()
    {
        // On Linux a plain open of a folder for reading succeeds and only the read fails, so a
        // check content with opening would say yes here.
        const QString folder = m_platform->homeDir() + u"/TCC.db"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!Access::firstByteReadable(folder));
    }

    void linuxAccessIsAListableHome_data()
    {
        QTest::addColumn<bool>("handedToUser");
        QTest::addColumn<bool>("granted");
        QTest::newRow("the user's own home") << true << true;
        QTest::newRow("a home closed to the user") << false << false;
    }

    void linuxAccessIsAListableHome()
    {
        QFETCH(bool, handedToUser);
        QFETCH(bool, granted);
        const QString home = m_platform->homeDir();
        test::writeFile(home + u"/notes.txt"_s, "x");
        // The root must let others pass through; the home itself is closed to all but its owner,
        // so ownership alone decides the answer.
        chmodOrFail(m_platform->root(), 0755);
        chmodOrFail(home, 0700);
        if (handedToUser)
            test::handToNobody(home, m_platform->root());
        // The granted field is left unset in this test, so the call reaches the inherited Linux
        // check.
        const auto answer = test::runAsNobody([] { return QByteArray::number(Platform::current().hasFullDiskAccess()); });
        QVERIFY(answer);
        QCOMPARE(*answer, QByteArray::number(granted));
    }

    void historyShowsNewestLinesFirst_data()
    {
        QTest::addColumn<QByteArray>("log"); // null: no log file yet
        QTest::addColumn<QStringList>("shown");
        QStringList lastTwoHundred;
        for (int i = 250; i >= 51; --i)
            lastTwoHundred.append(u"2026-01-31T14:05:09Z line %1"_s.arg(i));
        QTest::newRow("no log yet") << QByteArray() << QStringList();
        QTest::newRow("only blank lines") << QByteArray("\n\n\n") << QStringList();
        // Neither byte can begin a UTF-8 character, so each becomes one replacement character and
        // the rest of the line survives.
        QTest::newRow("not UTF-8, one line")
            << QByteArray("2026-01-31T14:05:09Z ok\n\xff\xfe broken\n")
            << QStringList{u"\uFFFD\uFFFD broken"_s, u"2026-01-31T14:05:09Z ok"_s};
        // A write cut short (a full disk) leaves half a character at the end.
        QTest::newRow("cut inside a character")
            << QByteArray("2026-01-31T14:05:09Z first\n2026-01-31T14:05:10Z caf\xc3")
            << QStringList{u"2026-01-31T14:05:10Z caf\uFFFD"_s, u"2026-01-31T14:05:09Z first"_s};
        // The half character is followed by a newline, which must still end the line and not be
        // swallowed as its second byte.
        QTest::newRow("a cut line, then more") << QByteArray("2026-01-31T14:05:09Z caf\xc3\n2026-01-31T14:05:10Z next\n")
                                               << QStringList{u"2026-01-31T14:05:10Z next"_s, u"2026-01-31T14:05:09Z caf\uFFFD"_s};
        QTest::newRow("250 lines") << numberedLines(250) << lastTwoHundred;
        QTest::newRow("identical lines") << QByteArray("same\nsame\n") << QStringList{u"same"_s, u"same"_s};
        // Blank lines are dropped, leading spaces are kept, and a last line counts even without
        // its newline.
        QTest::newRow("blank lines between, none at the end")
            << QByteArray("first\n\n  second\n\nthird") << QStringList{u"third"_s, u"  second"_s, u"first"_s};
        QTest::newRow("markup and UTF-8 as written")
            << QByteArray("<b>1 GB</b> café\n") << QStringList{u"<b>1 GB</b> café"_s};
    }

    void historyShowsNewestLinesFirst()
    {
        QFETCH(QByteArray, log);
        QFETCH(QStringList, shown);
        if (!log.isNull())
            test::writeFile(Engine::logPath(), log);
        QThreadPool jobs; // waited for when the test ends, before its world goes
        LogPane pane(jobs);
        showAndWait(pane);
        QCOMPARE(pane.lines(), shown);
        if (shown.isEmpty()) {
            // The placeholder is a label too, so the layout holds one text while lines() is empty.
            QCOMPARE(shownTexts(pane), QStringList{u"No cleanups logged yet."_s});
            return;
        }
        QCOMPARE(shownTexts(pane), shown);
        const auto *line = pane.widget()->layout()->itemAt(0)->widget();
        QVERIFY(static_cast<const QLabel *>(line)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // QLabel::text() returns the markup as written in either format, so comparing texts would
        // not notice "<b>1 GB</b>" being drawn in bold.
        QCOMPARE(static_cast<const QLabel *>(line)->textFormat(), Qt::PlainText);
    }

    void historyReloadsEachTimeItIsShown()
    {
        test::writeFile(Engine::logPath(), "2026-01-31T14:05:09Z first\n");
        QThreadPool jobs; // waited for when the test ends, before its world goes
        LogPane pane(jobs);
        showAndWait(pane);
        QCOMPARE(pane.lines(), QStringList{u"2026-01-31T14:05:09Z first"_s});

        // Engine::log puts its own time in front, so only the end of this line can be compared
        // below.
        Engine::log(u"second"_s);
        QCOMPARE(pane.lines().size(), 1); // an open pane is left as it is
        // Showing a visible widget again does nothing; it has to be hidden first for the next show
        // to load the log.
        pane.hide();
        showAndWait(pane);
        QCOMPARE(pane.lines().size(), 2);
        QVERIFY(pane.lines().first().endsWith(u" second"_s));
        QCOMPARE(shownTexts(pane), pane.lines());
    }

    void historyReadsOnlyTheEndOfALongLog()
    {
        // About 300 KiB: more than History reads; the line cut by the window is left out.
        QByteArray log;
        for (int i = 1; i <= 4000; ++i)
            log += "2026-01-31T14:05:09Z line " + QByteArray::number(i) + ' ' + QByteArray(48, 'x') + '\n';
        // A line with a four-digit number takes 80 bytes (26 + 4 + 1 + 48 + 1). All 4000 come to
        // 318,893 bytes, against a bound of 262,144.
        QVERIFY(log.size() > 256 * 1024);
        test::writeFile(Engine::logPath(), log);
        // The line limit is far above 4000, so only the limit on bytes can shorten the result. The
        // tail runs oldest first, the reverse of the pane.
        const QStringList tail = Engine::logTail(100'000);
        QVERIFY(tail.size() < 4000);
        QCOMPARE(tail.last(), u"2026-01-31T14:05:09Z line 4000 "_s + QString(48, u'x'));
        const QByteArray first = tail.first().toUtf8();
        QVERIFY2(first.startsWith("2026-01-31T14:05:09Z line ") && first.endsWith(QByteArray(48, 'x')), first.constData());
        // Split at spaces, field 2 is the line number. If the first kept line were 1000, the tail
        // would need 4000 - 1000 + 1 = 3001 lines, so a lost or doubled line shows up.
        QCOMPARE(tail.size(), 4000 - first.split(' ').at(2).toInt() + 1);
    }

    void historyOfALogThatIsNoFileIsEmpty()
    {
        // A FIFO would block a reader for ever; it is no log.
        QVERIFY(::mkfifo(QFile::encodeName(Engine::logPath()).constData(), 0600) == 0);
        QThreadPool jobs; // waited for when the test ends, before its world goes
        LogPane pane(jobs);
        // The signal arriving at all is half the test: a reader stuck on the FIFO would never send
        // it.
        showAndWait(pane);
        QCOMPARE(shownTexts(pane), QStringList{u"No cleanups logged yet."_s});
    }

private:
    static void showAndWait(LogPane &pane)
    {
        // Attached before show(), so a load that reports early is not missed.
        QSignalSpy loaded(&pane, &LogPane::loaded);
        pane.show();
        QVERIFY(loaded.wait());
    }

    // Starts the model on first use and returns the same one until cleanup() drops the fixture.
    Model &model()
    {
        if (!m_fixture->model)
            m_fixture->startSettled();
        return *m_fixture->model;
    }

    static QPushButton *button(const AccessSheet &sheet, const QString &name)
    {
        auto *found = sheet.findChild<QPushButton *>(name);
        // QVERIFY2 returns without a value, which a function returning a pointer cannot do. The
        // lambda takes that return: the failure is recorded, and the caller still gets the null.
        [&] { QVERIFY2(found, qPrintable(name)); }();
        return found;
    }

    std::unique_ptr<test::ModelFixture> m_fixture;
    AccessPlatform *m_platform = nullptr;
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(AccessHistoryTest)
#include "tst_access_history.moc"
