// SPDX-License-Identifier: GPL-3.0-or-later
// Starting at login: an XDG autostart entry, which every freedesktop.org session reads.
// Its command adds --autostart, so a launch at login can be told from one by the user.
#include "engine/platform/linux/LinuxPlatform.h"

#include "core/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <cstring>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Quotes an argument of the Exec key as the desktop entry rules ask: inside double quotes,
// with `"`, `` ` ``, `$` and `\` escaped by a backslash, and each backslash doubled once more
// because the value itself is a string with escapes.
QString quotedArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u"\\"_s, u"\\\\"_s);
    quoted.replace(u"%"_s, u"%%"_s);
    return u'"' + quoted + u'"';
}

QByteArray autostartEntry(const QString &program)
{
    const QString lines[] = {
        u"[Desktop Entry]"_s,
        u"Type=Application"_s,
        u"Name=Kavo"_s,
        u"Comment=Gets disk space back safely"_s,
        u"Exec=%1 --autostart"_s.arg(quotedArgument(program)),
        u"Terminal=false"_s,
        u"X-GNOME-Autostart-enabled=true"_s,
    };
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return text;
}

// The program the entry starts. A Kavo run from its build folder registers the installed
// copy when there is one (the build folder is for development and may be gone by the next
// login); an installed Kavo or an AppImage registers itself.
QString loginProgram(const LinuxPlatform &platform)
{
    const QString running = platform.ownBundlePath();
    const QStringList installed{platform.homeDir() + u"/.local/bin/kavo"_s,
                                platform.systemPath(u"/usr/local/bin/kavo"_s),
                                platform.systemPath(u"/usr/bin/kavo"_s)};
    if (installed.contains(running) || !qEnvironmentVariableIsEmpty("APPIMAGE"))
        return running;
    for (const QString &program : installed) {
        const QFileInfo file(program);
        if (file.isFile() && file.isExecutable())
            return program;
    }
    return running;
}

// An entry far larger than any real one is not read.
constexpr qint64 entryLimit = 64 * 1024;

// Whether the entry's main group says it is switched off: Hidden=true (the freedesktop
// way, used by KDE and most settings tools) or X-GNOME-Autostart-enabled=false (GNOME's
// Startup Applications and Tweaks).
bool switchedOffEntry(const QString &path)
{
    const std::optional<QByteArray> text = readBounded(path, entryLimit);
    if (!text)
        return false;
    bool inMainGroup = false;
    for (const QByteArray &raw : text->split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed(), value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

} // namespace

QString LinuxPlatform::configHome() const
{
    return xdgDir("XDG_CONFIG_HOME", u".config"_s);
}

QString LinuxPlatform::autostartEntryPath() const
{
    return configHome() + u"/autostart/kavo.desktop"_s;
}

bool LinuxPlatform::loginItemEnabled() const
{
    const QString path = autostartEntryPath();
    return QFileInfo::exists(path) && !switchedOffEntry(path);
}

Status LinuxPlatform::setLoginItemEnabled(bool enabled)
{
    const QString path = autostartEntryPath();
    if (!enabled) {
        QFile entry(path);
        if (entry.exists() && !entry.remove())
            return Status::failure(entry.errorString());
        return Status::success();
    }
    if (!QDir().mkpath(QFileInfo(path).path()))
        return Status::failure(QString::fromLocal8Bit(std::strerror(errno)));
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly))
        return Status::failure(entry.errorString());
    entry.write(autostartEntry(loginProgram(*this)));
    if (!entry.commit())
        return Status::failure(entry.errorString());
    return Status::success();
}

} // namespace kavo
