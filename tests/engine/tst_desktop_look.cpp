// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's light or dark preference and animation setting, read from a session bus of
// the test's own (a dbus-daemon with a stand-in for the settings portal), from GNOME's
// settings and from KDE's kdeglobals, and followed when the portal announces a change.
#include "engine/platform/linux/DesktopLook.h"
#include "support/PrivateBus.h"
#include "support/TestHome.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Runs DesktopLook against a desktop put together for each case and checks the scheme and motion
// it reports. startPortal puts a PortalStandIn on its own connection and thread, sources gives
// DesktopLook a second connection along with the GNOME and KDE answers, and the tests read the
// result or wait for its changed signal. The bus lives for the whole run, while portal,
// connections and home are renewed per case, so cleanup must take them down in order. The portal
// is started before DesktopLook is built, so that it is there to be asked.
const QString portalService = u"org.freedesktop.portal.Desktop"_s;

using Settings = QHash<QString, QVariant>; // "group key" → value

// What the settings portal of a desktop answers, as far as Kavo asks it.
class PortalStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit PortalStandIn(Settings settings) : m_settings(std::move(settings)) {}

public slots:
    // Exported as a D-Bus method, so its name and signature are what a caller on the bus sees. The
    // setting is looked up under group and key joined by one space, the same form the tables use.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        const QMutexLocker lock(&m_mutex);
        const auto value = m_settings.constFind(group + u' ' + key);
        if (value == m_settings.constEnd()) {
            // Once the error reply is sent, Qt sends no normal reply, so the empty value returned
            // next never reaches the caller.
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
            return {};
        }
        // The portal's Read wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*value)));
    }

    // Runs in the stand-in's thread: the desktop changed one setting.
    void change(const QString &group, const QString &key, const QVariant &value)
    {
        {
            // The lock ends before the signal goes out, because QMutex is not recursive and a
            // receiver calling Read directly would block. The value is stored first, so a Read
            // prompted by the signal gets the new one.
            const QMutexLocker lock(&m_mutex);
            m_settings.insert(group + u' ' + key, value);
        }
        // The signal wraps the value in one variant, where Read uses two.
        emit SettingChanged(group, key, QDBusVariant(value));
    }

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QMutex m_mutex;
    Settings m_settings;
};

} // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests; if the bus does not start, Qt Test skips them.
    void initTestCase() { QVERIFY(m_bus.start()); }

    void init() { m_home = std::make_unique<test::TestHome>(); }

    void cleanup()
    {
        // Rows without a portal leave the pointer null and have nothing to take down here.
        if (m_portal) {
            m_portalBus->unregisterObject(u"/org/freedesktop/portal/desktop"_s);
            m_portalBus->unregisterService(portalService);
            // Deleted in its own thread, where its signals are relayed; a finishing thread
            // deletes what is left to delete.
            m_portal->deleteLater();
            m_portal = nullptr;
            m_portalThread.quit();
            // The object must be gone before its connection is dropped, and the same QThread is
            // started again by the next case that needs a portal.
            m_portalThread.wait();
        }
        m_portalBus.reset();
        // Resetting the pointer above frees only a handle. Qt keeps a named connection open until
        // it is disconnected by name.
        QDBusConnection::disconnectFromBus(u"portal"_s + QString::number(m_round));
        QDBusConnection::disconnectFromBus(u"kavo"_s + QString::number(m_round));
        ++m_round;
        m_home.reset();
    }

    void schemeAndMotionFromTheDesktop_data()
    {
        QTest::addColumn<Settings>("portal");
        QTest::addColumn<QStringList>("gnome");
        QTest::addColumn<QByteArray>("kdeGlobals");
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<bool>("reduced");
        // The group and the key are joined by a space, as PortalStandIn looks them up.
        const QString appearance = u"org.freedesktop.appearance color-scheme"_s;
        const QString gnome = u"org.gnome.desktop.interface "_s;
        // The portal's values are 1 for dark, 2 for light and 0 for no preference. The "u" suffix
        // matters because the QVariant's type decides the D-Bus type, and the portal sends an
        // unsigned number.
        QTest::newRow("portal prefers dark") << Settings{{appearance, 1u}} << QStringList() << QByteArray()
                                             << ColorScheme::dark << false;
        // The two sources disagree here: the portal's light wins over GNOME's dark.
        QTest::newRow("portal prefers light") << Settings{{appearance, 2u}} << QStringList{u"color-scheme=prefer-dark"_s}
                                              << QByteArray() << ColorScheme::light << false;
        QTest::newRow("no preference, a dark GTK theme")
            << Settings{{appearance, 0u}, {gnome + u"gtk-theme"_s, u"Adwaita-dark"_s}} << QStringList() << QByteArray()
            << ColorScheme::dark << false;
        QTest::newRow("portal without animations")
            << Settings{{appearance, 2u}, {gnome + u"enable-animations"_s, false}} << QStringList() << QByteArray()
            << ColorScheme::light << true;
        QTest::newRow("no portal, GNOME prefers dark")
            << Settings() << QStringList{u"color-scheme=prefer-dark"_s, u"enable-animations=false"_s} << QByteArray()
            << ColorScheme::dark << true;
        // "default" settles nothing, so the theme name decides. It has a capital "Dark" where the
        // row above with Adwaita-dark has a small one, so case must not matter.
        QTest::newRow("no portal, GNOME's old dark theme")
            << Settings() << QStringList{u"color-scheme=default"_s, u"gtk-theme=Yaru-Dark"_s} << QByteArray()
            << ColorScheme::dark << false;
        // The window background 32,35,38 is close to black and counts as dark; a duration factor
        // of 0 means no animations.
        QTest::newRow("no portal, KDE dark and still")
            << Settings() << QStringList()
            << QByteArray("[Colors:Window]\nBackgroundNormal=32,35,38\n\n[KDE]\nAnimationDurationFactor=0\n")
            << ColorScheme::dark << true;
        // With no background colour given, the scheme's name is all there is to go by.
        QTest::newRow("no portal, KDE scheme by name")
            << Settings() << QStringList() << QByteArray("[General]\nColorScheme=BreezeLight\n") << ColorScheme::light
            << false;
        QTest::newRow("nothing known") << Settings() << QStringList() << QByteArray() << ColorScheme::unknown << false;
    }

    void schemeAndMotionFromTheDesktop()
    {
        QFETCH(Settings, portal);
        QFETCH(QStringList, gnome);
        QFETCH(QByteArray, kdeGlobals);
        // An empty table means no portal on the bus at all, not a portal that knows no settings.
        if (!portal.isEmpty())
            startPortal(portal);
        if (!kdeGlobals.isEmpty())
            test::writeFile(kdeGlobalsPath(), kdeGlobals);
        DesktopLook look(sources(gnome));
        QTEST(look.colorScheme(), "scheme");
        QTEST(look.reducesMotion(), "reduced");
    }

    void followsThePortalWhenTheDesktopSwitches()
    {
        startPortal({{u"org.freedesktop.appearance color-scheme"_s, 2u}});
        DesktopLook look(sources({}));
        QCOMPARE(look.colorScheme(), ColorScheme::light);
        // The spy is set up before the first change, so the final count of 2 means one signal for
        // each of the two changes.
        QSignalSpy changed(&look, &DesktopLook::changed);

        changePortal(u"org.freedesktop.appearance"_s, u"color-scheme"_s, 1u);
        QVERIFY(changed.wait());
        QCOMPARE(look.colorScheme(), ColorScheme::dark);

        changePortal(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, false);
        QVERIFY(changed.wait());
        QVERIFY(look.reducesMotion());
        QCOMPARE(changed.size(), 2);
    }

private:
    QDBusConnection bus(const QString &name) const
    {
        // connectToBus returns the existing connection when a name is already in use, so the round
        // number keeps cases apart. In round 0 the names are "portal0" and "kavo0", two separate
        // connections that talk over the bus as two programs would.
        return QDBusConnection::connectToBus(m_bus.address(), name + QString::number(m_round));
    }

    QString kdeGlobalsPath() const { return m_home->path(u".config/kdeglobals"_s); }

    DesktopLook::Sources sources(const QStringList &gnome) const
    {
        // The list is captured by value because the function is handed to DesktopLook and outlives
        // this call.
        const auto gnomeSettings = [gnome](const QString &key) -> std::optional<QString> {
            for (const QString &entry : gnome) {
                // Including the "=" keeps a key from matching a longer one that starts the same
                // way.
                if (entry.startsWith(key + u'='))
                    return entry.mid(key.size() + 1);
            }
            return std::nullopt;
        };
        return {bus(u"kavo"_s), gnomeSettings, kdeGlobalsPath()};
    }

    void startPortal(const Settings &settings)
    {
        m_portalBus = std::make_unique<QDBusConnection>(bus(u"portal"_s));
        QVERIFY(m_portalBus->isConnected());
        // Created without a parent, since Qt refuses to move an object with a parent to another
        // thread. cleanup deletes it.
        m_portal = new PortalStandIn(settings);
        QVERIFY(m_portalBus->registerObject(u"/org/freedesktop/portal/desktop"_s, m_portal,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        // It answers from a thread of its own: Kavo's questions block the test's thread.
        m_portalThread.start();
        m_portal->moveToThread(&m_portalThread);
        // The name is claimed last, so whoever finds the service on the bus also finds an object
        // that can answer.
        QVERIFY(m_portalBus->registerService(portalService));
    }

    void changePortal(const QString &group, const QString &key, const QVariant &value)
    {
        // Queued, so change runs in the portal's thread after this call has returned; the lambda
        // therefore copies its arguments.
        QMetaObject::invokeMethod(m_portal, [=, this] { m_portal->change(group, key, value); }, Qt::QueuedConnection);
    }

    // Declared first and so destroyed last, after the members that use the bus.
    test::PrivateBus m_bus;
    int m_round = 0;
    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<QDBusConnection> m_portalBus;
    PortalStandIn *m_portal = nullptr;
    QThread m_portalThread;
};

QTEST_GUILESS_MAIN(DesktopLookTest)
#include "tst_desktop_look.moc"
