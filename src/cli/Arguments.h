// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kavo::cli {

enum class Command { help, version, report, cleanCaches, emptyTrash, map, duplicates };

// What the person asked for on the command line.
struct Options {
    Command command = Command::help;
    bool json = false;
    bool dryRun = false;
    bool yes = false;
    QString path = {}; // `map`: the folder to rank; empty for the home folder
    int depth = 1;     // `map`: how many levels are shown, 1 for the folder's own entries
    int largest = 0;   // `map`: list this many of the largest files below instead; 0 for the ranking
    QStringList paths = {};          // `duplicates`: the folders to search; none for the home folder
    qint64 minSize = 1024 * 1024;    // `duplicates`: smaller files are not compared
};

// The exit codes of every command.
enum ExitCode : int { exitDone = 0, exitFailed = 1, exitUsage = 2, exitInterrupted = 130 };

struct Parsed {
    std::optional<Options> options; // absent when the arguments make no sense
    QString error;                  // then: what was wrong, one line
};

// Reads the arguments after the program name. "--help" and "--version" win wherever they
// stand; every other option belongs to one command and is refused elsewhere.
Parsed parse(const QStringList &arguments);

// True when the arguments ask for a command, not the window: the window starts with no
// argument or with only the mark of a login launch.
bool wantsCommand(const QStringList &arguments);

// The usage text, in the current language.
QString usage();

} // namespace kavo::cli
