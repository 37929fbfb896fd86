// SPDX-License-Identifier: GPL-3.0-or-later
// The update check: reading the feed, comparing versions, and the updater talking to a
// feed server the test itself runs on 127.0.0.1.
#include "core/Clock.h"
#include "core/Prefs.h"
#include "support/FeedServer.h"
#include "support/TestHome.h"
#include "update/RemoteVersion.h"
#include "update/Updater.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

using namespace kavo;
using kavo::test::FeedServer;
using kavo::test::checkAgainst;
using namespace Qt::StringLiterals;

using OptionalText = std::optional<QString>;
using OptionalRecord = std::optional<RemoteVersion>;

// Lets QCOMPARE print a status or a note that differs.
char *toString(const OptionalText &text)
{
    // QtTest releases the text with delete[], so it must come from qstrdup. The quotes keep an
    // empty text apart from an absent one.
    return qstrdup(text ? qPrintable(u'"' + *text + u'"') : "absent");
}

namespace {

// The two addresses differ so that opening the other processor's download would fail the
// comparison.
const QString downloadHere = u"https://dl.kavo.example/Kavo-99.0.AppImage"_s;
const QString downloadElsewhere = u"https://dl.kavo.example/Kavo-99.0-other-processor"_s;
const OptionalText failureText = u"Could not check for updates. Check your internet connection."_s;

// A feed announcing version 99.0, with `extra` keys added or replaced. The download for the
// processor the tests run on is `here`, the other processor's is a different address.
QByteArray feedBody(const QJsonObject &extra = {}, const QString &here = downloadHere)
{
#if defined(Q_PROCESSOR_ARM_64)
    QJsonObject feed{{u"appleSilicon"_s, here}, {u"intel"_s, downloadElsewhere}};
#else
    QJsonObject feed{{u"appleSilicon"_s, downloadElsewhere}, {u"intel"_s, here}};
#endif
    feed.insert(u"version"_s, u"99.0"_s);
    // Runs after the standard keys are in place, since insert replaces an existing key: passing
    // "version" here overrides 99.0 instead of adding a second one.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        feed.insert(it.key(), it.value());
    return QJsonDocument(feed).toJson(QJsonDocument::Compact);
}

// JSON written with single quotes, which read better inside C++ strings.
QByteArray json(QByteArray text)
{
    // Each single quote is turned, so the text cannot contain an apostrophe of its own.
    return text.replace('\'', '"');
}

// A loopback feed address nobody listens on: the port of a server that has just closed.
QUrl unusedFeed()
{
    // The system picks a free port, and closing the server leaves it unused, so a connection to it
    // is refused at once instead of timing out.
    QTcpServer probe;
    // The empty URL is invalid, which a caller can check for.
    if (!probe.listen(QHostAddress::LocalHost))
        return {};
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(u"http://127.0.0.1:%1/version.json"_s.arg(port));
}

} // namespace

// Updater::shared() is one object for the whole program, so what a test leaves in it would reach
// the next. init() and cleanup() run around each data row, not just each test function, giving
// every row a new home and a reset updater.
class UpdateTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestHome> m_home;

private slots:
    void init() { m_home = std::make_unique<test::TestHome>(); }

    void cleanup()
    {
        // The updater is reset while the test's home still stands; dropping the home then clears
        // the preferences and the clock.
        Updater::shared().resetForTests();
        m_home.reset();
    }

    void isNewerComparesNumberByNumber_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // 10 is above 9 as a number, although "1.10" sorts before "1.9" as text.
        QTest::newRow("numbers, not text") << u"1.10"_s << u"1.9"_s << true;
        QTest::newRow("numbers, not text, older") << u"1.9"_s << u"1.10"_s << false;
        QTest::newRow("trailing zero is equal") << u"1.2.0"_s << u"1.2"_s << false;
        QTest::newRow("missing zero is equal") << u"1.2"_s << u"1.2.0"_s << false;
        // Pieces missing from the shorter version count 0, so the last piece compares 1 with 0.
        QTest::newRow("extra piece") << u"1.2.0.1"_s << u"1.2"_s << true;
        // "0-beta" is not a number and counts 0, which makes this 2.0 against 2.0. A pre-release
        // is therefore not older than its release, merely equal.
        QTest::newRow("suffix counts 0") << u"2.0-beta"_s << u"2.0"_s << false;
        // "v2" as a whole counts 0, and 0 is below 1.
        QTest::newRow("prefix counts 0") << u"v2"_s << u"1"_s << false;
        QTest::newRow("one over zero") << u"1"_s << u"0"_s << true;
        QTest::newRow("patch over nothing") << u"0.0.1"_s << u"0"_s << true;
        QTest::newRow("equal") << u"3.4.5"_s << u"3.4.5"_s << false;
        // Dropping the empty piece gives 1.2, above 1.1. Counting it as 0 would give 1.0.2, which
        // is older.
        QTest::newRow("empty pieces dropped") << u"1..2"_s << u"1.1"_s << true;
        // The number is beyond even an unsigned 64-bit integer, so it counts 0 and equals the
        // current version.
        QTest::newRow("overflow counts 0") << u"99999999999999999999"_s << u"0"_s << false;
        // The -1 is read as a negative number, below 0. Were it treated as unreadable and counted
        // 0, the two would be equal.
        QTest::newRow("negative piece") << u"1.0"_s << u"1.-1"_s << true;
    }

    void isNewerComparesNumberByNumber()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(isNewer(candidate, current), newer);
    }

    void decodeAcceptsOnlyAWellFormedFeed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<OptionalRecord>("expected");
        // The values stand in the order version, notes, notesId, appleSilicon, intel, page; an
        // empty pair of braces is an absent optional.
        const RemoteVersion bare{u"1.2"_s, {}, {}, u"https://a"_s, u"https://i"_s, {}};
        const RemoteVersion full{u"1.2"_s, u"Faster"_s, u"Lebih cepat"_s, u"https://a"_s, u"https://i"_s,
                                 u"https://kavo.example/1.2"_s};
        // No braces here, so that further keys can be appended. That is why each non-empty
        // argument of `object` starts with a comma.
        const QByteArray required = "'version':'1.2','appleSilicon':'https://a','intel':'https://i'";
        const auto object = [&](const QByteArray &more) { return json("{" + required + more + "}"); };

        QTest::newRow("full") << object(",'notes':'Faster','notesId':'Lebih cepat',"
                                       "'page':'https://kavo.example/1.2'")
                              << OptionalRecord(full);
        QTest::newRow("required keys only") << object("") << OptionalRecord(bare);
        // Null is accepted only for optional keys; the "intel null" row shows a required key
        // refusing it.
        QTest::newRow("optional null is absent") << object(",'notes':null,'page':null") << OptionalRecord(bare);
        QTest::newRow("other keys ignored") << object(",'size':12,'channel':[1]") << OptionalRecord(bare);
        QTest::newRow("intel missing") << json("{'version':'1.2','appleSilicon':'https://a'}")
                                       << OptionalRecord();
        QTest::newRow("intel null") << json("{'version':'1.2','appleSilicon':'https://a','intel':null}")
                                    << OptionalRecord();
        // The other two keys hold text, so the unquoted version is the only reason for refusal.
        QTest::newRow("version a number") << json("{'version':1.2,'appleSilicon':'https://a','intel':'x'}")
                                          << OptionalRecord();
        // An optional key may be absent or null, but a wrong type refuses the whole feed, not just
        // that key.
        QTest::newRow("notes a number") << object(",'notes':3") << OptionalRecord();
        // The element inside is a valid feed, so only the outer array can cause the refusal.
        QTest::newRow("an array") << json("[" + object("") + "]") << OptionalRecord();
        QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>") << OptionalRecord();
        QTest::newRow("empty") << QByteArray() << OptionalRecord();
    }

    void decodeAcceptsOnlyAWellFormedFeed()
    {
        // QFETCH finds the column by this name, so the two must match. Within this method it hides
        // the json() helper.
        QFETCH(QByteArray, json);
        QFETCH(OptionalRecord, expected);
        QCOMPARE(RemoteVersion::decode(json), expected);
    }

    void notesFollowTheLanguage_data()
    {
        QTest::addColumn<QJsonObject>("notes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<OptionalText>("expected");
        const QJsonObject both{{u"notes"_s, u"Faster"_s}, {u"notesId"_s, u"Lebih cepat"_s}};
        const QJsonObject onlyId{{u"notesId"_s, u"Lebih cepat"_s}};
        const QJsonObject onlyEnglish{{u"notes"_s, u"Faster"_s}};
        QTest::newRow("none") << QJsonObject() << u"id"_s << OptionalText();
        QTest::newRow("only Indonesian, id") << onlyId << u"id"_s << OptionalText(u"Lebih cepat"_s);
        // The fallback goes one way: Indonesian readers get English notes when there are no
        // others, but English readers are not shown Indonesian ones.
        QTest::newRow("only Indonesian, en") << onlyId << u"en"_s << OptionalText();
        QTest::newRow("only English, id") << onlyEnglish << u"id"_s << OptionalText(u"Faster"_s);
        QTest::newRow("both, id") << both << u"id"_s << OptionalText(u"Lebih cepat"_s);
        QTest::newRow("both, en") << both << u"en"_s << OptionalText(u"Faster"_s);
        // An empty text counts as no notes at all, so the result is absent rather than "".
        QTest::newRow("empty text") << QJsonObject{{u"notes"_s, u""_s}} << u"en"_s << OptionalText();
    }

    void notesFollowTheLanguage()
    {
        QFETCH(QJsonObject, notes);
        QFETCH(QString, language);
        QFETCH(OptionalText, expected);
        // Shows that nothing is left over from the row before, so the notes compared below come
        // from this check.
        QCOMPARE(Updater::shared().notes(), OptionalText());
        FeedServer server(feedBody(notes));
        QVERIFY(server.start());
        QVERIFY(checkAgainst(server.url(), true));
        // The language is set after the check has ended, so notes() has to choose when it is
        // asked; a change of language needs no new check.
        Prefs::set(Prefs::language, language);
        QCOMPARE(Updater::shared().notes(), expected);
    }

    void checkReportsWhatTheFeedSays_data()
    {
        QTest::addColumn<QByteArray>("status"); // empty: nobody listens
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<OptionalText>("expected");
        QTest::addColumn<bool>("found");
        const QByteArray ok = "200 OK";
        const OptionalText newer = u"Kavo 99.0 is available."_s;
        const OptionalText upToDate = u"Kavo is up to date."_s;
        // The data holds a marker instead of the version, and the test puts the running version in
        // its place before serving the body.
        const QByteArray same = feedBody({{u"version"_s, u"{app}"_s}});
        const QByteArray junk = "<html>captive portal</html>";
        QTest::newRow("newer") << ok << feedBody() << false << newer << true;
        QTest::newRow("newer, silent") << ok << feedBody() << true << newer << true;
        QTest::newRow("same version") << ok << same << false << upToDate << true;
        // The body decides, not the HTTP status: a valid feed sent with an error status is still
        // used.
        QTest::newRow("500, feed body") << QByteArray("500 Internal Server Error") << feedBody() << false
                                        << newer << true;
        QTest::newRow("404, feed body") << QByteArray("404 Not Found") << feedBody() << false << newer << true;
        QTest::newRow("bad body") << ok << junk << false << failureText << false;
        // Valid JSON (trailing blanks are allowed), so only the size can refuse it.
        const QByteArray padded = feedBody() + QByteArray(100 * 1024, ' ');
        QTest::newRow("100 KiB feed") << ok << padded << false << failureText << false;
        // A silent check that fails leaves the status absent, while the same failure in a check
        // that is not silent sets the failure text.
        QTest::newRow("bad body, silent") << ok << junk << true << OptionalText() << false;
        QTest::newRow("nobody listening") << QByteArray() << QByteArray() << false << failureText << false;
        QTest::newRow("nobody listening, silent") << QByteArray() << QByteArray() << true << OptionalText()
                                                  << false;
    }

    void checkReportsWhatTheFeedSays()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(OptionalText, expected);
        QFETCH(bool, found);
        const bool listening = !status.isEmpty();
        // `body` is changed in place, so the decode further down compares against the text
        // actually served. Bodies without the marker stay as they are.
        FeedServer server(body.replace("{app}", appVersion().toUtf8()), status);
        if (listening)
            QVERIFY(server.start());
        // A server that was not started has no port to name, hence the separate address for rows
        // where nobody listens.
        const QUrl feed = listening ? server.url() : unusedFeed();
        QVERIFY(feed.isValid());

        Updater &updater = Updater::shared();
        // A spy records only what is emitted after it was made, so both exist before the check
        // starts.
        QSignalSpy checking(&updater, &Updater::checkingChanged);
        QSignalSpy latest(&updater, &Updater::latestChanged);
        QVERIFY(checkAgainst(feed, silent));
        QCOMPARE(checking.count(), 2); // true, then false

        QCOMPARE(updater.status(), expected);
        // A feed with the same version also counts as found: it is stored and announced once,
        // though available() stays false for it.
        QCOMPARE(latest.count(), found ? 1 : 0);
        QCOMPARE(updater.latest(), found ? RemoteVersion::decode(body) : OptionalRecord());
        QCOMPARE(updater.available(), expected == u"Kavo 99.0 is available."_s);
        // Only a check that read a feed is stamped. After a failure the date stays unset, which
        // autoCheck treats as never checked.
        QCOMPARE(Prefs::date(Prefs::lastUpdateCheck).has_value(), found);
        if (!listening)
            return;
        QCOMPARE(server.requests().size(), 1);
        const QByteArray request = server.requests().first();
        QVERIFY2(request.startsWith("GET /version.json HTTP/1.1\r\n"), request.constData());
        // The kept request head ends before the blank line, without its last line break. The
        // pattern ends in one, so it matches only while another header follows User-Agent.
        const QByteArray agent = "\r\nUser-Agent: Kavo/" + appVersion().toUtf8() + "\r\n";
        QVERIFY2(request.contains(agent), request.constData());
    }

    void silentFailureKeepsThePreviousResult()
    {
        FeedServer server(feedBody());
        QVERIFY(server.start());
        QVERIFY(checkAgainst(server.url(), false));
        Updater &updater = Updater::shared();
        const OptionalRecord record = updater.latest();
        const std::optional<QDateTime> stamp = Prefs::date(Prefs::lastUpdateCheck);
        // Both must be present, or the comparisons at the end could pass by matching absent with
        // absent.
        QVERIFY(record && stamp);

        QSignalSpy status(&updater, &Updater::statusChanged);
        // checkAgainst reports only that the check ended, so it returns true for a failed check
        // too.
        QVERIFY(checkAgainst(unusedFeed(), true));
        // No signal at all means that the status was not even cleared for a moment during the
        // check.
        QCOMPARE(status.count(), 0);
        QCOMPARE(updater.status(), OptionalText(u"Kavo 99.0 is available."_s));
        QCOMPARE(updater.latest(), record);
        QCOMPARE(Prefs::date(Prefs::lastUpdateCheck), stamp);
    }

    void checkWhileCheckingIsIgnored()
    {
        FeedServer server(feedBody());
        QVERIFY(server.start());
        // This first check leaves a status behind, so that a later check clearing it would be
        // noticed.
        QVERIFY(checkAgainst(server.url(), false));
        Updater &updater = Updater::shared();
        server.hold();

        QSignalSpy checking(&updater, &Updater::checkingChanged);
        QSignalSpy status(&updater, &Updater::statusChanged);
        updater.check(true);
        // Two counts the first check's request as well. Waiting for it proves that the held check
        // has reached the server before the others are tried.
        QTRY_COMPARE(server.requests().size(), 2);
        updater.check(false); // would clear the status if it ran
        updater.check(true);
        QVERIFY(updater.checking());
        // Only the start of the held check has been announced; the two ignored calls announced
        // nothing.
        QCOMPARE(checking.count(), 1);
        QCOMPARE(status.count(), 0);

        server.release();
        // The updater receives the answer through the event loop, which runs again only in this
        // wait, so the signal cannot be missed.
        QVERIFY(checking.wait());
        QVERIFY(!updater.checking());
        QCOMPARE(checking.count(), 2);
        // Still two requests: the ignored calls were not carried out once the held check had
        // ended.
        QCOMPARE(server.requests().size(), 2);
    }

    void autoCheckRunsOncePerDay_data()
    {
        // An invalid QVariant means that the preference is left unset, which is different from
        // storing a value.
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("lastCheck");
        QTest::addColumn<bool>("requests");
        const QDateTime now = QDateTime::currentDateTime();
        // With neither preference set the check runs, so automatic checking is on by default.
        QTest::newRow("never checked") << QVariant() << QVariant() << true;
        QTest::newRow("turned on, never checked") << QVariant(true) << QVariant() << true;
        QTest::newRow("turned off") << QVariant(false) << QVariant() << false;
        QTest::newRow("an hour ago") << QVariant() << QVariant(now.addSecs(-3600)) << false;
        // 25 hours are 90000 seconds, past the 86400 of a day.
        QTest::newRow("25 hours ago") << QVariant() << QVariant(now.addSecs(-25 * 3600)) << true;
        // A date ahead of the clock counts as recent and holds the check back.
        QTest::newRow("in the future") << QVariant() << QVariant(now.addSecs(3600)) << false;
        // Text that cannot be read as a date behaves like no date, so a damaged preference does
        // not stop the checks.
        QTest::newRow("not a date") << QVariant() << QVariant(u"yesterday"_s) << true;
    }

    void autoCheckRunsOncePerDay()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, lastCheck);
        QFETCH(bool, requests);
        FeedServer server(feedBody());
        QVERIFY(server.start());
        // Set directly instead of through checkAgainst, which would call check() and bypass the
        // decision tested here.
        Prefs::set(Prefs::updateFeed, server.url().toString());
        if (enabled.isValid())
            Prefs::set(Prefs::autoUpdateCheck, enabled);
        if (lastCheck.isValid())
            Prefs::set(Prefs::lastUpdateCheck, lastCheck);

        Updater &updater = Updater::shared();
        QSignalSpy checking(&updater, &Updater::checkingChanged);
        updater.autoCheck();
        // Deciding is immediate: a check that did not start now sends nothing later.
        QCOMPARE(updater.checking(), requests);
        if (!requests)
            return;
        QVERIFY(checking.wait());
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(updater.latest());
    }

    // A Kavo that stays running checks again once the day has passed, not before.
    void autoCheckComesBackADayLater()
    {
        FeedServer server(feedBody());
        QVERIFY(server.start());
        Prefs::set(Prefs::updateFeed, server.url().toString());
        // The stamp is taken from Clock, the same source that is advanced below, so the distance
        // between them is exactly what the test adds.
        Prefs::set(Prefs::lastUpdateCheck, Clock::now());
        Updater &updater = Updater::shared();
        Clock::advance(std::chrono::hours(23));
        updater.autoCheck();
        QVERIFY(!updater.checking());
        // Together with the 23 hours this makes 86401 seconds, one past a full day.
        Clock::advance(std::chrono::hours(1) + std::chrono::seconds(1));
        QSignalSpy checking(&updater, &Updater::checkingChanged);
        updater.autoCheck();
        QVERIFY(updater.checking());
        QVERIFY(checking.wait());
        QCOMPARE(server.requests().size(), 1);
        // A stamp in real time would be about a day away from Clock::now(), far outside the 60
        // seconds allowed for the run itself.
        QVERIFY(qAbs(Prefs::date(Prefs::lastUpdateCheck)->secsTo(Clock::now())) < 60); // stamped in moved time
    }

    void downloadOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << true << downloadHere << true;
        QTest::newRow("local file") << true << u"file:///etc/passwd"_s << false;
        QTest::newRow("plain http") << true << u"http://dl.kavo.example/Kavo.AppImage"_s << false;
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("https without host") << true << u"https:///etc/passwd"_s << false;
        QTest::newRow("empty") << true << QString() << false;
        // The address is a good one, but no check has run, so the updater has no download to open.
        QTest::newRow("no feed yet") << false << downloadHere << false;
    }

    void downloadOpensOnlyWebAddresses()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, address);
        QFETCH(bool, opens);
        // The address becomes the download for the processor running the test, the one download()
        // should pick.
        FeedServer server(feedBody({}, address));
        QVERIFY(server.start());
        if (loaded)
            QVERIFY(checkAgainst(server.url(), true));
        Updater::shared().download();
        // Each row has a platform of its own, so the list holds only what this call opened.
        QCOMPARE(m_home->platform().openedUrls(), opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>());
    }

    void feedFallsBackToTheBuiltInAddress_data()
    {
        QTest::addColumn<QVariant>("preference");
        QTest::addColumn<QUrl>("expected");
        const QUrl builtIn(QStringLiteral(KAVO_FEED_URL));
        const QString mirror = u"https://mirror.kavo.example/version.json"_s;
        QTest::newRow("unset") << QVariant() << builtIn;
        QTest::newRow("empty") << QVariant(u""_s) << builtIn;
        // Without a scheme the text still parses, but as a relative address that names no server.
        QTest::newRow("no scheme") << QVariant(u"mirror.kavo.example/version.json"_s) << builtIn;
        // The bracket of the IPv6 host is never closed, so this does not parse as a URL.
        QTest::newRow("broken") << QVariant(u"http://[::1/version.json"_s) << builtIn;
        QTest::newRow("mirror") << QVariant(mirror) << QUrl(mirror);
        QTest::newRow("plain http") << QVariant(u"http://mirror.kavo.example/version.json"_s) << builtIn;
        QTest::newRow("ftp") << QVariant(u"ftp://mirror.kavo.example/version.json"_s) << builtIn;
        // The exception for plain http covers this machine only, not other addresses on a local
        // network.
        QTest::newRow("http to a private address") << QVariant(u"http://192.168.1.2/version.json"_s) << builtIn;
        const QString loopback4 = u"http://127.0.0.1:8080/version.json"_s;
        const QString loopback6 = u"http://[::1]:8080/version.json"_s;
        // This exception is what lets the tests use FeedServer, which speaks plain http on
        // 127.0.0.1.
        QTest::newRow("http to loopback") << QVariant(loopback4) << QUrl(loopback4);
        QTest::newRow("http to loopback v6") << QVariant(loopback6) << QUrl(loopback6);
    }

    void feedFallsBackToTheBuiltInAddress()
    {
        QFETCH(QVariant, preference);
        QFETCH(QUrl, expected);
        if (preference.isValid())
            Prefs::set(Prefs::updateFeed, preference);
        else
            Prefs::remove(Prefs::updateFeed); // the test home names a feed of its own
        QCOMPARE(Updater::feed(), expected);
        // Checked separately because the comparison above would also pass if the built-in address
        // and the result were equally broken.
        QVERIFY(Updater::feed().isValid());
    }
};

// Runs the tests under a QCoreApplication: the sockets and waits get their event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(UpdateTest)
#include "tst_update.moc"
