// SPDX-License-Identifier: GPL-3.0-or-later
// The space scan over a home folder built for the test: what is mapped, what is a leftover.
#include "engine/Engine.h"
#include "space/SpaceScan.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Test sizes and allocations are counted in steps of this many bytes, so the helpers below round
// to whole multiples of it.
constexpr qint64 block = 4096;
// Seconds in a day, as qint64, so that products such as 14 * day (1,209,600) or -daysAgo * day are
// worked out in 64 bits and fit addSecs().
constexpr qint64 day = 86'400;

// The nearest sizes a file system can hold on either side of a limit.
qint64 justBelow(qint64 limit) { return (limit - 1) / block * block; }
// For a limit of 20,000,000 justBelow gives 4882 blocks, 19,996,672 bytes, and justAbove 4883
// blocks, 20,000,768 bytes. A limit that is itself a multiple of the block comes back unchanged
// from justAbove, while justBelow drops a whole block.
qint64 justAbove(qint64 limit) { return (limit + block - 1) / block * block; }

// Keeps the order of the items, so a comparison with an expected list checks the ranking as well
// as the contents.
QStringList pathsOf(const QList<SpaceItem> &items)
{
    QStringList paths;
    for (const SpaceItem &item : items)
        paths.append(item.url);
    return paths;
}

} // namespace

// Each test builds folders with folder(), lays traces of programs below system(), runs
// Engine::spaceScan() and compares the map and the leftovers. Qt Test calls init() and cleanup()
// around every data row too, so no row sees the folders, running applications or PATH of another.
class SpaceScanTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        // Cut to whole seconds, so that times set on files with m_now.addSecs() can be compared
        // for equality and the cut-off can be tested to the second.
        m_now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    }
    void cleanup()
    {
        m_home.reset();
        // Only a test that called layOutLinuxSystem() has a saved PATH. The exchange empties the
        // optional while restoring it, so the next cleanup() does not put back a stale value.
        if (m_path)
            qputenv("PATH", *std::exchange(m_path, std::nullopt));
    }

    void emptyHomeScansNothing()
    {
        int calls = 0;
        // With nothing to measure the progress callback must not run at all, not even for a
        // closing report of 1.
        const auto result = Engine::spaceScan([&calls](double, const QString &) { ++calls; });
        QCOMPARE(calls, 0);
        QVERIFY(result.map.isEmpty() && result.leftovers.isEmpty());
    }

    void homeAndLibraryEntriesAreMappedOnce()
    {
        folder(u"Projects"_s, 3 * block);
        // Differs from "Library" only in case: it has to be treated as an ordinary home folder and
        // mapped whole. It also shows that home entries have no lower limit, as 8,192 bytes are
        // enough to be listed.
        folder(u"library"_s, 2 * block);
        folder(u"Library/Old"_s, 50'000'000); // beside its areas, "Library" is mapped entry by entry
        folder(u".npm"_s, 150'000'000, 40);
        // The same size as the hidden cache on the next line, so their order in the map comes from
        // the order of the areas, not from size.
        folder(u"Library/Application Support/com.example.MailClient"_s, 30'000'000);
        folder(u"Library/Caches/.hidden-cache"_s, 30'000'000);
        // Holds no data, so it is missing from the map, yet it is still reported: six mapped
        // entries and this one make the seven reports expected below.
        QDir().mkpath(path(u"Empty"_s));

        QList<std::pair<double, QString>> reports;
        const auto result = Engine::spaceScan([&reports](double fraction, const QString &name) {
            reports.append({fraction, name});
        }, m_now);

        // A hidden entry of an area is ranked too: every byte of the home is in one entry.
        QCOMPARE(pathsOf(result.map), QStringList({path(u".npm"_s), path(u"Library/Old"_s),
                                                   path(u"Library/Application Support/com.example.MailClient"_s),
                                                   path(u"Library/Caches/.hidden-cache"_s), path(u"Projects"_s),
                                                   path(u"library"_s)}));
        QCOMPARE(result.map[1].place, u"~/Library"_s);
        // The display name drops the reverse-domain prefix: com.example.MailClient is shown as
        // MailClient, while the path keeps the full folder name.
        QCOMPARE(result.map[2].name, u"MailClient"_s);
        QCOMPARE(result.map[2].place, u"~/Library/Application Support"_s);
        QCOMPARE(result.map[0].place, u"~"_s);
        QCOMPARE(result.map[0].name, u".npm"_s);
        QVERIFY2(result.leftovers.isEmpty(), ".npm is no leftover candidate, the Library entry is too small");
        // One report per listed entry, before it is measured, ending at 1.
        QCOMPARE(reports.size(), 7);
        QCOMPARE(reports.last().first, 1.0);
        // Pairs compare by fraction first, so this proves that progress does not run backwards.
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    }

    // Both limits are inclusive: one block under a limit the entry fails it, at the first block
    // multiple that reaches the limit it passes. The third row lies between the two limits, so it
    // is mapped without being a leftover.
    void libraryAndLeftoverLimits_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("mapped");
        QTest::addColumn<bool>("leftover");
        QTest::newRow("just below 20 MB") << justBelow(Engine::libraryMin) << false << false;
        QTest::newRow("20 MB") << justAbove(Engine::libraryMin) << true << false;
        QTest::newRow("just below 100 MB") << justBelow(Engine::leftoverMin) << true << false;
        QTest::newRow("100 MB") << justAbove(Engine::leftoverMin) << true << true;
    }

    void libraryAndLeftoverLimits()
    {
        QFETCH(qint64, bytes);
        // Thirty days without a change is well past the fourteen-day cut-off, so size alone
        // decides each row.
        folder(u"Library/Containers/Gone"_s, bytes, 30);
        // Checks the set-up first: if the file system allocated anything other than the size asked
        // for, the rows would no longer sit right beside their limits.
        QCOMPARE(Engine::size(path(u"Library/Containers/Gone"_s)), bytes);
        const auto result = Engine::spaceScan({}, m_now);
        QTEST(!result.map.isEmpty(), "mapped");
        QTEST(!result.leftovers.isEmpty(), "leftover");
    }

    // The comparison is strict. At exactly 14 days, 1,209,600 seconds, the folder still counts as
    // used; at 1,209,601 seconds it is a leftover.
    void untouchedMeansBeforeTheCutOff_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<bool>("leftover");
        QTest::newRow("exactly at the cut-off") << 14 * day << false;
        QTest::newRow("a second earlier") << 14 * day + 1 << true;
        QTest::newRow("last week") << 7 * day << false;
    }

    void untouchedMeansBeforeTheCutOff()
    {
        QFETCH(qint64, secondsAgo);
        const QString gone = folder(u"Library/Group Containers/group.com.example.gone"_s, 120'000'000);
        // folder() ages only in whole days, so the exact second is set here, counted from the same
        // m_now that is handed to the scan.
        test::setModified(gone, m_now.addSecs(-secondsAgo));
        const auto result = Engine::spaceScan({}, m_now);
        QTEST(!result.leftovers.isEmpty(), "leftover");
        // Age has no say in the map: the entry is listed in every row, whether it is a leftover or
        // not.
        QCOMPARE(result.map.size(), 1);
    }

    void aChangeOneLevelDownCounts()
    {
        const QString gone = folder(u"Library/Application Support/Gone"_s, 120'000'000, 30);
        // Written after folder() has aged everything. The other way round the ageing would cover
        // this change too, and the folder would look untouched.
        test::writeFile(gone + u"/recent.log"_s, "x");
        QVERIFY(Engine::spaceScan({}, m_now).leftovers.isEmpty());
    }

    // The owner column is a small code that the test takes apart: "running:" is followed by an
    // application name, "cli:" by a path below the test's system root. An empty string leaves the
    // system without any trace.
    void installedOrRunningOwnersKeepTheirData_data()
    {
        QTest::addColumn<QString>("owner"); // how the owner shows up
        QTest::addColumn<bool>("leftover");
        QTest::newRow("nothing installed") << QString() << true;
        QTest::newRow("running app named Code") << u"running:Code"_s << false;
        QTest::newRow("code command in /usr/local/bin") << u"cli:usr/local/bin/code"_s << false;
        QTest::newRow("code command in /usr/bin") << u"cli:usr/bin/code"_s << false;
    }

    void installedOrRunningOwnersKeepTheirData()
    {
        QFETCH(QString, owner);
        // Large enough and 20 days old, so the folder is a leftover unless an owner for it is
        // found.
        folder(u".vscode"_s, 150'000'000, 20);
        // The prefixes are cut by length, 8 characters for "running:" and 4 for "cli:", so
        // "cli:usr/bin/code" becomes the file usr/bin/code below the root.
        if (owner.startsWith(u"running:"_s))
            m_home->platform().setRunningApplications({{owner.mid(8), {}, {}}});
        else if (owner.startsWith(u"cli:"_s))
            test::writeFile(m_home->platform().root() + u'/' + owner.mid(4), "#!/bin/sh\n");
        const auto result = Engine::spaceScan({}, m_now);
        QTEST(!result.leftovers.isEmpty(), "leftover");
        // An owner takes the folder off the leftovers only; it stays in the map.
        QCOMPARE(result.map.size(), 1);
    }

    // All three folders are big and old enough, so only ownership keeps them out. Editor is
    // matched by the running application; for the other two no application is set up, and their
    // names alone have to be enough.
    void ownedLibraryFoldersAreNoLeftovers()
    {
        folder(u"Library/Application Support/Editor"_s, 120'000'000, 30);
        folder(u"Library/Caches/com.apple.Safari"_s, 120'000'000, 30);
        folder(u"Library/Caches/ms-playwright"_s, 120'000'000, 30);
        m_home->platform().setRunningApplications({{u"Editor"_s, u"com.example.editor"_s, {}}});
        const auto result = Engine::spaceScan({}, m_now);
        QCOMPARE(result.map.size(), 3);
        QVERIFY(result.leftovers.isEmpty());
    }

    // The folders are created in another order than the expected one, so neither creation time nor
    // directory order can produce the result by chance. With equal sizes the sort has to keep the
    // order of discovery: home entries by name, then Application Support, then Caches.
    void equalSizesKeepDiscoveryOrder()
    {
        folder(u"Zeta"_s, 120'000'000, 30);
        folder(u"Library/Caches/Gone Cache"_s, 120'000'000, 30);
        folder(u"Library/Application Support/Gone Support"_s, 120'000'000, 30);
        folder(u".zed"_s, 120'000'000, 30);
        const auto result = Engine::spaceScan({}, m_now);
        QCOMPARE(pathsOf(result.map), QStringList({path(u".zed"_s), path(u"Zeta"_s),
                                                   path(u"Library/Application Support/Gone Support"_s),
                                                   path(u"Library/Caches/Gone Cache"_s)}));
        // Zeta is as large and as old as the others but missing here: a visible folder of the home
        // is mapped without being a leftover candidate.
        QCOMPARE(pathsOf(result.leftovers), QStringList({path(u".zed"_s),
                                                         path(u"Library/Application Support/Gone Support"_s),
                                                         path(u"Library/Caches/Gone Cache"_s)}));
    }

    // Linux's traces of installed programs, laid out in the test's own system root, decide
    // which folders of the data areas and which hidden home folders are leftovers. `extra`
    // adds one trace for the row: "exec:PATH" an executable at PATH below the root,
    // "entry:FILE:KEYS" a desktop entry in /usr/share/applications.
    void linuxOwnershipDecisions_data()
    {
        QTest::addColumn<QString>("candidate");
        // Further kinds understood by addTrace(): "file:PATH" is like exec but sets no execute
        // permission, "dir:PATH" makes a folder below the root, and "recent:PATH" and
        // "recentdir:PATH" put a new file or an empty folder inside the candidate itself.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("leftover");
        // Takes the expected result before the trace so that the trace can be left out, then
        // streams the values in the order of the columns, which Qt Test requires.
        const auto row = [](const char *tag, const QString &candidate, bool leftover, const QString &extra = {}) {
            QTest::newRow(tag) << candidate << extra << leftover;
        };
        row("desktop entry owns .vscode", u".vscode"_s, false);
        row("desktop entry owns ~/.config/Code", u".config/Code"_s, false);
        row("Flatpak owns its ~/.var/app home", u".var/app/org.gnome.Boxes"_s, false);
        row("Flatpak not installed", u".var/app/com.example.Gone"_s, true);
        row("fonts belong to the desktop", u".local/share/fonts"_s, false);
        row("gtk-* belongs to the desktop", u".config/gtk-3.0"_s, false);
        row("no trace at all", u".config/Slack"_s, true);
        // The entry itself is there, but the program named by its TryExec is not on disk, so the
        // entry does not count as an installed program.
        row("entry whose TryExec is missing", u".config/GoneChat"_s, true);
        row("package removed, config kept", u".config/discord"_s, true);
        row("installed package owns .mozilla", u".mozilla"_s, false);
        row("Linux dot folder, nothing installed", u".steam"_s, true);
        // The Snap's folder is called telegram-desktop, so the match has to see past case and
        // hyphen.
        row("Snap owns its data", u".local/share/TelegramDesktop"_s, false);
        // The folder snap/core22 does exist in the layout. Its name must not count as a program,
        // or any folder called core22 would be kept for good.
        row("Snap machinery owns nothing", u".config/core22"_s, true);
        row("command in /usr/local/bin", u".config/obs-studio"_s, false);
        row("command on PATH", u".config/blender"_s, false);
        // The file is Obsidian-1.5.3-x86_64.AppImage: the version and architecture have to be left
        // aside before its name matches obsidian.
        row("AppImage in ~/Applications", u".config/obsidian"_s, false);
        row("cache of a removed program", u".cache/gone-tool"_s, true);

        // The desktop's own folders, whatever is installed.
        row("thumbnails", u".cache/thumbnails"_s, false);
        row("Mesa's shader cache", u".cache/mesa_shader_cache_db"_s, false);
        row("GStreamer's registry", u".cache/gstreamer-1.0"_s, false);
        row("fontconfig", u".cache/fontconfig"_s, false);
        row("recently used files", u".local/share/recently-used.xbel"_s, false);

        // Packages contribute their names only when they ship a program.
        row("chromium with only chromium-common", u".cache/chromium"_s, true);
        // The package is installed, but its list holds only files under /usr/share/gimp, neither a
        // command nor a desktop entry, so it does not speak for the folder.
        row("GIMP with only gimp-data", u".config/GIMP"_s, true);
        row("package that ships a command", u".config/inkscape"_s, false);
        row("package that ships a desktop entry", u".config/gnome-boxes"_s, false);
        row("package that ships only documents", u".config/oldtool"_s, true);
        // Without a file list nobody can tell whether the package ships a program, and in that
        // doubt the folder is kept.
        row("package whose file list is missing", u".config/keepme"_s, false);
        // Its list does name a command, /usr/bin/gone-helper, but the package is in the section
        // libs, and that outweighs the command.
        row("library package", u".config/libgone"_s, true);

        // Tools that own their folders wherever they are installed.
        row("rustup off PATH", u".rustup"_s, false, u"exec:home/.cargo/bin/rustup"_s);
        // Here the trace lies inside the candidate folder itself, which is why the test ages the
        // folder only after the trace is laid.
        row("cargo off PATH", u".cargo"_s, false, u"exec:home/.cargo/bin/cargo"_s);
        row("rustup gone", u".rustup"_s, true);
        // The same path as in the row that keeps .rustup, but without execute permission: a file
        // merely bearing the tool's name is no proof that it is installed.
        row("rustup file that is no program", u".rustup"_s, true, u"file:home/.cargo/bin/rustup"_s);
        row("Brave's desktop entry", u".config/BraveSoftware"_s, false,
            u"entry:brave-browser.desktop:Name=Brave Web Browser\nExec=/usr/bin/brave-browser-stable %U\n"_s);
        row("Brave gone", u".config/BraveSoftware"_s, true);
        // The next rows give .gradle different owners, an IDE as desktop entry, Flatpak, Snap or
        // unpacked folder, none of which has gradle in its name. The last of them shows that it is
        // a leftover without any.
        row("gradle with a JetBrains Toolbox IDE", u".gradle"_s, false,
            u"entry:jetbrains-idea.desktop:Name=IntelliJ IDEA Ultimate 2024.1\nExec=/opt/idea/bin/idea.sh\n"_s);
        row("gradle with Android Studio from Flatpak", u".gradle"_s, false,
            u"dir:var/lib/flatpak/app/com.google.AndroidStudio/current"_s);
        row("gradle with the Snap of PyCharm", u".gradle"_s, false, u"dir:snap/pycharm-community"_s);
        row("gradle with Android Studio unpacked in the home", u".gradle"_s, false,
            u"exec:home/android-studio/bin/studio.sh"_s);
        row("gradle, nothing installed", u".gradle"_s, true);

        // The newest change anywhere inside, however deep.
        row("recent file deep inside", u".config/gone-deep"_s, false, u"recent:a/b/c/Cache_Data/f_000001"_s);
        // There is no file to carry the new time, so the walk has to look at the times of folders
        // as well.
        row("recent empty folder deep inside", u".config/gone-deep"_s, false, u"recentdir:a/b/c"_s);
    }

    void linuxOwnershipDecisions()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, extra);
        // The layout is the same for every row and also replaces PATH; cleanup() restores it.
        layOutLinuxSystem();
        // Created without an age, because addTrace() may still write inside it. The ageing follows
        // once everything is in place.
        const QString dir = folder(candidate, 150'000'000);
        addTrace(extra, dir);
        // A trace laid inside the folder is no change of it; a recent one is the only change.
        test::setModified(dir, m_now.addSecs(-30 * day));
        // Matches both kinds, recent and recentdir. The part after the first colon is the path
        // inside the folder, so "recentdir:a/b/c" makes only the innermost folder c a minute old.
        if (extra.startsWith(u"recent"_s))
            test::setModified(dir + u'/' + extra.section(u':', 1), m_now.addSecs(-60));
        const auto result = Engine::spaceScan({}, m_now);
        // Guards the rows that expect no leftover: they must not pass merely because the scan
        // missed the folder. The layout adds folders of its own to the home, so the test looks for
        // this one instead of comparing whole lists.
        QVERIFY2(pathsOf(result.map).contains(dir), qPrintable(pathsOf(result.map).join(u", "_s)));
        QTEST(pathsOf(result.leftovers).contains(dir), "leftover");
        // The check right before a move agrees with the scan.
        const SpaceItem item{dir, 150'000'000, candidate, u"~"_s};
        // The item is put together by hand, as a list from an earlier scan would hold it, and has
        // to be judged again from what is on disk: it stays in `still` exactly when the scan calls
        // it a leftover.
        QTEST(Engine::recheckLeftovers({item}, m_now).still.size() == 1, "leftover");
    }

    // Without dpkg, rpm is asked once which packages own the programs on disk; their names
    // count, a helper package's does not.
    void rpmNamesThePackagesOfThePrograms()
    {
        // layOutLinuxSystem() is not called here, so there is no dpkg status file and the scan has
        // to turn to rpm.
        const QString rpm = system(u"usr/bin/rpm"_s);
        test::writeFile(rpm, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(rpm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        desktopEntry(u"org.gnome.Boxes.desktop"_s, "Name=Boxes\nExec=/usr/bin/gnome-boxes\n");
        // The result carries a 1 and a line about a file without a package beside the useful
        // names. Neither may cause the names to be thrown away, and the stray line must not be
        // read as a package.
        m_home->platform().setProgramResult(
            rpm, {1, u"rpm\ngnome-boxes\nchromium-common\nfile /usr/bin/stray is not owned by any package\n"_s});
        folder(u".config/gnome-boxes"_s, 150'000'000, 30);
        const QString chromium = folder(u".cache/chromium"_s, 150'000'000, 30);

        const auto result = Engine::spaceScan({}, m_now);
        // chromium-common is in the answer but is only a helper package, so .cache/chromium
        // remains a leftover, while gnome-boxes keeps its folder.
        QCOMPARE(pathsOf(result.leftovers), QStringList(chromium));
        const QList<FakePlatform::ProgramRun> runs = m_home->platform().programRuns();
        QCOMPARE(runs.size(), 1);
        // The paths are passed as the installed system knows them, without the test's root in
        // front. The template ends in a backslash and an n, which rpm itself turns into a line
        // break. /usr/bin/gnome-boxes is not asked about, as the desktop entry names it but no
        // such file exists.
        QCOMPARE(runs[0].arguments,
                 QStringList({u"-qf"_s, u"--qf"_s, u"%{NAME}\\n"_s, u"/usr/bin/rpm"_s,
                              u"/usr/share/applications/org.gnome.Boxes.desktop"_s}));
    }

    void linuxDataAreasAreMappedEntryByEntry()
    {
        folder(u".config/Slack"_s, 150'000'000, 40);
        // Old enough, but at 1 MB too small for an entry of a data area, so it must appear in
        // neither list.
        folder(u".config/small"_s, 1'000'000, 40);
        // The data is two levels below ~/.local, yet the entry expected in the map is
        // ~/.local/bin, the direct child.
        folder(u".local/bin/tools"_s, 30'000'000);
        folder(u".cache/thumbnails"_s, 30'000'000);
        folder(u"Music"_s, 30'000'000);
        folder(u".local/share/.store"_s, 40'000'000, 40);
        const auto result = Engine::spaceScan({}, m_now);
        // Beside its data area, the rest of ~/.local is in the map too, entry by entry, and a
        // hidden entry of an area is ranked as well, though never taken for a leftover.
        QCOMPARE(pathsOf(result.map), QStringList({path(u".config/Slack"_s), path(u".local/share/.store"_s), path(u"Music"_s),
                                                   path(u".local/bin"_s), path(u".cache/thumbnails"_s)}));
        QCOMPARE(result.map[0].place, u"~/.config"_s);
        QCOMPARE(result.map[1].place, u"~/.local/share"_s);
        QCOMPARE(result.map[3].place, u"~/.local"_s);
        QCOMPARE(result.map[3].name, u"bin"_s);
        QCOMPARE(result.map[4].place, u"~/.cache"_s);
        QCOMPARE(result.leftovers.size(), 1);
        // The 40 days come from the age given to folder() above, counted back from the same m_now
        // the scan receives.
        QCOMPARE(result.leftovers[0].reasonEnglish, u"No installed program is called Slack; last changed 40 days ago"_s);
        QCOMPARE(result.leftovers[0].reasonIndonesian,
                 u"Tidak ada program terpasang bernama Slack; terakhir diubah 40 hari lalu"_s);
    }

    // One row for each level at which the scan lists entries, since a link or mount point has to
    // be recognised at every one of them.
    void linksAndMountPointsAreNotEntered_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("home entry") << u"sharelink"_s;
        QTest::newRow("entry of a data area") << u".config/linked"_s;
        QTest::newRow("entry beside a data area") << u".local/lib"_s;
        QTest::newRow("sandboxed application's folder") << u".var/app/org.example.Gone"_s;
        QTest::newRow("leftover candidate") << u".vscode"_s;
    }

    // A link is its own size and never what it points to; a file system mounted there is
    // not walked: at every level the scan looks at, neither is mapped nor a leftover.
    void linksAndMountPointsAreNotEntered()
    {
        QFETCH(QString, entry);
        // The target lies in the system root under a path the scan does not list. It is big and
        // old enough that following the link would put the entry in the map, and for a candidate
        // such as .vscode among the leftovers too.
        const QString target = system(u"elsewhere/share"_s);
        test::allocateFile(target + u"/data.bin"_s, 150'000'000);
        test::setModified(target, m_now.addSecs(-40 * day));
        // Only the parent folders are made; the entry itself has to stay free for the link.
        QDir().mkpath(QFileInfo(path(entry)).path());
        QVERIFY(QFile::link(target, path(entry)));
        const auto linked = Engine::spaceScan({}, m_now);
        QCOMPARE(Engine::size(path(entry)), qint64(0));
        QVERIFY(!pathsOf(linked.map).contains(path(entry)));
        QVERIFY(linked.leftovers.isEmpty());

        // The link has to go before the same path can serve as a mount point.
        QVERIFY(QFile::remove(path(entry)));
        // QVERIFY cannot be used in a lambda that returns a value, so the findings are packed into
        // a byte array and compared outside.
        const auto mounted = test::runWithPrivateMounts([&] {
            if (!test::mountTmpfs(path(entry)))
                return QByteArray("no mount");
            test::allocateFile(path(entry) + u"/data.bin"_s, 8'000'000);
            const auto result = Engine::spaceScan({}, m_now);
            const bool mapped = pathsOf(result.map).contains(path(entry));
            // The size is returned along with the mapping, since "not mapped" alone would not show
            // whether the 8 MB were counted.
            return QByteArray::number(Engine::size(path(entry))) + (mapped ? " mapped" : " not mapped");
        });
        // An empty result means that the mounts could not be set up. The checks on the link have
        // already run by then, so only the second half is skipped.
        if (!mounted)
            QSKIP("no private mount namespace here (not root)");
        QCOMPARE(*mounted, QByteArray("0 not mapped"));
    }

    void lastTouchedLooksAllTheWayDown()
    {
        const QString dir = folder(u"Old"_s, block, 30);
        test::writeFile(dir + u"/deep/inner/most/new.txt"_s, "x");
        // Everything is aged first and the one file is made newer afterwards; in the reverse order
        // the ageing would wipe out the newer time.
        test::setModified(dir, m_now.addSecs(-30 * day));
        const QString inner = dir + u"/deep/inner/most/new.txt"_s;
        test::setModified(inner, m_now.addSecs(-2 * day));
        // Neither the time of the outer folder, 30 days back, nor that of the folders in between
        // may win: the newest time of the whole tree is the answer.
        QCOMPARE(Engine::lastTouched(dir), m_now.addSecs(-2 * day));
        // Asked whether anything changed after a moment, it stops at the first that did.
        QVERIFY(Engine::lastTouched(dir, m_now.addSecs(-14 * day)) >= m_now.addSecs(-14 * day));
        // A missing path yields a time far in the past instead of an error, so it compares as
        // older than any cut-off.
        QVERIFY(Engine::lastTouched(path(u"missing"_s)) < m_now.addYears(-100));
    }

    void lastTouchedNeverFollowsALink()
    {
        const QString outside = folder(u"Elsewhere"_s, block); // changed now
        const QString dir = folder(u"Old"_s, block);
        // The link is laid before the ageing, as creating it changes the time of the folder. What
        // it points to was written just now, and that time would show in the result if the walk
        // went through the link.
        QVERIFY(QFile::link(outside, dir + u"/link"_s));
        test::setModified(dir, m_now.addSecs(-30 * day));
        QCOMPARE(Engine::lastTouched(dir), m_now.addSecs(-30 * day));
    }

private:
    QString path(const QString &relative) const { return m_home->path(relative); }

    // A folder holding `bytes` of allocated data, optionally untouched for `daysAgo` days.
    QString folder(const QString &relative, qint64 bytes, int daysAgo = 0)
    {
        // Relies on m_home and m_now, so it works only after init(). An age of 0 leaves the times
        // as they are just after writing.
        const QString dir = path(relative);
        test::allocateFile(dir + u"/data.bin"_s, bytes);
        if (daysAgo > 0)
            test::setModified(dir, m_now.addSecs(-daysAgo * day));
        return dir;
    }

    // The path is given without a leading slash: usr/bin/rpm stands for /usr/bin/rpm of the system
    // under test.
    QString system(const QString &relative) const { return m_home->platform().root() + u'/' + relative; }

    // One more trace of an installed program, or a recent change inside `dir`.
    void addTrace(const QString &extra, const QString &dir)
    {
        // Cut at the first colon only. In "entry:x.desktop:Name=X" the kind is entry, and the rest
        // is cut once more into the file name and the keys, which may hold further colons. An
        // empty string matches no kind and lays nothing.
        const QString kind = extra.section(u':', 0, 0);
        const QString rest = extra.section(u':', 1);
        if (kind == u"exec"_s || kind == u"file"_s) {
            test::writeFile(system(rest), "#!/bin/sh\n");
            if (kind == u"exec"_s)
                QVERIFY(QFile::setPermissions(system(rest), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        } else if (kind == u"entry"_s) {
            desktopEntry(rest.section(u':', 0, 0), rest.section(u':', 1).toUtf8());
        } else if (kind == u"dir"_s) {
            QVERIFY(QDir().mkpath(system(rest)));
        } else if (kind == u"recent"_s) {
            test::writeFile(dir + u'/' + rest, "written a minute ago");
        } else if (kind == u"recentdir"_s) {
            QVERIFY(QDir().mkpath(dir + u'/' + rest));
        }
    }

    // A package as dpkg records it: its stanza in the status file and its file list.
    static QByteArray package(const char *name, const char *status, const char *section = "misc")
    {
        // The empty line at the end closes the stanza, so several results can simply be joined
        // into one status file.
        return QByteArray("Package: ") + name + "\nStatus: " + status + "\nSection: " + section
            + "\nArchitecture: amd64\n\n";
    }

    void fileList(const QString &name, const QByteArray &files)
    {
        // Each list starts with folder lines, so the reader must not take every line for a file
        // that the package ships.
        test::writeFile(system(u"var/lib/dpkg/info/"_s + name + u".list"_s), "/.\n/usr\n" + files);
    }

    void desktopEntry(const QString &fileName, const QByteArray &keys)
    {
        // The keys are appended to the opened group as they are, one per line, each ending in a
        // line break.
        test::writeFile(system(u"usr/share/applications/"_s + fileName), "[Desktop Entry]\nType=Application\n" + keys);
    }

    // Installed: Visual Studio Code (desktop entry), Firefox ESR (package), Boxes
    // (Flatpak), Telegram (Snap), obs and blender (commands, one found through PATH), Obsidian
    // (AppImage); Inkscape and GNOME Boxes as packages whose programs are not on disk here,
    // keepme whose file list is missing. Gone: a chat program whose entry's TryExec is
    // missing, Discord (package removed with its configuration kept), Chromium and GIMP
    // (only their shared files left), oldtool (only documents left), a library.
    void layOutLinuxSystem()
    {
        // The program named in Exec is not on disk here and there is no TryExec, so the entry has
        // to count by itself. StartupWMClass supplies the short name Code.
        desktopEntry(u"code.desktop"_s, "Name=Visual Studio Code\nExec=/usr/share/code/code --unity-launch %F\n"
                                        "StartupWMClass=Code\n");
        desktopEntry(u"gonechat.desktop"_s, "Name=Gone Chat\nExec=gonechat %U\nTryExec=gonechat\n");
        test::writeFile(system(u"var/lib/dpkg/status"_s),
                        package("firefox-esr", "install ok installed", "web")
                            + package("discord", "deinstall ok config-files")
                            + package("chromium-common", "install ok installed", "web")
                            + package("gimp-data", "install ok installed", "graphics")
                            + package("inkscape", "install ok installed", "graphics")
                            + package("gnome-boxes", "install ok installed", "admin")
                            + package("oldtool", "install ok installed")
                            + package("keepme", "install ok installed")
                            + package("libgone1", "install ok installed", "libs"));
        fileList(u"firefox-esr"_s, "/usr/bin\n/usr/bin/firefox-esr\n/usr/lib/firefox-esr/firefox-esr\n");
        // The last line is the bare folder /usr/share/applications, not an entry in it. Taking it
        // for a shipped desktop entry would turn this helper package into an owner.
        fileList(u"chromium-common"_s, "/usr/share/chromium/extensions\n/usr/lib/chromium/chrome_crashpad_handler\n"
                                       "/usr/share/applications\n");
        fileList(u"gimp-data"_s, "/usr/share/gimp/2.0/brushes/Basic/hardness-025.gbr\n");
        fileList(u"inkscape"_s, "/usr/bin/inkscape\n/usr/share/inkscape/ui/units.xml\n");
        // Written directly rather than through fileList(), because the architecture is part of
        // this file's name and the scan has to find the list under that form too.
        test::writeFile(system(u"var/lib/dpkg/info/gnome-boxes:amd64.list"_s),
                        "/usr/share/applications/org.gnome.Boxes.desktop\n/usr/libexec/gnome-boxes-search-provider\n");
        fileList(u"oldtool"_s, "/usr/share/doc/oldtool/copyright\n/usr/share/man/man1/oldtool.1.gz\n");
        fileList(u"libgone1"_s, "/usr/lib/x86_64-linux-gnu/libgone.so.1\n/usr/bin/gone-helper\n");
        // This Flatpak is installed for the user, in the home; the Android Studio row lays one in
        // the system's var/lib/flatpak instead.
        QDir().mkpath(path(u".local/share/flatpak/app/org.gnome.Boxes/current"_s));
        // Only telegram-desktop is an application here; core22, bin and snapd belong to Snap
        // itself and must not own folders.
        for (const QString &snap : {u"telegram-desktop"_s, u"core22"_s, u"bin"_s, u"snapd"_s})
            QDir().mkpath(system(u"snap/"_s + snap));
        test::writeFile(system(u"usr/local/bin/obs"_s), "#!/bin/sh\n");
        test::writeFile(system(u"opt/tools/bin/blender"_s), "#!/bin/sh\n");
        // Saved before the change; a value in m_path is also what tells cleanup() that there is
        // something to restore.
        m_path = qgetenv("PATH");
        // The first entry is relative and the second is meant below the test's root, where blender
        // was just written. The row for blender passes only if PATH is looked up there.
        qputenv("PATH", "relative/bin:/opt/tools/bin");
        test::writeFile(path(u"Applications/Obsidian-1.5.3-x86_64.AppImage"_s), "AI");
    }

    // Made anew for each test and row; path(), folder() and system() all go through it.
    std::unique_ptr<test::TestHome> m_home;
    // The one clock of a test: ages are counted back from it, and it is handed to the scan as the
    // present.
    QDateTime m_now;
    std::optional<QByteArray> m_path; // PATH before a test changed it
};

// Runs on a QCoreApplication, as nothing here needs a window or a display.
QTEST_GUILESS_MAIN(SpaceScanTest)
#include "tst_space_scan.moc"
