// SPDX-License-Identifier: GPL-3.0-or-later
// Which applications are running: a fake /proc and fake applications folders stand in for the
// system, so every rule is checked against processes this test describes.
#include "engine/platform/linux/LinuxRunningApps.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// The desktop entry of a shown application with these keys.
QByteArray app(const QByteArray &keys)
{
    // The keys land straight after the group header, so a body may carry further groups after a
    // blank line, as the Activatable entry does.
    return "[Desktop Entry]\nType=Application\n" + keys;
}

// The desktop entries every fixture holds: folder ("user" comes first), file, contents.
struct CatalogueEntry {
    // Becomes <root>/<dir>/applications, so the value is one of the three folder names that scan()
    // passes on.
    QString dir;
    // May hold a sub-folder, which becomes part of the id: kde/org.kde.dolphin.desktop is expected
    // as kde-org.kde.dolphin.
    QString file;
    // May contain @ROOT@, which the fixture replaces with its temporary folder before writing the
    // file.
    QByteArray body;
};

// Every row of the tests below is matched against this whole list, so a new entry can change the
// answer of an unrelated row. Several entries compete on purpose: two launch gimp-2.10, and two
// files share the name org.mozilla.firefox.desktop in different folders.
const QList<CatalogueEntry> catalogue = {
    {u"system"_s, u"org.gnome.Nautilus.desktop"_s,
     "# Comments come before the group\n[Desktop Entry]\nName[de]=Dateien\nName[id]=Berkas\n"
     "Name=Files\nType=Application\nExec=nautilus --new-window %U\n\n"
     "[Desktop Action new-window]\nName=New Window\nExec=nautilus-action --new-window\n"},
    {u"system"_s, u"firefox-esr.desktop"_s,
     app("Name=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n")},
    {u"system"_s, u"org.mozilla.firefox.desktop"_s, app("Name=Firefox\nExec=firefox %u\n")},
    {u"user"_s, u"org.mozilla.firefox.desktop"_s, app("Name=My Firefox\nExec=firefox -P mine %u\n")},
    {u"system"_s, u"gimp.desktop"_s, app("Name=GIMP (Debian)\nExec=gimp-2.10 %U\n")},
    {u"flatpak"_s, u"org.gimp.GIMP.desktop"_s,
     app("Name=GNU Image Manipulation Program\n"
         "Exec=/usr/bin/flatpak run --branch=stable --command=gimp-2.10 org.gimp.GIMP @@u %U @@\n")},
    {u"system"_s, u"org.gnome.Evolution-alarm-notify.desktop"_s,
     app("Name=Evolution Alarm Notify\nExec=/usr/libexec/evolution-data-server/evolution-alarm-notify\n")},
    {u"system"_s, u"kde/org.kde.dolphin.desktop"_s, app("Name=Dolphin\nExec=dolphin %u\n")},
    {u"system"_s, u"editor.desktop"_s,
     app("Name=My Editor\nExec=env GDK_BACKEND=x11 \"/opt/My Editor/editor\" %F\n")},
    {u"system"_s, u"thunderbird.desktop"_s, app("Name=Thunderbird Mail\nExec=thunderbird %u\n")},
    {u"system"_s, u"steam.desktop"_s, app("Name=Steam\nExec=sh -c \"steam %U\"\nTryExec=steam\n")},
    {u"system"_s, u"org.gnome.Meld.desktop"_s, app("Name=Meld\nExec=meld %F\n")},
    {u"system"_s, u"python3.11.desktop"_s, app("Name=Python (v3.11)\nExec=python3.11\nTerminal=true\n")},
    {u"system"_s, u"claude-desktop.desktop"_s,
     app("Name=Claude\nExec=claude-desktop %u\nStartupWMClass=Claude\n")},
    {u"system"_s, u"arc.desktop"_s, app("Name=Arc\nExec=arc-launcher\nStartupWMClass=arc-browser\n")},
    {u"system"_s, u"google-chrome.desktop"_s,
     app("Name=Google Chrome\nExec=/opt/google/chrome/google-chrome %U\n")},
    {u"system"_s, u"brave-browser.desktop"_s,
     app("Name=Brave Web Browser\nExec=@ROOT@/usr/bin/brave-browser-stable %U\n")},
    {u"system"_s, u"org.gnome.gedit.desktop"_s, app("Name=Text Editor\nExec=/usr/bin/gedit %U\n")},
    {u"system"_s, u"helper.desktop"_s, app("Name=Helper\nExec=helper\nNoDisplay=true\n")},
    {u"user"_s, u"vlc.desktop"_s, app("Name=VLC media player\nExec=/usr/bin/vlc %U\nHidden=true\n")},
    {u"system"_s, u"vlc.desktop"_s, app("Name=VLC media player\nExec=/usr/bin/vlc --started-from-file %U\n")},
    {u"system"_s, u"org.example.Activatable.desktop"_s,
     app("Name=Activatable\nDBusActivatable=true\n\n"
         "[Desktop Action new]\nName=New\nExec=activatable-tool\n")},
    {u"system"_s, u"website.desktop"_s,
     "[Desktop Entry]\nType=Link\nName=Website\nURL=https://example.org\nExec=webby\n"},
};

// Filled by position in the test rows, so the order of the fields matters; a row writes {} for a
// field it skips and stops after the last one it needs.
struct FakeProcess {
    QString comm;
    QString exe;
    // Just the last part of the cgroup path. Left empty, the process sits in a plain session scope
    // that names no application.
    QString unit = {};      // the systemd unit the process runs in
    QString flatpakId = {}; // the sandboxed application, if any
    QStringList argv = {};  // just the executable when left empty
    QString appImage = {};  // the AppImage it was started from, as its runtime tells
};

// A temporary root holding proc/ and three applications folders, filled with the catalogue.
class Fixture {
public:
    // Builds the folders in the order they depend on each other: the catalogue, then the launcher
    // script, then the bin folder, then the link between the two. Processes are added afterwards
    // by each test.
    Fixture()
    {
        QVERIFY(m_dir.isValid());
        for (const CatalogueEntry &entry : catalogue)
            test::writeFile(appsDir(entry.dir) + u'/' + entry.file, expand(entry.body));
        // Brave's launcher in a bin folder is a link into the folder Brave lives in.
        test::writeFile(expand(u"@ROOT@/opt/brave.com/brave/brave-browser"_s), "#!/bin/sh\n");
        // QFile::link creates no missing parent folders, so the bin folder has to exist first.
        QVERIFY(QDir().mkpath(expand(u"@ROOT@/usr/bin"_s)));
        // The first argument is what the link points to, the second is the link. The catalogue's
        // Exec names the link, so Brave's install folder shows up only once the link is resolved.
        QVERIFY(QFile::link(expand(u"@ROOT@/opt/brave.com/brave/brave-browser"_s),
                            expand(u"@ROOT@/usr/bin/brave-browser-stable"_s)));
    }

    // Works on its by-value copy, because QString::replace changes the string in place. The
    // temporary path is known only at run time, hence the @ROOT@ mark in the constant data.
    QString expand(QString text) const { return text.replace(u"@ROOT@"_s, m_dir.path()); }
    QByteArray expand(const QByteArray &text) const { return expand(QString::fromUtf8(text)).toUtf8(); }
    QString procDir() const { return m_dir.path() + u"/proc"_s; }
    QString appsDir(const QString &name) const { return m_dir.path() + u'/' + name + u"/applications"_s; }

    // Writes the per-process files in the layout the kernel uses. A pid can be added once per
    // fixture, because the exe link cannot be created over an existing one.
    void addProcess(int pid, const FakeProcess &process) const
    {
        const QString dir = procDir() + u'/' + QString::number(pid);
        test::writeFile(dir + u"/comm"_s, process.comm.toUtf8() + '\n');
        QByteArray cmdline;
        // The kernel ends each argument with a zero byte, the last one included: python3 and meld
        // become "/usr/bin/python3\0/usr/bin/meld\0". An argument with spaces stays one argument.
        for (const QString &arg : process.argv.isEmpty() ? QStringList{process.exe} : process.argv)
            cmdline.append(expand(arg).toUtf8()).append('\0');
        test::writeFile(dir + u"/cmdline"_s, cmdline);
        const QString cgroup = process.unit.isEmpty() ? u"session-2.scope"_s
                                                      : u"user@1000.service/app.slice/"_s + process.unit;
        test::writeFile(dir + u"/cgroup"_s, "0::/user.slice/user-1000.slice/" + cgroup.toUtf8() + '\n');
        // The target need not exist: the text of the link carries the information, which also
        // allows a target such as "/usr/bin/gedit (deleted)".
        QVERIFY(QFile::link(expand(process.exe), dir + u"/exe"_s));
        // Variables are separated by zero bytes too. HOME comes first, so APPIMAGE has to be found
        // behind another variable. The zero byte is added as a QByteArray or a char, since a
        // string literal would end at it.
        test::writeFile(dir + u"/environ"_s,
                        process.appImage.isEmpty() ? QByteArray("HOME=/home/u") + '\0'
                                                   : "HOME=/home/u" + QByteArray(1, '\0') + "APPIMAGE="
                                                         + process.appImage.toUtf8() + '\0');
        // Seen from outside, the root folder of a sandboxed process is proc/<pid>/root, so this is
        // the file the sandbox has at its top. Without an id the file is absent, which marks an
        // ordinary process.
        if (!process.flatpakId.isEmpty())
            test::writeFile(dir + u"/root/.flatpak-info"_s,
                            "[Application]\nname=" + process.flatpakId.toUtf8()
                                + "\nruntime=runtime/org.gnome.Platform/x86_64/45\n\n"
                                  "[Instance]\ninstance-id=1234\n");
    }

    QList<RunningApp> scan() const
    {
        // The order of the folders is their precedence: for the same file name the user's copy
        // beats the system's.
        return scanRunningApps(
            {procDir(), {appsDir(u"user"_s), appsDir(u"system"_s), appsDir(u"flatpak"_s)}});
    }

private:
    // Deletes the whole tree when the fixture goes out of scope.
    QTemporaryDir m_dir;
};

// An empty part keeps its separators, so an application without a bundle path ends in " | " and a
// bare process reads "vlc |  | ".
QStringList describe(const QList<RunningApp> &apps)
{
    QStringList lines;
    for (const RunningApp &app : apps)
        lines.append(app.name + u" | "_s + app.bundleId + u" | "_s + app.bundlePath);
    return lines;
}

// Sets an environment variable for one scope, or unsets it when `value` is empty.
class ScopedEnv {
public:
    // The old state is saved in the initialisers, before the body changes the variable. The name
    // is kept as a pointer, so it must outlive the object, as a string literal does.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    // Runs on an early return as well, so a failing QCOMPARE does not leak the changed variable
    // into the next row.
    ~ScopedEnv() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char *m_name;
    // Kept apart from the old value because qgetenv returns an empty array both for an unset and
    // for an empty variable.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Lets QVariant carry the type, which is how test columns are stored. It stands at global scope
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(FakeProcess)

class RunningAppsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row sets one process against the full catalogue. Many rows add clues that match nothing
    // or point elsewhere, so they check which clue counts as well as whether it is understood.
    void namesTheApplicationOfAProcess_data()
    {
        QTest::addColumn<FakeProcess>("process");
        QTest::addColumn<QString>("expected"); // name | bundle id | bundle path

        // The executable name also fits gimp.desktop, in a folder searched before the flatpak one,
        // yet the sandbox id decides.
        QTest::newRow("flatpak id wins over a matching system entry")
            << FakeProcess{u"gimp-2.10"_s, u"/app/bin/gimp-2.10"_s, {}, u"org.gimp.GIMP"_s}
            << u"GNU Image Manipulation Program | org.gimp.GIMP | "_s;
        // The id is known even though no entry describes it, so it is reported with the process
        // name as the name.
        QTest::newRow("flatpak app without an entry")
            << FakeProcess{u"tool"_s, u"/app/bin/tool"_s, {}, u"com.example.Tool"_s}
            << u"tool | com.example.Tool | "_s;
        // Taking away "app-", the launcher "gnome-" and "-1234.scope" leaves org.gnome.Nautilus.
        // The translated names stand before Name= in that entry, and the action group has a Name=
        // of its own; neither may be shown.
        QTest::newRow("unit with a launcher prefix, Name= over Name[xx]=")
            << FakeProcess{u"pool-0"_s, u"/usr/libexec/nautilus-helper"_s,
                           u"app-gnome-org.gnome.Nautilus-1234.scope"_s}
            << u"Files | org.gnome.Nautilus | "_s;
        // Here nothing stands between "app-" and the id. Both the user and the system folder hold
        // this file, and the user's name is expected.
        QTest::newRow("unit without a prefix, the first folder's copy wins")
            << FakeProcess{u"Web Content"_s, u"/usr/lib/firefox/firefox"_s,
                           u"app-org.mozilla.firefox-5678.scope"_s}
            << u"My Firefox | org.mozilla.firefox | "_s;
        // systemd writes a dash inside a name as \x2d, so firefox\x2desr is firefox-esr.
        // Undecoded, it would match no file name.
        QTest::newRow("escaped unit")
            << FakeProcess{u"glxtest"_s, u"/usr/libexec/glxtest"_s, u"app-gnome-firefox\\x2desr-1234.scope"_s}
            << u"Firefox ESR | firefox-esr | "_s;
        // Autostarted applications run in a service whose id ends at the @ sign, with no number
        // behind it.
        QTest::newRow("autostart service")
            << FakeProcess{u"evo-alarm"_s, u"/usr/libexec/evo-alarm"_s,
                           u"app-gnome-org.gnome.Evolution\\x2dalarm\\x2dnotify@autostart.service"_s}
            << u"Evolution Alarm Notify | org.gnome.Evolution-alarm-notify | "_s;
        // The sandbox helper itself runs outside, with no .flatpak-info to read, so the id has to
        // come from the unit.
        QTest::newRow("flatpak scope outside the sandbox")
            << FakeProcess{u"bwrap"_s, u"/usr/bin/bwrap"_s, u"app-flatpak-org.gimp.GIMP-99.scope"_s}
            << u"GNU Image Manipulation Program | org.gimp.GIMP | "_s;
        // The unit decodes to nothing-here, which no entry has, so the search must go on to the
        // executable instead of stopping.
        QTest::newRow("unknown unit, exec name of an entry in a sub-folder")
            << FakeProcess{u"dolphin"_s, u"/usr/bin/dolphin"_s, u"app-gnome-nothing\\x2dhere-3.scope"_s}
            << u"Dolphin | kde-org.kde.dolphin | "_s;
        // Neither env nor its GDK_BACKEND=x11 assignment is the program, and the quotes keep the
        // space inside one path.
        QTest::newRow("quoted exec path after env")
            << FakeProcess{u"editor"_s, u"/opt/My Editor/editor"_s} << u"My Editor | editor | "_s;
        // Process name and executable are both thunderbird-bin; the launcher's name survives just
        // in the first argument.
        QTest::newRow("argv[0] name")
            << FakeProcess{u"thunderbird-bin"_s, u"/usr/lib/thunderbird/thunderbird-bin"_s, {}, {},
                           {u"thunderbird"_s}}
            << u"Thunderbird Mail | thunderbird | "_s;
        // The program in Exec is sh, which says nothing about the application, so TryExec supplies
        // the name.
        QTest::newRow("TryExec behind a shell launcher")
            << FakeProcess{u"steam"_s, u"/usr/games/steam"_s} << u"Steam | steam | "_s;
        // The executable is the interpreter, and python3.11.desktop launches exactly that. The
        // script must win, or each Python program would be listed as Python.
        QTest::newRow("script run by its interpreter")
            << FakeProcess{u"meld"_s, u"/usr/bin/python3.11"_s, {}, {},
                           {u"/usr/bin/python3"_s, u"/usr/bin/meld"_s}}
            << u"Meld | org.gnome.Meld | "_s;
        // The executable is called electron, which no entry launches.
        QTest::newRow("StartupWMClass equal to the process name")
            << FakeProcess{u"Claude"_s, u"/usr/lib/claude-desktop/electron"_s, {}, {},
                           {u"/usr/lib/claude-desktop/electron"_s, u"/usr/lib/claude-desktop/app.asar"_s}}
            << u"Claude | claude-desktop | "_s;
        // Process name and first argument are arc-main, which matches nothing; arc-browser, the
        // file name of the executable, equals the class.
        QTest::newRow("StartupWMClass equal to the executable's name")
            << FakeProcess{u"arc-main"_s, u"/usr/lib/arc/arc-browser"_s, {}, {}, {u"arc-main"_s}}
            << u"Arc | arc | "_s;
        // chrome and google-chrome differ as names, but both files lie in /opt/google/chrome.
        QTest::newRow("install folder")
            << FakeProcess{u"chrome"_s, u"/opt/google/chrome/chrome"_s}
            << u"Google Chrome | google-chrome | "_s;
        // The kernel appends " (deleted)" to the link, and the command line is a single string
        // with an option in it.
        QTest::newRow("executable replaced by an upgrade")
            << FakeProcess{u"gedit"_s, u"/usr/bin/gedit (deleted)"_s, {}, {},
                           {u"/usr/bin/gedit --gapplication-service"_s}}
            << u"Text Editor | org.gnome.gedit | "_s;
        // The entry launches a link in usr/bin, while the process runs from opt/brave.com/brave;
        // the two meet only where the link leads.
        QTest::newRow("install folder behind a linked launcher")
            << FakeProcess{u"brave"_s, u"@ROOT@/opt/brave.com/brave/brave"_s}
            << u"Brave Web Browser | brave-browser | "_s;
        // Several entries launch programs in /usr/bin, so sharing that folder proves no kinship.
        QTest::newRow("a bin folder is no install folder, so the process name")
            << FakeProcess{u"unrelated-tool"_s, u"/usr/bin/unrelated-tool"_s} << u"unrelated-tool |  | "_s;
        QTest::newRow("NoDisplay entry ignored")
            << FakeProcess{u"helper"_s, u"/usr/libexec/helper"_s} << u"helper |  | "_s;
        // The user's copy with Hidden=true removes the application altogether; the system's copy
        // does not step in for it.
        QTest::newRow("Hidden copy in the first folder hides the entry")
            << FakeProcess{u"vlc"_s, u"/usr/bin/vlc"_s} << u"vlc |  | "_s;
        QTest::newRow("Type other than Application ignored")
            << FakeProcess{u"webby"_s, u"/usr/bin/webby"_s} << u"webby |  | "_s;
        // activatable-tool is launched by an action group alone, so it does not identify the
        // application.
        QTest::newRow("keys of other groups ignored")
            << FakeProcess{u"activatable-to"_s, u"/usr/bin/activatable-tool"_s} << u"activatable-to |  | "_s;
        QTest::newRow(".app bundle")
            << FakeProcess{u"foo"_s, u"/home/u/Applications/Foo.app/Contents/MacOS/foo"_s}
            << u"foo |  | /home/u/Applications/Foo.app"_s;
        QTest::newRow("AppImage: the image file, not its temporary mount")
            << FakeProcess{u"obsidian"_s, u"/tmp/.mount_Obsidi3xQ/obsidian"_s, {}, {}, {},
                           u"/home/u/Applications/Obsidian-1.5.3.AppImage"_s}
            << u"obsidian |  | /home/u/Applications/Obsidian-1.5.3.AppImage"_s;
        // Two folders of the path end in .app, and the innermost is the bundle of this process.
        QTest::newRow("helper bundle inside an .app")
            << FakeProcess{u"renderer"_s,
                           u"/x/Outer.app/Contents/Frameworks/Inner Helper.app/Contents/MacOS/renderer"_s}
            << u"renderer |  | /x/Outer.app/Contents/Frameworks/Inner Helper.app"_s;
    }

    void namesTheApplicationOfAProcess()
    {
        QFETCH(FakeProcess, process);
        QFETCH(QString, expected);
        // A new fixture for each row, so the one process is all there is to find.
        const Fixture fixture;
        fixture.addProcess(4242, process);
        // Comparing whole lists also proves that nothing else is reported.
        QCOMPARE(describe(fixture.scan()), QStringList{expected});
    }

    // Firefox and Chrome each run twice and must appear once, at the place of their lowest pid: 9
    // Chrome, 10 Firefox, 30 and 31 the two tools. Sorted as text, 10 would come before 9 and
    // Firefox would lead.
    void listsEachApplicationOnceInProcessOrder()
    {
        const Fixture fixture;
        // Created out of order: the listing must follow the process ids, compared as numbers.
        fixture.addProcess(100, {u"firefox-esr"_s, u"/usr/lib/firefox-esr/firefox-esr"_s});
        // Has the same name as pid 30 but no id, so the two stay separate applications.
        fixture.addProcess(31, {u"tool"_s, u"/usr/bin/tool"_s});
        // Recognised by its unit, whereas pid 100 is recognised by its executable; both lead to
        // firefox-esr and are merged.
        fixture.addProcess(10, {u"Web Content"_s, u"/usr/libexec/glxtest"_s,
                                u"app-gnome-firefox\\x2desr-7.scope"_s});
        fixture.addProcess(30, {u"tool"_s, u"/app/bin/tool"_s, {}, u"com.example.Tool"_s});
        // Chrome rewrites its command line into one space-separated argument.
        fixture.addProcess(11, {u"chrome"_s, u"/opt/google/chrome/chrome"_s, {}, {},
                                {u"/opt/google/chrome/chrome --type=renderer"_s}});
        fixture.addProcess(9, {u"chrome"_s, u"/opt/google/chrome/chrome"_s});
        // A kernel thread has an empty command line; a process may be gone before it is read.
        test::writeFile(fixture.procDir() + u"/2/comm"_s, "kthreadd\n");
        test::writeFile(fixture.procDir() + u"/2/cmdline"_s, {});
        // A folder without any files, as if the process ended between the listing and the reading.
        QVERIFY(QDir().mkpath(fixture.procDir() + u"/12"_s));
        // Complete enough to be listed, so it would show up if a folder whose name is not a number
        // were read.
        test::writeFile(fixture.procDir() + u"/self/comm"_s, "imposter\n");
        // The explicit length of 9 keeps the closing zero byte after the eight letters.
        test::writeFile(fixture.procDir() + u"/self/cmdline"_s, QByteArray("imposter\0", 9));

        QCOMPARE(describe(fixture.scan()),
                 (QStringList{u"Google Chrome | google-chrome | "_s, u"Firefox ESR | firefox-esr | "_s,
                              u"tool | com.example.Tool | "_s, u"tool |  | "_s}));
    }

    // An empty value in a row means the variable is unset, because ScopedEnv treats it so.
    void defaultApplicationDirsFollowTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("dataDirs");
        QTest::addColumn<QStringList>("expected"); // @HOME@ is the home folder

        const QString userFlatpak = u"@HOME@/.local/share/flatpak/exports/share/applications"_s;
        const QString systemFlatpak = u"/var/lib/flatpak/exports/share/applications"_s;
        QTest::newRow("defaults")
            << QByteArray() << QByteArray()
            << QStringList{u"@HOME@/.local/share/applications"_s, u"/usr/local/share/applications"_s,
                           u"/usr/share/applications"_s, userFlatpak, systemFlatpak};
        // The user's flatpak folder moves along with the data home, while the system's is fixed.
        // The trailing slash of /b/ leaves no double slash behind.
        QTest::newRow("set")
            << QByteArray("/data/home") << QByteArray("/a:/b/")
            << QStringList{u"/data/home/applications"_s, u"/a/applications"_s, u"/b/applications"_s,
                           u"/data/home/flatpak/exports/share/applications"_s, systemFlatpak};
        // A relative data home counts as unset. The system flatpak folder is named first in the
        // list and keeps that place, so its usual copy at the end is dropped; /usr/share/ equals
        // /usr/share, and the empty and relative parts are skipped.
        QTest::newRow("relative ignored, duplicates dropped")
            << QByteArray("relative/home")
            << QByteArray("/var/lib/flatpak/exports/share:/usr/share:relative::/usr/share/")
            << QStringList{u"@HOME@/.local/share/applications"_s, systemFlatpak, u"/usr/share/applications"_s,
                           userFlatpak};
    }

    void defaultApplicationDirsFollowTheEnvironment()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, dataDirs);
        QFETCH(QStringList, expected);
        const ScopedEnv home("XDG_DATA_HOME", dataHome);
        const ScopedEnv dirs("XDG_DATA_DIRS", dataDirs);
        // Filled in here because the home folder depends on who runs the test.
        expected.replaceInStrings(u"@HOME@"_s, QDir::homePath());
        QCOMPARE(defaultApplicationDirs(), expected);
    }

    // What runs on the machine is unknown, so the one thing checked is that each application has a
    // name; an empty list passes too.
    void scansTheRealSystem()
    {
        // Only the folders are given; the other field keeps its default instead of pointing at a
        // fixture.
        const QList<RunningApp> apps = scanRunningApps({.applicationDirs = defaultApplicationDirs()});
        for (const RunningApp &app : apps)
            QVERIFY2(!app.name.isEmpty(), qPrintable(app.bundleId));
    }
};

QTEST_GUILESS_MAIN(RunningAppsTest)
#include "tst_running_apps.moc"
