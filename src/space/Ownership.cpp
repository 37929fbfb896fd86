// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/Ownership.h"

#include "core/NativePath.h"
#include "engine/Places.h"

#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

// Reverse-domain pieces that say nothing about who owns a folder.
const QSet<QString> &tokenStopList()
{
    static const QSet<QString> words{u"com"_s, u"net"_s,     u"org"_s,   u"shared"_s, u"group"_s,
                                     u"app"_s, u"desktop"_s, u"macos"_s, u"mac"_s};
    return words;
}

// Pieces of a reverse-domain name that make poor display names.
const QSet<QString> &nameStopList()
{
    static const QSet<QString> words{
        u"com"_s,    u"net"_s,       u"org"_s,     u"group"_s,  u"us"_s,    u"io"_s,
        u"asc"_s,    u"shared"_s,    u"macos"_s,   u"mac"_s,    u"app"_s,   u"direct"_s,
        u"client"_s, u"vpnclient"_s, u"desktop"_s, u"helper"_s, u"global"_s};
    return words;
}

// ---- Judging one folder name

// "group." names an application group container; the rest is the owner's identifier.
QString withoutGroupPrefix(const QString &name)
{
    return name.startsWith(u"group."_s) ? name.mid(6) : name;
}

// A ten-character developer team prefix ("ABCDE12345.com.example.chat") says nothing
// about the application itself.
QString withoutTeamPrefix(const QString &name)
{
    constexpr qsizetype teamLength = 10;
    if (name.indexOf(u'.') != teamLength)
        return name;
    const QStringView team = QStringView(name).left(teamLength);
    if (!std::all_of(team.begin(), team.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return name;
    return name.mid(teamLength + 1);
}

// Empty entries are skipped everywhere: an empty text is a prefix of everything.
template<typename Test>
bool anyOf(const QStringList &list, Test test)
{
    return std::any_of(list.begin(), list.end(), [&](const QString &s) { return !s.isEmpty() && test(s); });
}

bool prefixEitherWay(const QString &a, const QString &b)
{
    return a.startsWith(b) || b.startsWith(a);
}

// The pieces of a reverse-domain name long and specific enough to stand for an application.
QStringList telling(const QString &name)
{
    QStringList pieces;
    for (const QString &raw : name.split(u'.', Qt::SkipEmptyParts)) {
        const QString piece = norm(raw);
        if (characterCount(piece) >= 4 && !tokenStopList().contains(piece))
            pieces << piece;
    }
    return pieces;
}

bool dottedOwned(const QString &name, const QStringList &ids, const QStringList &names)
{
    if (anyOf(ids, [&](const QString &id) { return prefixEitherWay(name, id); }))
        return true;
    const QStringList pieces = telling(name);
    return std::any_of(pieces.begin(), pieces.end(), [&](const QString &piece) {
        return anyOf(names, [&](const QString &m) { return prefixEitherWay(piece, m); });
    });
}

bool plainOwned(const QString &name, const QStringList &ids, const QStringList &names)
{
    const QString d = norm(name);
    // Too short to tell whose it is; keep it.
    if (characterCount(d) < 3)
        return true;
    if (anyOf(names, [&](const QString &m) { return prefixEitherWay(d, m); }))
        return true;
    const QString suffix = u'.' + d;
    return anyOf(ids, [&](const QString &id) { return id.endsWith(suffix); });
}

// The first character of `text` in upper case, the rest as it is.
QString capitalised(const QString &text)
{
    const qsizetype first = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

} // namespace

QString norm(const QString &text)
{
    // The index normalises thousands of command and package names, nearly all plain ASCII,
    // for which lowercasing and the letter-or-digit test are simple.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString kept;
        kept.reserve(text.size());
        for (const QChar c : text) {
            const char ascii = char(c.unicode());
            if (ascii >= 'A' && ascii <= 'Z')
                kept.append(QChar(ascii - 'A' + 'a'));
            else if ((ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9'))
                kept.append(c);
        }
        return kept;
    }
    QList<char32_t> kept;
    for (const char32_t c : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            kept << c;
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

bool owned(const QString &folderName, const QStringList &ids, const QStringList &names)
{
    QString n = folderName.toLower();
    if (n.contains(u"apple"_s))
        return true;
    // Shared names are listed as they appear on disk, so compare before normalising too.
    if (sharedFolders().contains(n) || sharedFolders().contains(norm(n)))
        return true;
    n = withoutTeamPrefix(withoutGroupPrefix(n));
    return n.contains(u'.') ? dottedOwned(n, ids, names) : plainOwned(n, ids, names);
}

QString friendly(const QString &folderName)
{
    if (folderName.toLower().contains(u"whatsapp"_s))
        return u"WhatsApp"_s;
    if (folderName.count(u'.') < 2)
        return folderName;
    QStringList pieces = folderName.split(u'.', Qt::SkipEmptyParts);
    pieces.removeIf([](const QString &piece) { return nameStopList().contains(piece.toLower()); });
    return pieces.isEmpty() ? folderName : capitalised(pieces.constLast());
}

const QSet<QString> &sharedFolders()
{
    static const QSet<QString> folders{
        // The system's and the big vendors' shared data.
        u"google"_s, u"microsoft"_s, u"mozilla"_s, u"crashreporter"_s, u"diagnosticreports"_s,
        u"clouddocs"_s, u"cloudkit"_s, u"knowledge"_s, u"addressbook"_s, u"callhistorydb"_s,
        u"callhistorytransactions"_s, u"syncservices"_s, u"mobilesync"_s, u"fileprovider"_s,
        u"icloud"_s, u"familycircle"_s, u"accounts"_s, u"ids"_s, u"identityservices"_s, u"dock"_s,
        u"skylight"_s, u"ubiquity"_s,
        // Developer tools that many applications share.
        u"homebrew"_s, u"pip"_s, u"pypoetry"_s, u"node"_s, u"nodegyp"_s, u"gobuild"_s,
        u"jetbrains"_s, u"electron"_s, u"squirrel"_s, u"sparkle"_s, u"ms-playwright"_s,
        u"org.sparkle-project.sparkle"_s, u"com.crashlytics"_s, u"sentry"_s,
        // Kavo's own.
        u"kavo"_s};
    return folders;
}

const QHash<QString, DotOwner> &dotOwners()
{
    static const QHash<QString, DotOwner> owners{
        {u".vscode"_s, {{u"visualstudiocode"_s, u"code"_s, u"com.microsoft.vscode"_s}, {u"code"_s}}},
        {u".cursor"_s, {{u"cursor"_s}, {u"cursor"_s}}},
        {u".windsurf"_s, {{u"windsurf"_s}, {u"windsurf"_s}}},
        {u".codeium"_s, {{u"windsurf"_s, u"codeium"_s}, {u"windsurf"_s}}},
        {u".lmstudio"_s, {{u"lmstudio"_s}, {u"lms"_s}}},
        {u".ollama"_s, {{u"ollama"_s}, {u"ollama"_s}}},
        {u".zed"_s, {{u"zed"_s}, {u"zed"_s}}},
    };
    return owners;
}

bool ownerInstalled(const FolderOwner &owner, const OwnerIndex &index)
{
    const auto listed = [&index](const QString &app) {
        if (!app.endsWith(u'*'))
            return index.names.contains(app) || index.ids.contains(app);
        const QStringView start = QStringView(app).chopped(1);
        const auto begins = [start](const QString &entry) { return entry.startsWith(start); };
        return std::any_of(index.names.begin(), index.names.end(), begins)
            || std::any_of(index.ids.begin(), index.ids.end(), begins);
    };
    const auto programExists = [](const QString &place) {
        const QStringList paths = placePaths(place);
        return std::any_of(paths.begin(), paths.end(), [](const QString &path) {
            return ::access(nativePath(path).constData(), X_OK) == 0;
        });
    };
    return std::any_of(owner.apps.begin(), owner.apps.end(), listed)
        || std::any_of(owner.cli.begin(), owner.cli.end(), [&](const QString &c) { return index.commands.contains(c); })
        || std::any_of(owner.programs.begin(), owner.programs.end(), programExists);
}

QHash<QString, DotOwner> homeFolderOwners(const PlaceTable &table)
{
    QHash<QString, DotOwner> owners = dotOwners();
    owners.insert(table.dotOwners);
    return owners;
}

bool desktopFolder(const QString &folderName, const QStringList &patterns)
{
    const QString name = folderName.toLower();
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString &pattern) {
        return pattern.endsWith(u'*') ? name.startsWith(QStringView(pattern).chopped(1)) : name == pattern;
    });
}

} // namespace kavo::Engine
