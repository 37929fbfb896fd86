// SPDX-License-Identifier: GPL-3.0-or-later
// Kavo's window and tray panel in a real display session: run by in_session.sh under a
// headless Wayland compositor and under Xvfb.
#include "core/Prefs.h"
#include "shell/KavoApp.h"
#include "support/ModelFixture.h"
#include "window/MainWindow.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace kavo;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Qt::Key)

namespace {

bool panelOpen(const KavoApp &app)
{
    return app.trayPanel() && app.trayPanel()->isVisible();
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("KAVO_NO_SESSION"))
            QSKIP(qPrintable(qEnvironmentVariable("KAVO_NO_SESSION")));
        qInfo() << "platform:" << QGuiApplication::platformName();
    }

    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        Prefs::set(Prefs::autoUpdateCheck, false); // no network here
        Prefs::set(Prefs::accessAsked, true);
    }

    void cleanup() { m_home.reset(); }

    void windowAndPanelOpenAndClose_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("click outside") << false;
    }

    void windowAndPanelOpenAndClose()
    {
        QFETCH(bool, byEscape);
        KavoApp app(false);
        QVERIFY(app.mainWindow());
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));

        app.toggleTrayPanel();
        QVERIFY(app.trayPanel());
        QVERIFY(QTest::qWaitForWindowExposed(app.trayPanel()));
        QVERIFY2(app.trayPanel()->windowHandle()->transientParent(), "a popup needs a parent window on Wayland");

        if (byEscape)
            QTest::keyClick(app.trayPanel()->windowHandle(), Qt::Key_Escape);
        else // far from the panel, which opens at the pointer near the window's top left
            QTest::mouseClick(app.mainWindow()->windowHandle(), Qt::LeftButton, {},
                              app.mainWindow()->rect().bottomRight() - QPoint(20, 20));
        QTRY_VERIFY(!panelOpen(app));
        QVERIFY(app.mainWindow()->isVisible());
        KAVO_WAIT_SETTLED(app.model());
    }

    // A login start with no window: the panel still opens, and Escape closes it.
    void panelOpensWithoutTheWindow()
    {
        KavoApp app(true);
        QVERIFY(!app.mainWindow());
        app.toggleTrayPanel();
        QVERIFY(QTest::qWaitForWindowExposed(app.trayPanel()));
        QTest::keyClick(app.trayPanel()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!panelOpen(app));
        KAVO_WAIT_SETTLED(app.model());
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
