// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/Ownership.h"

#include "engine/Bundle.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

#include <QDir>
#include <algorithm>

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

// Lengths count characters, not UTF-16 units, so a letter outside the basic plane counts once.
qsizetype characters(QStringView text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// ---- Reading the installed applications

// The direct entries of a folder by name alone, in a fixed order; nothing when unlistable.
QStringList entries(const QString &dir, bool withHidden)
{
    // Every kind of entry is wanted, so the listing need not look at any entry's type.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                            QDir::NoSort);
    if (!withHidden)
        names.removeIf([](const QString &name) { return name.startsWith(u'.'); });
    names.sort();
    return names;
}

bool isBundleName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && QStringView(name).mid(dot + 1) == u"app";
}

// The bundles of one applications folder: those at the top, and those one folder down
// (how "Utilities" and vendors' folders hold theirs), in the order they are met.
QStringList bundlesIn(const QString &dir)
{
    QStringList bundles;
    for (const QString &name : entries(dir, false)) {
        const QString path = dir + u'/' + name;
        if (isBundleName(name)) {
            bundles << path;
            continue;
        }
        for (const QString &inner : entries(path, true)) {
            if (isBundleName(inner))
                bundles << path + u'/' + inner;
        }
    }
    return bundles;
}

// The Utilities folders are also met one level down in their parents, so their bundles
// enter the index twice; it only answers "is there one", so that does no harm.
QStringList applicationFolders()
{
    const Platform &platform = Platform::current();
    return {platform.systemPath(u"/Applications"_s), platform.systemPath(u"/Applications/Utilities"_s),
            platform.systemPath(u"/System/Applications"_s),
            platform.systemPath(u"/System/Applications/Utilities"_s), url(u"~/Applications"_s)};
}

void addBundle(const QString &bundlePath, OwnerIndex &index)
{
    const QString fileName = bundlePath.section(u'/', -1);
    index.names << norm(fileName.chopped(4));
    const auto info = readBundleInfo(bundlePath);
    if (!info)
        return;
    if (!info->identifier.isEmpty())
        index.ids << info->identifier.toLower();
    for (const QString &key : {u"CFBundleName"_s, u"CFBundleExecutable"_s, u"CFBundleDisplayName"_s}) {
        const auto found = info->strings.constFind(key);
        if (found != info->strings.cend())
            index.names << norm(*found);
    }
}

void addRunning(OwnerIndex &index)
{
    for (const RunningApp &app : Platform::current().runningApplications()) {
        if (!app.bundleId.isEmpty())
            index.ids << app.bundleId.toLower();
        if (!app.name.isEmpty())
            index.names << norm(app.name);
    }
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
        if (characters(piece) >= 4 && !tokenStopList().contains(piece))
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
    if (characters(d) < 3)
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
    QList<char32_t> kept;
    for (const char32_t c : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            kept << c;
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

OwnerIndex installedOwners()
{
    OwnerIndex index;
    for (const QString &folder : applicationFolders()) {
        for (const QString &bundle : bundlesIn(folder))
            addBundle(bundle, index);
    }
    addRunning(index);
    index.names.removeIf([](const QString &name) { return characters(name) <= 2; });
    return index;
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

} // namespace kavo::Engine
