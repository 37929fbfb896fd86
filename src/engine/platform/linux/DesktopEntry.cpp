// SPDX-License-Identifier: GPL-3.0-or-later
// GLib's headers use "signals" as a name, which Qt defines as a macro: include them first.
#include <glib.h>

#include "engine/platform/DesktopEntry.h"

#include "core/BoundedRead.h"

#include <QStringList>
#include <memory>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Desktop entries are a few kilobytes; a larger file is not one, and is not read whole.
constexpr qint64 maxEntryBytes = 256 * 1024;
constexpr char group[] = "Desktop Entry";

struct KeyFileDeleter {
    void operator()(GKeyFile *file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// A string value with the entry's escapes undone; empty when the key is missing.
QString stringValue(GKeyFile *file, const char *key)
{
    gchar *value = g_key_file_get_string(file, group, key, nullptr);
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

QStringList commandLine(const QString &exec)
{
    int count = 0;
    gchar **argv = nullptr;
    if (!g_shell_parse_argv(exec.toUtf8().constData(), &count, &argv, nullptr))
        return {};
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(QString::fromUtf8(argv[i]));
    g_strfreev(argv);
    return words;
}

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The program a command line starts: wrappers that only set the scene are looked through.
QString programOf(const QStringList &words)
{
    qsizetype first = 0;
    if (!words.isEmpty() && baseName(words.first()) == u"env"_s) {
        first = 1;
        while (first < words.size() && (words[first].contains(u'=') || words[first].startsWith(u'-')))
            ++first;
    }
    if (first >= words.size())
        return {};
    if (baseName(words[first]) == u"flatpak"_s) {
        for (const QString &word : words.sliced(first)) {
            if (word.startsWith(u"--command="_s))
                return word.mid(10);
        }
    }
    return words[first];
}

} // namespace

std::optional<DesktopEntry> readDesktopEntry(const QString &path)
{
    const std::optional<QByteArray> contents = readBounded(path, maxEntryBytes);
    if (!contents)
        return std::nullopt;
    const KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), contents->constData(), gsize(contents->size()), G_KEY_FILE_NONE,
                                   nullptr)
        || !g_key_file_has_group(file.get(), group) || stringValue(file.get(), "Type") != u"Application"_s)
        return std::nullopt;
    DesktopEntry entry;
    entry.name = stringValue(file.get(), "Name");
    entry.program = programOf(commandLine(stringValue(file.get(), "Exec")));
    entry.tryExec = stringValue(file.get(), "TryExec");
    entry.wmClass = stringValue(file.get(), "StartupWMClass");
    entry.hidden = g_key_file_get_boolean(file.get(), group, "Hidden", nullptr);
    return entry;
}

} // namespace kavo
