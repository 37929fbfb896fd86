// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "cli/CleanCaches.h"
#include "cli/Duplicates.h"
#include "cli/EmptyTrash.h"
#include "cli/Interrupt.h"
#include "cli/Report.h"
#include "cli/Map.h"
#include "cli/Terminal.h"
#include "core/NativePath.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Decides whether the arguments ask for a command and, when they do, runs it and gives its exit
// code. Both public functions decode argv for themselves through argumentsOf(), so they share no
// state. wantsCommandLine() creates no application object, which leaves runCommandLine() free to
// create its own before it parses and dispatches.
QStringList argumentsOf(int argc, char *argv[])
{
    // Losslessly: a path given here must name the very bytes the person typed.
    QStringList arguments;
    // Starts at 1 to leave out the program name; with no further arguments the list is empty.
    for (int i = 1; i < argc; ++i)
        arguments.append(pathFromNative(argv[i]));
    return arguments;
}

int runCommand(const Options &options)
{
    // There is no default label, so a compiler can warn when a new Command has no case here.
    switch (options.command) {
    case Command::help: Terminal::out(usage()); return exitDone;
    case Command::version: Terminal::out(u"Kavo %1\n"_s.arg(QCoreApplication::applicationVersion())); return exitDone;
    case Command::report: return runReport(options);
    case Command::cleanCaches: return runCleanCaches(options);
    case Command::emptyTrash: return runEmptyTrash(options);
    case Command::map: return runMap(options);
    case Command::duplicates: return runDuplicates(options);
    }
    return exitUsage;
}

} // namespace

bool wantsCommandLine(int argc, char *argv[])
{
    return wantsCommand(argumentsOf(argc, argv));
}

int runCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same names as the window: preferences and the cleanup log go by them.
    QCoreApplication::setApplicationName(u"Kavo"_s);
    QCoreApplication::setOrganizationName(u"Kavo"_s);
    // Has to be set before the dispatch, because the version command prints it from the
    // application.
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVO_VERSION));
    // Comes before the command starts, so that the command can be interrupted from its first step.
    catchInterrupt();

    const Parsed parsed = parse(argumentsOf(argc, argv));
    if (!parsed.options) {
        // A usage error goes through Terminal::err, while the help that was asked for goes through
        // Terminal::out.
        Terminal::err(u"kavo: "_s + parsed.error + u"\n\n"_s + usage());
        return exitUsage;
    }
    return runCommand(*parsed.options);
}

} // namespace kavo::cli
