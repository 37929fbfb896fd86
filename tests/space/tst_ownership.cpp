// SPDX-License-Identifier: GPL-3.0-or-later
// Who owns a folder: the normalising of names, the judgement of a folder name against an
// index of installed and running applications, and the index itself, read from application
// folders this test lays out in its own temporary root.
#include "engine/Bundle.h"
#include "space/Ownership.h"
#include "support/TestHome.h"

#include <QTest>
#include <optional>
#include <plist/plist.h>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

using Strings = QHash<QString, QString>;

// An XML information dictionary holding `body` between <dict> and </dict>.
QByteArray xmlPlist(const QByteArray &body)
{
    // The body goes in as it stands, with nothing escaped, so callers pass well-formed elements.
    // An empty body is allowed and gives an empty dictionary, which the "empty dictionary" row
    // relies on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           + body + "</dict>\n</plist>\n";
}

// An XML dictionary of string values.
QByteArray xmlStrings(const Strings &strings)
{
    // Keys and values are not escaped either, so a test string holding < or & would break the XML.
    // QHash has no fixed order, so the order of the keys may differ between runs and no expected
    // result may depend on it.
    QByteArray body;
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        body += "<key>" + it.key().toUtf8() + "</key><string>" + it.value().toUtf8() + "</string>\n";
    return xmlPlist(body);
}

// A binary dictionary of string values plus one integer, built the way the system writes them.
QByteArray binaryPlist(const Strings &strings, const char *integerKey)
{
    // The dictionary takes over each node set into it, so the single plist_free below releases the
    // strings and the integer too.
    plist_t dict = plist_new_dict();
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        plist_dict_set_item(dict, it.key().toUtf8().constData(), plist_new_string(it.value().toUtf8().constData()));
    // The one value that is not a string. The caller picks its key: a key the strings lack shows
    // that other kinds are left out, while CFBundleName stands for a name of the wrong kind.
    plist_dict_set_item(dict, integerKey, plist_new_uint(42));
    char *bytes = nullptr;
    uint32_t length = 0;
    // libplist allocates the output buffer, which has to go back through plist_to_bin_free. The
    // bytes are copied with their length first, because a binary list contains zero bytes and
    // can't be read as a C string.
    plist_to_bin(dict, &bytes, &length);
    const QByteArray result(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    plist_free(dict);
    return result;
}

// Lays out a bundle that consists of its Info.plist alone. The bytes are written unchecked, so
// garbage, truncated and empty lists can be laid out the same way as good ones.
void writeBundle(const QString &bundlePath, const QByteArray &infoPlist)
{
    test::writeFile(bundlePath + u"/Contents/Info.plist"_s, infoPlist);
}

// Lays out a bundle that has a Contents folder but no Info.plist, so the folder's own name is all
// that can be learned from it.
void writeEmptyBundle(const QString &bundlePath)
{
    test::writeFile(bundlePath + u"/Contents/MacOS/tool"_s, "#!/bin/sh\n");
}

} // namespace

// Each group of cases pairs a _data slot, which fills a table, with a slot of the same name that
// runs once per row. The tables for names and ownership need no files; readBundleInfo and
// installedOwners write bundles below the temporary root and read them back through the engine.
class OwnershipTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row, not just every slot. Each
    // readBundleInfo row therefore starts without the Mail.app of the row before; otherwise
    // "missing" would find the Info.plist left by "empty file".
    void init() { m_home.emplace(); }
    void cleanup() { m_home.reset(); }

    void norm_data();
    void norm();
    void owned_data();
    void owned();
    void friendly_data();
    void friendly();
    void sharedFolders();
    void dotOwners_data();
    void dotOwners();
    void readBundleInfo_data();
    void readBundleInfo();
    void installedOwners();

private:
    // The folder that takes the place of / for the applications laid out here. It may be used only
    // between init and cleanup, while m_home holds a value.
    QString root() { return m_home->platform().root(); }

    // An optional, so that the home can be destroyed and built anew for each row while the test
    // object itself lives on.
    std::optional<test::TestHome> m_home;
};

// The rows pin down that the result is lowercase and keeps letters and digits of any script,
// dropping the rest.
void OwnershipTest::norm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("spaces dropped") << u"Visual Studio Code"_s << u"visualstudiocode"_s;
    QTest::newRow("punctuation dropped, digits kept") << u"LM-Studio 2"_s << u"lmstudio2"_s;
    QTest::newRow("accented letter kept") << u"Café"_s << u"café"_s;
    // The accent is a separate character here and is dropped as a mark, while the composed é in
    // the row above is a letter and stays. The two spellings of one word thus normalise
    // differently: "cafe" and "café".
    QTest::newRow("combining mark dropped") << u"Cafe\u0301"_s << u"cafe"_s;
    QTest::newRow("cyrillic") << u"Почта Клиент"_s << u"почтаклиент"_s;
    QTest::newRow("cjk") << u"微信 (WeChat)"_s << u"微信wechat"_s;
    // Each of these letters takes two UTF-16 units, so they survive only if characters are
    // classified by code point; a lone surrogate is not a letter.
    QTest::newRow("beyond the basic plane") << u"𠀀-𠀁"_s << u"𠀀𠀁"_s;
    // The digit is kept in its own script, not turned into 3.
    QTest::newRow("arabic-indic digits") << u"Tool ٣"_s << u"tool٣"_s;
    QTest::newRow("emoji and symbols dropped") << u"Rocket 🚀 ™ App!"_s << u"rocketapp"_s;
    // Full lowercasing turns İ into i followed by a combining dot. That dot must not remain in the
    // result, or the word would not equal a plainly typed "istanbul".
    QTest::newRow("dotted capital I lowercased fully") << u"İstanbul"_s << u"istanbul"_s;
    // A text of nothing but punctuation gives an empty string, which would be a prefix of
    // everything if it were compared as a name.
    QTest::newRow("nothing left") << u"-- !! --"_s << QString();
}

void OwnershipTest::norm()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Engine::norm(text), expected);
}

void OwnershipTest::owned_data()
{
    // The folder is given as written on disk, while ids are already lowercase and names already
    // normalised, the form in which installedOwners delivers them.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("expected");

    const QStringList none;
    // The lambda gives the arguments their types, so that a row can write its lists in bare
    // braces; a braced list can't be an operand of <<.
    auto row = [](const char *tag, const QString &folder, const QStringList &ids, const QStringList &names,
                  bool expected) { QTest::newRow(tag) << folder << ids << names << expected; };

    // The system's own folders, whatever else the name says.
    row("apple at the start", u"AppleMediaServices"_s, none, none, true);
    row("apple as a piece", u"com.apple.Safari"_s, none, none, true);
    // The letters are looked for anywhere in the name, not just in a piece of their own, so a
    // folder like this counts as the system's and is owned even with an empty index.
    row("apple inside a word", u"pineapple"_s, none, none, true);

    // Shared folders, as written and after normalising.
    row("shared, capitalised", u"Kavo"_s, none, none, true);
    row("shared, lowercase", u"kavo"_s, none, none, true);
    row("shared, mixed case", u"CrashReporter"_s, none, none, true);
    row("shared, dotted", u"com.crashlytics"_s, none, none, true);
    row("shared, dotted with a dash", u"org.sparkle-project.sparkle"_s, none, none, true);
    // Lowercased, this is "ms-playwright", which the list holds. Its normalised form
    // "msplaywright" is not listed, so the comparison has to happen before the dash is lost.
    row("shared, compared before normalising", u"MS-Playwright"_s, none, none, true);
    // Lowercasing gives "ms_playwright" and normalising gives "msplaywright"; neither is in the
    // list, so the folder falls through to the index, which is empty.
    row("normalised is not the listed form", u"ms_playwright"_s, none, none, false);
    // Here it is the normalised form, "nodegyp", that the list holds.
    row("shared after normalising", u"Node-Gyp"_s, none, none, true);

    // Group containers are judged by what follows "group.".
    row("group, owned by its id", u"group.com.example.chat"_s, {u"com.example.chat"_s}, none, true);
    row("group, empty index", u"group.com.example.chat"_s, none, none, false);

    // Team prefixes: exactly ten letters or digits before the first dot.
    row("team prefix removed", u"ABCDE12345.com.example.chat"_s, {u"com.example.chat"_s}, none, true);
    // The order matters: "group." goes first, which leaves the ten characters ABCDE12345 before
    // the first dot. Tried the other way round, the part before the first dot would be "group",
    // five characters, and the team prefix would stay.
    row("group then team prefix", u"group.ABCDE12345.com.example.chat"_s, {u"com.example.chat"_s}, none, true);
    row("nine characters: prefix kept", u"ABCDE1234.com.example.chat"_s, {u"com.example.chat"_s}, none, false);
    // The match proves that the prefix stayed: had it been removed, only com, example and chat
    // would be left, and none of them matches "abcde123456".
    row("eleven characters: prefix kept", u"ABCDE123456.com.example.chat"_s, none, {u"abcde123456"_s}, true);
    // The part before the dot is ten characters long, but one is a dash, so length alone does not
    // make a team prefix. The next row shows the same part surviving as the piece "abcde1234".
    row("dash in prefix: kept, no id matches", u"ABCDE-1234.com.example"_s, {u"com.example"_s}, none, false);
    row("dash in prefix: kept, judged as a piece", u"ABCDE-1234.com.example"_s, none, {u"abcde1234"_s}, true);

    // Identifiers: a prefix either way.
    row("id is a prefix of the name", u"com.example.editor.agent"_s, {u"com.example.editor"_s}, none, true);
    // The shorter name is owned as well: a folder "com.example" may hold data of any application
    // whose id begins that way.
    row("name is a prefix of the id", u"com.example"_s, {u"com.example.editor"_s}, none, true);
    row("name compared in lowercase", u"COM.Example.Chat"_s, {u"com.example.chat"_s}, none, true);
    row("unrelated id", u"com.example.chat"_s, {u"org.other.chat"_s}, none, false);

    // Pieces against names.
    row("piece equals a name", u"com.example.MailClient"_s, none, {u"mailclient"_s}, true);
    row("name extends the piece", u"com.example.MailClient"_s, none, {u"mailclientpro"_s}, true);
    // A prefix counts in both directions: the piece "mailclient" begins with the name "mail", just
    // as "mailclientpro" begins with the piece in the row above.
    row("piece extends the name", u"com.example.MailClient"_s, none, {u"mail"_s}, true);
    row("piece normalised", u"com.example.Mail-Client"_s, none, {u"mailclient"_s}, true);
    // The name equals the piece "abc" exactly and still does not count, since the length is
    // checked before any comparison. The next row has one letter more and matches.
    row("pieces under four characters ignored", u"com.abc.zzz"_s, none, {u"abc"_s}, false);
    row("four characters are enough", u"com.abcd.zzz"_s, none, {u"abcd"_s}, true);
    row("stop words ignored", u"com.example.desktop"_s, none, {u"desktop"_s, u"macos"_s}, false);
    // Every piece drops out: com and app have three letters, and shared is a stop word. With
    // nothing left to compare, the names can't own the folder.
    row("no usable piece", u"com.shared.app"_s, none, {u"shared"_s, u"app"_s}, false);
    // Ids are compared with the whole name, so short pieces and stop words play no part in it.
    row("no usable piece, owned by id", u"com.shared.app"_s, {u"com.shared.app"_s}, none, true);
    row("dotted, unrelated name", u"com.example.mailclient"_s, none, {u"calendar"_s}, false);

    // Names without a dot.
    row("two letters", u"qt"_s, none, none, true);
    row("two letters again", u"ab"_s, none, none, true);
    // Three characters on disk but two once normalised; the length that counts is the normalised
    // one. Names of two letters are owned without looking at the index.
    row("short after normalising", u"Q-T"_s, none, none, true);
    // Three letters are enough to be judged when there is no dot, where a piece of a dotted name
    // needs four.
    row("three letters, empty index", u"abc"_s, none, none, false);
    row("name extends the folder", u"Editor"_s, none, {u"editorpro"_s}, true);
    row("folder extends the name", u"Editor"_s, none, {u"edit"_s}, true);
    row("folder normalised", u"Mail Client"_s, none, {u"mailclient"_s}, true);
    row("id ends with the folder", u"Editor"_s, {u"com.example.editor"_s}, none, true);
    // The id does end in "editor", but a y stands before it. The folder must match a whole last
    // piece of the id, as it does in "com.example.editor".
    row("id ends without a dot before", u"Editor"_s, {u"com.example.myeditor"_s}, none, false);
    row("id only starts with the folder", u"Editor"_s, {u"editor.example.com"_s}, none, false);
    row("undotted, unrelated name", u"Editor"_s, none, {u"calendar"_s}, false);

    // Nothing known: only the protected and the too short are owned.
    row("dotted, empty index", u"com.example.chat"_s, none, none, false);
    row("undotted, empty index", u"Editor"_s, none, none, false);

    // Empty entries would be a prefix of everything; they count as absent.
    row("dotted, empty entries", u"com.example.chat"_s, {QString()}, {QString()}, false);
    row("undotted, empty entries", u"Editor"_s, {QString()}, {QString()}, false);
    // An empty entry is skipped, not taken as the end of the search: the match comes after it in
    // the list.
    row("empty entries beside a match", u"Editor"_s, {QString()}, {QString(), u"editor"_s}, true);
}

void OwnershipTest::owned()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, names);
    QFETCH(bool, expected);
    QCOMPARE(Engine::owned(folder, ids, names), expected);
}

// Expected names come from the last piece that is not a stop word, with its first letter raised.
// Where that yields nothing usable, the folder name is returned unchanged.
void OwnershipTest::friendly_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last piece") << u"com.example.MailClient"_s << u"MailClient"_s;
    // "app" is a stop word, so the search steps back one piece to "example", which becomes
    // "Example".
    QTest::newRow("stop word last") << u"net.example.app"_s << u"Example"_s;
    QTest::newRow("first letter raised") << u"us.example.tool"_s << u"Tool"_s;
    QTest::newRow("raised beyond ASCII") << u"com.example.éditeur"_s << u"Éditeur"_s;
    QTest::newRow("stop words in any case") << u"com.example.Helper"_s << u"Example"_s;
    // Splitting at the dots leaves empty pieces in the middle and at the end; without dropping
    // them the last piece would be empty rather than "mail".
    QTest::newRow("empty pieces dropped") << u"com..example..mail."_s << u"Mail"_s;
    // Pieces are used only from two dots on. With one dot the name stays whole, even though "app"
    // is a stop word and "Example" could have been picked.
    QTest::newRow("one dot") << u"Example.app"_s << u"Example.app"_s;
    QTest::newRow("one dot, stop words") << u"com.app"_s << u"com.app"_s;
    QTest::newRow("no dot") << u"Editor"_s << u"Editor"_s;
    QTest::newRow("whatsapp") << u"net.whatsapp.WhatsApp"_s << u"WhatsApp"_s;
    // A name without dots is otherwise returned as it is, so this one has to be recognised by its
    // content, whatever its case.
    QTest::newRow("whatsapp without dots") << u"whatsapp-desktop"_s << u"WhatsApp"_s;
    QTest::newRow("only stop words") << u"com.mac.app"_s << u"com.mac.app"_s;
}

void OwnershipTest::friendly()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(Engine::friendly(folder), expected);
}

void OwnershipTest::sharedFolders()
{
    const QSet<QString> &shared = Engine::sharedFolders();
    // The exact size makes any addition or removal show up here; an entry changes what owned()
    // protects without asking the index.
    QCOMPARE(shared.size(), 37);
    for (const QString &name : {u"kavo"_s, u"google"_s, u"ms-playwright"_s, u"org.sparkle-project.sparkle"_s,
                                u"com.crashlytics"_s, u"nodegyp"_s, u"ids"_s})
        QVERIFY2(shared.contains(name), qPrintable(name));
    // The list holds lowercase forms only, so a lookup must lowercase the folder name first.
    QVERIFY(!shared.contains(u"Kavo"_s));
    QVERIFY(!shared.contains(u"msplaywright"_s));
}

void OwnershipTest::dotOwners_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("apps");
    QTest::addColumn<QStringList>("cli");

    // The apps list mixes normalised names with a lowercase id, the two forms kept in the owner
    // index; cli holds command names.
    QTest::newRow(".vscode") << u".vscode"_s
                             << QStringList{u"visualstudiocode"_s, u"code"_s, u"com.microsoft.vscode"_s}
                             << QStringList{u"code"_s};
    QTest::newRow(".codeium") << u".codeium"_s << QStringList{u"windsurf"_s, u"codeium"_s}
                              << QStringList{u"windsurf"_s};
    // The command need not share the application's name: here it is "lms".
    QTest::newRow(".lmstudio") << u".lmstudio"_s << QStringList{u"lmstudio"_s} << QStringList{u"lms"_s};
    QTest::newRow(".zed") << u".zed"_s << QStringList{u"zed"_s} << QStringList{u"zed"_s};
}

void OwnershipTest::dotOwners()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, apps);
    QFETCH(QStringList, cli);

    const auto &owners = Engine::dotOwners();
    // The rows spell out four of the seven entries; the count guards the others against being
    // added to or dropped unnoticed.
    QCOMPARE(owners.size(), 7);
    QVERIFY(owners.contains(folder));
    QCOMPARE(owners.value(folder).apps, apps);
    QCOMPARE(owners.value(folder).cli, cli);
    // Keys are matched as written on disk.
    QVERIFY(!owners.contains(folder.toUpper()));
}

void OwnershipTest::readBundleInfo_data()
{
    // An optional without a value means that no Info.plist is written, which differs from an empty
    // one. Qt Test checks each streamed type against the column's, so rows made from string
    // literals must name std::optional<QByteArray>; deduction would give an optional of const char
    // *.
    QTest::addColumn<std::optional<QByteArray>>("plist");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<Strings>("strings");

    // The same strings are used for both formats and must read back equal. The © and the dash lie
    // beyond ASCII, which the binary format stores as UTF-16 rather than as single bytes.
    const Strings mail{{u"CFBundleIdentifier"_s, u"com.example.MailClient"_s},
                       {u"CFBundleName"_s, u"Mail Client"_s},
                       {u"Copyright"_s, u"© Example — 2024"_s}};
    // Values of other kinds, nested strings included, are left out.
    const QByteArray mailXml = xmlPlist("<key>CFBundleIdentifier</key><string>com.example.MailClient</string>\n"
                                        "<key>CFBundleName</key><string>Mail Client</string>\n"
                                        "<key>Copyright</key><string>© Example — 2024</string>\n"
                                        "<key>LSUIElement</key><true/>\n"
                                        "<key>CFBundleDocumentTypes</key><array><string>x</string></array>\n");
    QTest::newRow("xml") << std::optional(mailXml) << true << u"com.example.MailClient"_s << mail;
    QTest::newRow("binary") << std::optional(binaryPlist(mail, "CFBundleVersionNumber")) << true
                            << u"com.example.MailClient"_s << mail;
    // A wrong kind of value does not make the list unreadable: the identifier is empty and the
    // other strings are still delivered.
    QTest::newRow("identifier not a string")
        << std::optional(xmlPlist("<key>CFBundleIdentifier</key><integer>7</integer>\n"
                                  "<key>CFBundleName</key><string>Seven</string>\n"))
        << true << QString() << Strings{{u"CFBundleName"_s, u"Seven"_s}};
    QTest::newRow("empty dictionary") << std::optional(xmlPlist({})) << true << QString() << Strings();
    QTest::newRow("array at the top")
        << std::optional<QByteArray>("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string>"
                                     "</array></plist>")
        << false << QString() << Strings();
    QTest::newRow("string at the top")
        << std::optional<QByteArray>("<?xml version=\"1.0\"?><plist version=\"1.0\"><string>a</string></plist>")
        << false << QString() << Strings();
    QTest::newRow("garbage") << std::optional<QByteArray>("not a property list at all") << false << QString()
                             << Strings();
    // Twenty bytes keep the "bplist00" header but lose the trailer at the end, without which the
    // objects can't be located.
    QTest::newRow("truncated binary") << std::optional(binaryPlist(mail, "X").left(20)) << false << QString()
                                      << Strings();
    QTest::newRow("empty file") << std::optional(QByteArray()) << false << QString() << Strings();
    QTest::newRow("missing") << std::optional<QByteArray>() << false << QString() << Strings();
}

void OwnershipTest::readBundleInfo()
{
    QFETCH(std::optional<QByteArray>, plist);
    QFETCH(bool, readable);
    QFETCH(QString, identifier);
    QFETCH(Strings, strings);

    const QString bundle = root() + u"/Applications/Mail.app"_s;
    if (plist)
        writeBundle(bundle, *plist);
    else
        writeEmptyBundle(bundle);

    // The namespace is needed: inside this class the plain name means the test slot, which hides
    // the function.
    const auto info = kavo::readBundleInfo(bundle);
    QCOMPARE(info.has_value(), readable);
    // For unreadable rows the check above is the whole test; going on would dereference an empty
    // optional.
    if (!info)
        return;
    // The identifier keeps its capitals here; lowercasing is left to the owner index.
    QCOMPARE(info->identifier, identifier);
    QCOMPARE(info->strings, strings);
}

// Lays out applications in every place the index looks, together with near misses that must not
// appear, then compares both lists exactly, order and duplicates included. A new bundle here
// therefore needs its entries at the matching position in the expected lists.
void OwnershipTest::installedOwners()
{
    const QString apps = root() + u"/Applications"_s;
    // Top level, in name order: capitals sort before lowercase letters.
    writeBundle(apps + u"/Mail Client.app"_s,
                xmlStrings({{u"CFBundleIdentifier"_s, u"Com.Example.MailClient"_s},
                            {u"CFBundleName"_s, u"Mail Client"_s},
                            {u"CFBundleExecutable"_s, u"mail-client"_s},
                            {u"CFBundleDisplayName"_s, u"Mail Client Pro"_s},
                            {u"CFBundleVersion"_s, u"1.0"_s}}));
    // Gives the id "org.example.editor" and two names: "binaryeditor" from the folder and "editor"
    // from the executable.
    writeBundle(apps + u"/Binary Editor.app"_s,
                binaryPlist({{u"CFBundleIdentifier"_s, u"org.example.Editor"_s},
                             {u"CFBundleExecutable"_s, u"editor"_s}},
                            "CFBundleName")); // a name that is not a string counts as none
    // An unreadable list costs a bundle its id but not its name: "broken" is still indexed, from
    // the folder.
    writeBundle(apps + u"/Broken.app"_s, "garbage, not a property list");
    writeEmptyBundle(apps + u"/Empty Shell.app"_s);
    // Sorts after Tools and Utilities because of its lowercase q, so "qtcreator" and
    // "io.qt.creator" follow the entries of those two folders.
    writeBundle(apps + u"/qt.app"_s, xmlStrings({{u"CFBundleIdentifier"_s, u"io.qt.Creator"_s},
                                                 {u"CFBundleName"_s, u"Qt Creator"_s}}));
    // At the top level a hidden bundle is passed over: neither its id nor "hidden" is expected
    // below.
    writeBundle(apps + u"/.Hidden.app"_s, xmlStrings({{u"CFBundleIdentifier"_s, u"com.example.hidden"_s}}));
    // The extension is compared as written: this is a folder holding no bundle.
    writeBundle(apps + u"/Archive.APP"_s, xmlStrings({{u"CFBundleIdentifier"_s, u"com.example.archive"_s}}));
    test::writeFile(apps + u"/notes.txt"_s, "not a folder");
    // One folder down is searched, hidden bundles included; two folders down is not.
    writeBundle(apps + u"/Tools/Calc.app"_s, xmlStrings({{u"CFBundleIdentifier"_s, u"com.example.calc"_s},
                                                         {u"CFBundleName"_s, u"Calculator"_s}}));
    // The dot sorts before letters, so "secret" is expected ahead of "calc"; normalising removes
    // the dot from the name.
    writeEmptyBundle(apps + u"/Tools/.Secret.app"_s);
    writeBundle(apps + u"/Tools/Deep/Nested.app"_s, xmlStrings({{u"CFBundleIdentifier"_s, u"com.example.nested"_s}}));
    test::writeFile(apps + u"/Tools/readme.txt"_s, "read me");
    // Utilities is both a folder of /Applications and an applications folder of its own.
    writeBundle(apps + u"/Utilities/Terminal Tool.app"_s,
                xmlStrings({{u"CFBundleIdentifier"_s, u"com.example.terminal"_s}}));
    writeBundle(root() + u"/System/Applications/Calendar.app"_s,
                xmlStrings({{u"CFBundleIdentifier"_s, u"com.apple.iCal"_s}}));
    writeBundle(m_home->path(u"Applications/Home Tool.app"_s),
                xmlStrings({{u"CFBundleIdentifier"_s, u"io.example.HomeTool"_s},
                            {u"CFBundleDisplayName"_s, u"Home Tool"_s}}));
    // Running applications come after the installed ones, in the order given. The entry of empty
    // strings adds nothing, the last adds only an id, and the path of the first shows up in
    // neither list.
    m_home->platform().setRunningApplications({{u"Web Browser"_s, u"org.Mozilla.Firefox"_s, u"/usr/lib/firefox"_s},
                                               {QString(), QString(), QString()},
                                               {u"X"_s, QString(), QString()},
                                               {QString(), u"com.Example.Daemon"_s, QString()}});

    const Engine::OwnerIndex index = Engine::installedOwners();

    // Ids are lowercased but keep their dots. "com.example.terminal" is there twice, first through
    // the Utilities folder inside /Applications and again when Utilities is read on its own;
    // duplicates are kept.
    const QStringList ids{u"org.example.editor"_s,   u"com.example.mailclient"_s, u"com.example.calc"_s,
                          u"com.example.terminal"_s, u"io.qt.creator"_s,          u"com.example.terminal"_s,
                          u"com.apple.ical"_s,       u"io.example.hometool"_s,    u"org.mozilla.firefox"_s,
                          u"com.example.daemon"_s};
    QCOMPARE(index.ids, ids);
    // "qt" and the running "X" are too short to keep; "Qt Creator" is not.
    const QStringList names{u"binaryeditor"_s, u"editor"_s,        u"broken"_s,     u"emptyshell"_s,
                            u"mailclient"_s,   u"mailclient"_s,    u"mailclient"_s, u"mailclientpro"_s,
                            u"secret"_s,       u"calc"_s,          u"calculator"_s, u"terminaltool"_s,
                            u"qtcreator"_s,    u"terminaltool"_s,  u"calendar"_s,   u"hometool"_s,
                            u"hometool"_s,     u"webbrowser"_s};
    // Each bundle adds its folder name, then bundle name, executable and display name. Mail
    // Client.app thus gives "mailclient" three times, "mail-client" having lost its dash, and then
    // "mailclientpro".
    QCOMPARE(index.names, names);
}

// The tests here need no window, so a core application is enough and they run without a display.
QTEST_GUILESS_MAIN(OwnershipTest)
#include "tst_ownership.moc"
