// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include "core/Text.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Turns the argument list into a Parsed value: either filled Options or one line saying what was
// wrong. A table of command shapes drives it: parse() answers help and version first, then takes
// the first shape whose words open the arguments and hands the rest to parseCommand(). That loop
// tries each argument as a value option, then as a flag, then as a path, and gives up at the first
// one it cannot place. The constant table is the only thing shared between calls.
struct CommandShape {
    // All of these must match, in this order, so "clean" without "caches" selects nothing.
    QStringList words;
    Command command;
    // Compared with the whole argument: "--json=1" is not "--json" and is refused.
    QSet<QString> flags;
    QSet<QString> valueOptions = {}; // given as "--name value" or "--name=value"
    // With "one" a second path is refused as an unknown argument; with "none" the first already
    // is.
    enum class Paths { none, one, many } paths = Paths::none; // arguments that are not options
};

// Built on the first call and then reused. A flag added here also needs a line in setFlag(), or it
// is accepted and has no effect.
const QList<CommandShape> &commandShapes()
{
    static const QList<CommandShape> shapes{
        {{u"report"_s}, Command::report, {u"--json"_s}},
        {{u"clean"_s, u"caches"_s}, Command::cleanCaches, {u"--json"_s, u"--dry-run"_s}},
        {{u"empty-trash"_s}, Command::emptyTrash, {u"--json"_s, u"--yes"_s, u"-y"_s}},
        {{u"map"_s}, Command::map, {u"--json"_s}, {u"--depth"_s, u"--largest"_s}, CommandShape::Paths::one},
        {{u"duplicates"_s}, Command::duplicates, {u"--json"_s}, {u"--min-size"_s}, CommandShape::Paths::many},
    };
    return shapes;
}

bool startsWith(const QStringList &words, const QStringList &prefix)
{
    // The size test has to come first: first(n) may not ask for more words than the list holds.
    return words.size() >= prefix.size() && words.first(prefix.size()) == prefix;
}

Parsed refuse(const QString &error)
{
    // Absent options are what tells the caller that parsing failed; the text only explains it.
    return {std::nullopt, error};
}

QString unknownArgument(const CommandShape &shape, const QString &argument)
{
    return kavo::tr(u"Argumen tidak dikenal untuk %1: %2"_s, u"Unknown argument for %1: %2"_s)
        .arg(shape.words.join(u' '), argument);
}

void setFlag(Options &options, const QString &flag)
{
    // Each flag is or-ed in, so repeating one is harmless and a later flag never clears an earlier
    // one.
    options.json |= flag == u"--json"_s;
    options.dryRun |= flag == u"--dry-run"_s;
    options.yes |= flag == u"--yes"_s || flag == u"-y"_s;
}

// Levels opened at once are printed nested; more than a screen can show indented has no
// reader, and the nesting of the output stays bounded whatever the depth of the tree.
constexpr int maxDepth = 100;
// The largest files are kept in memory while the walk runs: a bound keeps that small.
constexpr int maxLargest = 100'000;

// A count of levels or of files, within its bound.
QString setCount(Options &options, const QString &option, const QString &value)
{
    // setValue() sends --min-size elsewhere, so whatever is not --depth here is --largest.
    const bool isDepth = option == u"--depth"_s;
    const int most = isDepth ? maxDepth : maxLargest;
    bool whole = false;
    // Text, fractions and numbers too big for an int all leave "whole" false, so "abc", "2.5" and
    // "99999999999" fail the same test below.
    const int number = value.toInt(&whole);
    // Both ends are allowed: --depth 100 passes, 0 and 101 are refused. The options stay untouched
    // until the number has passed.
    if (!whole || number < 1 || number > most)
        return kavo::tr(u"%1 harus bilangan bulat dari 1 sampai %3: %2"_s, u"%1 must be a whole number from 1 to %3: %2"_s)
            .arg(option, value)
            .arg(most);
    (isDepth ? options.depth : options.largest) = number;
    return {};
}

// A byte count as written, without units: what a script passes on is never misread.
QString setMinSize(Options &options, const QString &option, const QString &value)
{
    bool whole = false;
    // A unit makes the conversion fail, so "1M" is refused rather than read as 1.
    const qint64 bytes = value.toLongLong(&whole);
    if (!whole || bytes < 1)
        return kavo::tr(u"%1 harus jumlah byte, bilangan bulat dari 1: %2"_s,
                        u"%1 must be a number of bytes, a whole number from 1: %2"_s)
            .arg(option, value);
    options.minSize = bytes;
    return {};
}

// An empty text when the value fits the option, else what is wrong with it.
QString setValue(Options &options, const QString &option, const QString &value)
{
    // A new value option falls through to setCount() and would overwrite "largest" unless it gets
    // its own branch here.
    return option == u"--min-size"_s ? setMinSize(options, option, value) : setCount(options, option, value);
}

// Decides whether an argument may stand as a path. A leading dash rules it out, so a mistyped
// option is refused instead of being taken for a folder; a folder really named "-old" can be given
// as "./-old". An empty argument is refused too, because an empty path in Options means the home
// folder.
bool takesPath(const CommandShape &shape, const Options &options, const QString &argument)
{
    if (argument.isEmpty() || argument.startsWith(u'-'))
        return false;
    // For "one", a path that is no longer empty shows that the place is taken. This works because
    // parseCommand() fills it with the first path and empty arguments never get this far.
    return shape.paths == CommandShape::Paths::many || (shape.paths == CommandShape::Paths::one && options.path.isEmpty());
}

Parsed parseCommand(const CommandShape &shape, const QStringList &rest)
{
    Options options;
    options.command = shape.command;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest[i];
        // The part before the first "=", or the whole argument when there is none: "--depth=3" and
        // "--depth" both give "--depth". It is used only to recognise value options, so a folder
        // named "a=b" is still kept whole.
        const QString name = argument.section(u'=', 0, 0);
        if (shape.valueOptions.contains(name)) {
            const bool joined = argument.contains(u'=');
            // Must stay ahead of the ++i below, which would read past the end when the option is
            // the last argument.
            if (!joined && i + 1 == rest.size())
                return refuse(kavo::tr(u"%1 perlu nilai."_s, u"%1 needs a value."_s).arg(name));
            // The separate form takes the next argument and steps over it, so with "--depth 3" the
            // loop never sees "3" as a path. That argument is the value whatever it looks like: in
            // "--depth --json" the text "--json" is tried as a number and refused. The joined form
            // keeps everything after the first "=", and "--depth=" gives an empty value, which is
            // refused as well.
            const QString error = setValue(options, name, joined ? argument.section(u'=', 1) : rest[++i]);
            if (!error.isEmpty())
                return refuse(error);
        } else if (shape.flags.contains(argument)) {
            setFlag(options, argument);
        } else if (takesPath(shape, options, argument)) {
            // Every path is collected, while "path" stays the first, so a command that takes one
            // folder and a command that takes several can each read its own field.
            options.paths.append(argument);
            options.path = options.paths.first();
        } else {
            return refuse(unknownArgument(shape, argument));
        }
    }
    return {options, {}};
}

} // namespace

Parsed parse(const QStringList &arguments)
{
    // Looked for anywhere in the list and before any checking, so "report --help" shows the help,
    // and so does a line with other mistakes in it. Help also wins over --version.
    if (arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s))
        return {Options{Command::help}, {}};
    if (arguments.contains(u"--version"_s))
        return {Options{Command::version}, {}};
    if (arguments.isEmpty())
        return refuse(kavo::tr(u"Tidak ada perintah."_s, u"No command given."_s));
    // The first match wins, so a shape whose words begin another shape's words would have to come
    // after it. The matched words are cut off: "clean caches --json" leaves only "--json" to
    // parse.
    for (const CommandShape &shape : commandShapes()) {
        if (startsWith(arguments, shape.words))
            return parseCommand(shape, arguments.sliced(shape.words.size()));
    }
    // An incomplete command such as "clean" ends here too, and the message quotes the whole line.
    return refuse(kavo::tr(u"Perintah tidak dikenal: %1"_s, u"Unknown command: %1"_s).arg(arguments.join(u' ')));
}

bool wantsCommand(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // One other argument is enough, even an unknown one, so a typing mistake gets a usage
        // error instead of a window.
        if (argument != u"--autostart"_s)
            return true;
    }
    return false;
}

QString usage()
{
    // The default of 1048576 in both texts is Options::minSize (1024 * 1024) written out by hand,
    // and the exit codes repeat ExitCode. A change to either has to be made here in both
    // languages.
    return kavo::tr(
        u"Pemakaian:\n"
        "  kavo                              membuka jendela\n"
        "  kavo report [--json]              memindai Home tanpa menghapus apa pun\n"
        "  kavo clean caches [--dry-run] [--json]\n"
        "                                    menghapus cache yang aplikasinya tidak terbuka\n"
        "  kavo empty-trash [--yes] [--json] mengosongkan Trash secara permanen\n"
        "  kavo map [PATH] [--depth N] [--json]\n"
        "                                    isi PATH (bawaan: Home), terbesar dulu; dengan\n"
        "                                    --depth N folder dibuka sampai N tingkat, di bawah\n"
        "                                    tingkat pertama hanya 10 isi terbesar per folder\n"
        "  kavo map [PATH] --largest N [--json]\n"
        "                                    N berkas terbesar di mana pun di bawah PATH\n"
        "  kavo duplicates [PATH...] [--min-size BYTES] [--json]\n"
        "                                    file dengan isi sama di PATH (bawaan: Home), mulai\n"
        "                                    dari yang paling boros; bawaan --min-size 1048576\n"
        "  kavo --help | --version\n"
        "\n"
        "Kode keluar: 0 selesai, 1 ada yang gagal dihapus atau PATH tidak bisa dibuka,\n"
        "2 salah pemakaian atau ditolak, 130 dihentikan (Ctrl+C).\n"_s,
        u"Usage:\n"
        "  kavo                              open the window\n"
        "  kavo report [--json]              scan Home without removing anything\n"
        "  kavo clean caches [--dry-run] [--json]\n"
        "                                    delete the caches whose app is not open\n"
        "  kavo empty-trash [--yes] [--json] empty the Trash for good\n"
        "  kavo map [PATH] [--depth N] [--json]\n"
        "                                    what fills PATH (default: Home), largest first;\n"
        "                                    --depth N opens folders N levels deep, showing the\n"
        "                                    10 largest entries of each below the first level\n"
        "  kavo map [PATH] --largest N [--json]\n"
        "                                    the N largest files anywhere below PATH\n"
        "  kavo duplicates [PATH...] [--min-size BYTES] [--json]\n"
        "                                    files with the same content below PATH (default:\n"
        "                                    Home), most wasteful first; --min-size 1048576 unless\n"
        "                                    given\n"
        "  kavo --help | --version\n"
        "\n"
        "Exit codes: 0 done, 1 something could not be removed or PATH cannot be opened,\n"
        "2 usage error or refused, 130 interrupted (Ctrl+C).\n"_s);
}

} // namespace kavo::cli
