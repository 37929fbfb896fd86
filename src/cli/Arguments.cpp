// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include "core/Text.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

struct CommandShape {
    QStringList words;
    Command command;
    QSet<QString> flags;
};

const QList<CommandShape> &commandShapes()
{
    static const QList<CommandShape> shapes{
        {{u"report"_s}, Command::report, {u"--json"_s}},
        {{u"clean"_s, u"caches"_s}, Command::cleanCaches, {u"--json"_s, u"--dry-run"_s}},
        {{u"empty-trash"_s}, Command::emptyTrash, {u"--json"_s, u"--yes"_s, u"-y"_s}},
    };
    return shapes;
}

bool startsWith(const QStringList &words, const QStringList &prefix)
{
    return words.size() >= prefix.size() && words.first(prefix.size()) == prefix;
}

Parsed refuse(const QString &error)
{
    return {std::nullopt, error};
}

Parsed parseCommand(const CommandShape &shape, const QStringList &rest)
{
    Options options;
    options.command = shape.command;
    for (const QString &argument : rest) {
        if (!shape.flags.contains(argument))
            return refuse(kavo::tr(u"Argumen tidak dikenal untuk %1: %2"_s, u"Unknown argument for %1: %2"_s)
                              .arg(shape.words.join(u' '), argument));
        options.json |= argument == u"--json"_s;
        options.dryRun |= argument == u"--dry-run"_s;
        options.yes |= argument == u"--yes"_s || argument == u"-y"_s;
    }
    return {options, {}};
}

} // namespace

Parsed parse(const QStringList &arguments)
{
    if (arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s))
        return {Options{Command::help}, {}};
    if (arguments.contains(u"--version"_s))
        return {Options{Command::version}, {}};
    if (arguments.isEmpty())
        return refuse(kavo::tr(u"Tidak ada perintah."_s, u"No command given."_s));
    for (const CommandShape &shape : commandShapes()) {
        if (startsWith(arguments, shape.words))
            return parseCommand(shape, arguments.sliced(shape.words.size()));
    }
    return refuse(kavo::tr(u"Perintah tidak dikenal: %1"_s, u"Unknown command: %1"_s).arg(arguments.join(u' ')));
}

bool wantsCommand(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument != u"--autostart"_s)
            return true;
    }
    return false;
}

QString usage()
{
    return kavo::tr(
        u"Pemakaian:\n"
        "  kavo                              membuka jendela\n"
        "  kavo report [--json]              memindai Home tanpa menghapus apa pun\n"
        "  kavo clean caches [--dry-run] [--json]\n"
        "                                    menghapus cache yang aplikasinya tidak terbuka\n"
        "  kavo empty-trash [--yes] [--json] mengosongkan Trash secara permanen\n"
        "  kavo --help | --version\n"
        "\n"
        "Kode keluar: 0 selesai, 1 ada yang gagal dihapus, 2 salah pemakaian atau ditolak,\n"
        "130 dihentikan (Ctrl+C).\n"_s,
        u"Usage:\n"
        "  kavo                              open the window\n"
        "  kavo report [--json]              scan Home without removing anything\n"
        "  kavo clean caches [--dry-run] [--json]\n"
        "                                    delete the caches whose app is not open\n"
        "  kavo empty-trash [--yes] [--json] empty the Trash for good\n"
        "  kavo --help | --version\n"
        "\n"
        "Exit codes: 0 done, 1 something could not be removed, 2 usage error or refused,\n"
        "130 interrupted (Ctrl+C).\n"_s);
}

} // namespace kavo::cli
