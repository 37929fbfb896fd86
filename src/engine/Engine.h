// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SpaceItem.h"
#include "engine/SizeTree.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

// Kavo's file-system operations: synchronous, stateless, callable from any thread. They
// reach the operating system only through the platform layer (engine/platform) or through
// plain POSIX calls that every supported system shares. Nothing here reports an error by
// throwing: what cannot be measured counts as zero.
namespace kavo::Engine {

// A path with a leading "~" (alone, or followed by "/") expanded to the home folder;
// any other path is returned unchanged.
QString url(const QString &path);
// The reverse, for showing a path to a person: the home folder as "~", bytes that are not
// UTF-8 as U+FFFD.
QString tildePath(const QString &path);

// Allocated bytes of the regular files at or below `path`, hidden files and bundle contents
// included, links never followed, unreadable parts and other file systems left out.
// The item is taken as an entry of its folder: a link measures its own bytes, never its
// target's; a folder where another file system is mounted is not entered and measures 0;
// any other item that is not a folder measures its own allocated bytes. Nothing there
// measures 0.
qint64 size(const QString &path);

// How the item at the path itself is taken: as an entry of its folder (as `size` does), or,
// for a folder a person named on the command line, followed and entered as named.
enum class Start { entry, namedFolder };

// What `size` measures, with the folders it walked through kept as far as `limits` allow;
// `folder` is null when the item is not a folder (or cannot be opened as one).
struct Measured {
    qint64 bytes = 0;
    std::unique_ptr<MeasuredFolder> folder;
};
Measured measure(const QString &path, const SizeTreeLimits &limits, Start start = Start::entry);

struct DiskSpace {
    qint64 free = 0;
    qint64 total = 0;
};

// Space available to the user and total capacity of the home folder's volume; 0 and 0
// when the volume cannot be read.
DiskSpace disk();

// ---- Removal: engine/Removal.h, the one pipeline every deletion goes through.

// ---- External programs

struct ShellResult {
    int code = -1;
    QString out;
};

// Runs `program` (an absolute path, never looked up in a search path) with `arguments`
// passed as they are, no shell between. `out` holds standard output and standard error as
// they were written, invalid UTF-8 replaced. Code -1 with the reason when it cannot start.
// Blocks until the program ends.
ShellResult shell(const QString &program, const QStringList &arguments);

// ---- Cleanup log

// Appends "<UTC timestamp> <message>" to the cleanup log, which is created readable by its
// owner only. Line feeds, carriage returns and other control characters of the message are
// written as escapes ("\n", "\x1b", "\u202e"), a backslash as "\\" and a byte of a name
// that is not UTF-8 as "\xff", so one message is always one line. Never fails visibly: a
// line that cannot be written is lost. Safe from any thread: each call appends on its own.
void log(const QString &message);

// The last `count` non-empty lines of the cleanup log, oldest first, read from at most its
// last 256 KiB and only when it is a regular file. Bytes that are not UTF-8 read as U+FFFD,
// the rest of their line as written. Blocks on the disk: call it off the interface thread.
QStringList logTail(int count);

// Where the cleanup log is kept.
QString logPath();

// ---- Running applications

// The display names of the running applications.
QSet<QString> runningAppNames();

// True when one of the commands exists in the folders where this platform installs
// command-line tools (`PlaceTable::commandFolders`; on Linux with the search path).
// Existence only: nothing is run.
bool cliExists(const QStringList &commands);

} // namespace kavo::Engine
