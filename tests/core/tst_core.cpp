// SPDX-License-Identifier: GPL-3.0-or-later
// The shared vocabulary: records, the language chooser and the byte formatter.
#include "core/AdvItem.h"
#include "core/CacheTarget.h"
#include "core/Escaped.h"
#include "core/FileItem.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Prefs.h"
#include "core/Risk.h"
#include "core/SpaceItem.h"
#include "core/SystemWords.h"
#include "core/Text.h"
#include "support/TestHome.h"

#include <QLocale>
#include <QSet>
#include <QTest>

using namespace kavo;
using namespace Qt::StringLiterals;

// Checks the small value-level pieces that other code builds on: the choice between Indonesian and
// English text, byte counts as text, lossless path decoding, escaping of control characters, item
// identity and record defaults. Where a slot has a partner ending in _data, the partner fills a
// table and Qt Test runs the slot once per row. The stored language and the default QLocale
// outlast a single call, so init and cleanup bracket each run to keep one case from deciding the
// next.
class CoreTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each table row as well as before each plain test. Tests that
    // expect English first, such as linuxWordsInBothLanguages, rely on no language being left over
    // from an earlier run.
    void init() { m_home = std::make_unique<test::TestHome>(); }
    void cleanup()
    {
        m_home.reset();
        // The default locale belongs to the process, not to the TestHome, so it has to be put back
        // separately. The fmt table expects a decimal point, which a leftover German or Indonesian
        // locale would turn into a comma.
        QLocale::setDefault(QLocale::c());
    }

    void trFollowsTheLanguagePreference_data()
    {
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QVariant() << u"Delete"_s;
        QTest::newRow("id") << QVariant(u"id"_s) << u"Hapus"_s;
        QTest::newRow("en") << QVariant(u"en"_s) << u"Delete"_s;
        // Only the exact lower-case "id" selects Indonesian. Another case, a region suffix or an
        // empty string falls back to English.
        QTest::newRow("upper case ID") << QVariant(u"ID"_s) << u"Delete"_s;
        QTest::newRow("region id-ID") << QVariant(u"id-ID"_s) << u"Delete"_s;
        QTest::newRow("empty") << QVariant(u""_s) << u"Delete"_s;
    }

    void trFollowsTheLanguagePreference()
    {
        QFETCH(QVariant, language);
        QFETCH(QString, expected);
        // An invalid QVariant stands for a preference that was never stored, which is a different
        // case from the stored empty string in the last row.
        if (language.isValid())
            Prefs::set(Prefs::language, language);
        // The kavo:: prefix is needed: inside a QObject subclass a plain tr would find QObject::tr
        // first.
        QCOMPARE(kavo::tr(u"Hapus"_s, u"Delete"_s), expected);
    }

    void languageSwitchShowsOnTheNextRead()
    {
        // The first read happens before any language is stored. The later ones show that label
        // looks up the preference on each call and keeps no text from an earlier one.
        QCOMPARE(label(Risk::review), u"Review"_s);
        Prefs::set(Prefs::language, u"id"_s);
        QCOMPARE(label(Risk::review), u"Periksa dulu"_s);
        QCOMPARE(label(Risk::safe), u"Aman"_s);
        QCOMPARE(label(Risk::inApp), u"Lewat aplikasinya"_s);
        Prefs::set(Prefs::language, u"en"_s);
        QCOMPARE(label(Risk::inApp), u"In the app"_s);
    }

    void riskColorsAreRoles()
    {
        QCOMPARE(color(Risk::safe), ColorRole::accent);
        QCOMPARE(color(Risk::review), ColorRole::systemOrange);
        QCOMPARE(color(Risk::inApp), ColorRole::secondaryText);
    }

    void fmtWritesDecimalUnits_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        // Zero and negative counts share one text, in MB and not in bytes; the byte wording starts
        // at 1.
        QTest::newRow("zero") << 0LL << u"0 MB"_s;
        QTest::newRow("negative") << -5LL << u"0 MB"_s;
        QTest::newRow("one byte") << 1LL << u"1 byte"_s;
        QTest::newRow("999 bytes") << 999LL << u"999 bytes"_s;
        QTest::newRow("1000 is 1 KB") << 1'000LL << u"1 KB"_s;
        QTest::newRow("KB rounds half up") << 1'500LL << u"2 KB"_s;
        QTest::newRow("KB has no fraction") << 1'499LL << u"1 KB"_s;
        // The unit is settled after rounding. 999,999 bytes are 999.999 KB, which rounds to 1000
        // KB and is therefore written as 1 MB, while 999,499 in the next row rounds down and stays
        // at 999 KB.
        QTest::newRow("just below 1 MB rounds into MB") << 999'999LL << u"1 MB"_s;
        QTest::newRow("999 KB") << 999'499LL << u"999 KB"_s;
        QTest::newRow("1 MB") << 1'000'000LL << u"1 MB"_s;
        QTest::newRow("1.5 MB") << 1'500'000LL << u"1.5 MB"_s;
        QTest::newRow("MB has one digit") << 1'560'000LL << u"1.6 MB"_s;
        QTest::newRow("999.9 MB") << 999'900'000LL << u"999.9 MB"_s;
        // The same carry one unit up: 999.96 MB rounds to 1000.0 at one digit and becomes 1 GB,
        // whereas 999.9 MB above needs no rounding and stays.
        QTest::newRow("into GB on rounding") << 999'960'000LL << u"1 GB"_s;
        QTest::newRow("10 GB") << 10'000'000'000LL << u"10 GB"_s;
        QTest::newRow("1.5 GB") << 1'500'000'000LL << u"1.5 GB"_s;
        QTest::newRow("GB has two digits") << 1'234'567'890LL << u"1.23 GB"_s;
        // Only zeros at the end of the fraction are dropped: 1.50 is written 1.5, but the zero in
        // 1.05 carries value.
        QTest::newRow("a zero inside the fraction stays") << 1'050'000'000LL << u"1.05 GB"_s;
        QTest::newRow("TB") << 2'500'000'000'000LL << u"2.5 TB"_s;
        // The top of the qint64 range, 9,223,372,036,854,775,807, is about 9.22 times 10^18, so
        // the units have to reach EB and the arithmetic must not overflow on the way.
        QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << u"9.22 EB"_s;
    }

    void fmtWritesDecimalUnits()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(fmt(bytes), expected);
    }

    void fmtUsesTheLocaleDecimalSeparator()
    {
        // The separator comes from the default QLocale, read at each call, so changing it between
        // two calls is enough.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(fmt(1'500'000'000), u"1,5 GB"_s);
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        QCOMPARE(fmt(1'500'000), u"1,5 MB"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(fmt(1'500'000), u"1.5 MB"_s);
    }

    void fmtIgnoresTheInterfaceLanguage()
    {
        Prefs::set(Prefs::language, u"id"_s);
        // Neither number has a fraction, so this checks digits and unit names only; the separator
        // is the business of the test above.
        QCOMPARE(fmt(0), u"0 MB"_s);
        QCOMPARE(fmt(10'000'000'000), u"10 GB"_s);
    }

    // A path is any string of bytes: decoding keeps every byte, and only the displayed form
    // shows U+FFFD for what is not UTF-8.
    void pathsKeepTheirExactBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("ascii") << QByteArray("/home/ana/notes.txt") << u"/home/ana/notes.txt"_s << false;
        QTest::newRow("utf-8, four-byte too") << QByteArray("/h/caf\xc3\xa9 \xf0\x9f\x93\x81") << u"/h/café 📁"_s << false;
        // In UTF-8 the byte E9 opens a three-byte sequence, and nothing follows it here, so it
        // shows as a single U+FFFD.
        QTest::newRow("latin-1") << QByteArray("/h/caf\xe9") << u"/h/caf\ufffd"_s << true;
        QTest::newRow("cut sequence at the end") << QByteArray("/h/a\xc3") << u"/h/a\ufffd"_s << true;
        // C0 AF is a two-byte spelling of "/". Decoding it as a slash would add a path separator
        // that the name does not have, so each of the two bytes counts as invalid.
        QTest::newRow("overlong slash") << QByteArray("/h/\xc0\xaf") << u"/h/\ufffd\ufffd"_s << true;
        QTest::newRow("encoded surrogate") << QByteArray("/h/\xed\xb2\x80") << u"/h/\ufffd\ufffd\ufffd"_s << true;
        QTest::newRow("past U+10FFFF") << QByteArray("/h/\xf4\x90\x80\x80") << u"/h/\ufffd\ufffd\ufffd\ufffd"_s << true;
        // U+10080 is D800 DC80 in UTF-16, and DC80 is also the lone surrogate that the bytes ED B2
        // 80 above spell. A check that looked at single units instead of pairs would call this
        // valid path invalid.
        QTest::newRow("pair whose low half looks like an escape") << QByteArray("/h/\xf0\x90\x82\x80") << u"/h/\U00010080"_s << false;
    }

    void pathsKeepTheirExactBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(bool, invalid);
        const QString path = pathFromNative(bytes);
        // The round trip must hold for the invalid rows too. The displayed form cannot replace it,
        // because U+FFFD no longer tells which byte stood there.
        QCOMPARE(nativePath(path), bytes);
        QCOMPARE(displayPath(path), shown);
        QCOMPARE(hasInvalidBytes(path), invalid);
    }

    void spaceItemsAreTheSameItemByPath()
    {
        const SpaceItem small{u"/home/a/Old"_s, 100, u"Old"_s, u"~"_s};
        const SpaceItem large{u"/home/a/Old"_s, 900, u"Old"_s, u"~"_s};
        QCOMPARE(small.id(), large.id());
        // A selection kept as a set of ids still holds the folder after its size has been measured
        // again, here 900 instead of 100.
        QSet<QString> chosen{small.id()};
        QVERIFY(chosen.contains(large.id()));
    }

    // A new listing that finds the same file finds the same item: nothing to announce.
    void fileItemsAreTheSameItemByPath()
    {
        // One timestamp is shared by all the items, so the date cannot be what makes two of them
        // differ.
        const QDateTime now = QDateTime::currentDateTime();
        const FileItem first(u"/home/a/Downloads/x.dmg"_s, 10, now);
        const FileItem again(u"/home/a/Downloads/x.dmg"_s, 10, now);
        const FileItem other(u"/home/a/Downloads/y.dmg"_s, 10, now);
        QVERIFY(!first.id.isNull());
        QCOMPARE(first, again);
        QVERIFY(first.id != other.id);
        QVERIFY(!(FileItem(u"/home/a/Downloads/x.dmg"_s, 11, now) == first)); // grown: a change
    }

    void controlsAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text stays") << u"Résumé 2026.pdf"_s << u"Résumé 2026.pdf"_s;
        // The literal is split before "b" because a hex escape takes every hex digit that follows:
        // \x07b would be one character.
        QTest::newRow("title change (OSC 0)") << u"a\x1b]0;pwned\x07" u"b"_s << u"a\\x1b]0;pwned\\x07b"_s;
        QTest::newRow("screen clear (CSI)") << u"\x1b[2J"_s << u"\\x1b[2J"_s;
        QTest::newRow("line feed, return, tab") << u"a\nb\rc\td"_s << u"a\\nb\\rc\\td"_s;
        QTest::newRow("DEL") << u"a\x7f"_s << u"a\\x7f"_s;
        // U+009B does in one character what ESC [ does in two, so escaping ESC alone would not be
        // enough.
        QTest::newRow("C1 CSI") << u"a\u009b2J"_s << u"a\\x9b2J"_s;
        QTest::newRow("right-to-left override") << u"invoice\u202efdp.exe"_s << u"invoice\\u202efdp.exe"_s;
        QTest::newRow("isolates") << u"\u2066a\u2069"_s << u"\\u2066a\\u2069"_s;
        QTest::newRow("embeddings") << u"\u202ax\u202c"_s << u"\\u202ax\\u202c"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << u"a\\u2028b"_s;
        // Backslashes are doubled so that a name really containing a backslash and an "n" differs
        // from an escaped line feed.
        QTest::newRow("backslash") << u"a\\b"_s << u"a\\\\b"_s;
        // The undecodable byte is shown by its value, where displayPath would give U+FFFD.
        QTest::newRow("byte that is not UTF-8") << pathFromNative("caf\xe9") << u"caf\\xe9"_s;
        QTest::newRow("emoji stays") << u"\U0001F4C1 files"_s << u"\U0001F4C1 files"_s;
    }

    void controlsAreEscaped()
    {
        QFETCH(QString, text);
        QTEST(escapedControls(text), "shown");
    }

    // Linux names the computer, the file manager and the tray, in both languages.
    void linuxWordsInBothLanguages_data()
    {
        QTest::addColumn<SystemWord>("word");
        QTest::addColumn<QString>("indonesian");
        QTest::addColumn<QString>("english");
        QTest::newRow("scan") << SystemWord::scanComputer << u"Pindai komputer"_s << u"Scan computer"_s;
        // The {uptime} and %1 markers are part of the text and have to appear in both languages
        // for the value to be filled in.
        QTest::newRow("uptime") << SystemWord::computerOnFor << u"Komputer menyala {uptime}"_s
                                << u"Computer on for {uptime}"_s;
        QTest::newRow("uptime and swap") << SystemWord::computerOnForSwap
                                         << u"Komputer menyala %1; %2 memori sedang di-swap, restart mengosongkannya."_s
                                         << u"Computer on for %1; %2 of memory is swapped out, which a restart clears."_s;
        QTest::newRow("reveal") << SystemWord::showInFileManager << u"Tampilkan di pengelola file"_s
                                << u"Show in file manager"_s;
        QTest::newRow("tray") << SystemWord::showInTray << u"Tampilkan di baki sistem"_s << u"Show in tray"_s;
        QTest::newRow("Trash") << SystemWord::trashEmptiedBy << u"Dikosongkan oleh Kavo"_s << u"Emptied by Kavo"_s;
        QTest::newRow("login") << SystemWord::openAtLogin << u"Buka saat login"_s << u"Open at login"_s;
        QTest::newRow("quiet start")
            << SystemWord::quietAtLogin
            << u"Kalau keduanya aktif, Kavo berjalan diam-diam di baki sistem setiap kali kamu login."_s
            << u"With both on, Kavo runs quietly in the tray every time you log in."_s;
        QTest::newRow("access step") << SystemWord::accessStep
                                     << u"2. Beri Kavo akses ke folder home di izin aplikasinya."_s
                                     << u"2. Give Kavo access to your home folder in its app permissions."_s;
    }

    void linuxWordsInBothLanguages()
    {
        QFETCH(SystemWord, word);
        // English has to be checked before the preference is set, since it is the result when no
        // language is stored.
        QTEST(systemWord(word), "english");
        Prefs::set(Prefs::language, u"id"_s);
        QTEST(systemWord(word), "indonesian");
    }

    // No Linux word names the Mac, the Finder, the menu bar or Full Disk Access; macOS keeps them.
    void onlyMacWordsNameTheMac()
    {
        // The loop runs from 0 to accessStep, so a new word is covered here only if it stands
        // before accessStep in the enum.
        for (int i = 0; i <= int(SystemWord::accessStep); ++i) {
            const auto word = SystemWord(i);
            for (const QString &text : {linuxWords(word).indonesian, linuxWords(word).english}) {
                // The index is printed because an empty text could not identify itself in the
                // failure message.
                QVERIFY2(!text.isEmpty(), qPrintable(QString::number(i)));
                for (const QString &mac : {u"Mac"_s, u"Finder"_s, u"menu bar"_s, u"Full Disk Access"_s})
                    QVERIFY2(!text.contains(mac), qPrintable(text));
            }
        }
        // The Mac table is read directly, not through systemWord, so its wording can be checked on
        // Linux as well.
        QCOMPARE(macWords(SystemWord::scanComputer).english, u"Scan Mac"_s);
        QCOMPARE(macWords(SystemWord::trashEmptiedBy).indonesian, u"Kosongkan lewat Finder"_s);
        QCOMPARE(macWords(SystemWord::quietAtLogin).english,
                 u"With both on, Kavo runs quietly in the menu bar every time your Mac starts."_s);
    }

    void recordDefaults()
    {
        const CacheTarget target{u"npm"_s, u"npm"_s, u"note"_s, u"shippingbox"_s, {u"~/.npm/_cacache"_s}};
        QVERIFY(target.blockers.isEmpty());
        QVERIFY(!target.codexReleases);
        QVERIFY(!target.app.has_value());

        int pressed = 0;
        // enabled and prominent are left out on purpose: the checks below are about the values
        // they take by default.
        const AdvItem item{.id = u"playwright"_s,
                           .symbol = u"theatermasks"_s,
                           .initials = u"PW"_s,
                           .title = u"Playwright"_s,
                           .size = std::nullopt,
                           .note = u"note"_s,
                           .shortNote = u"short"_s,
                           .button = u"Remove"_s,
                           .action = [&pressed] { ++pressed; }};
        QVERIFY(item.enabled);
        QVERIFY(!item.prominent);
        item.action();
        // A count of exactly 1 also shows that building the item did not run the action.
        QCOMPARE(pressed, 1);
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(CoreTest)
#include "tst_core.moc"
