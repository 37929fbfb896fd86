// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading files that other programs and other people write: desktop entries, /proc, a
// sandbox's own files, package databases, the preferences file. Any of them may be a FIFO
// (opening or reading it waits for a writer that never comes), a device (/dev/zero never
// ends), or far larger than what it claims to be. Every such file is read here: opened with
// O_NONBLOCK|O_CLOEXEC, checked with fstat to be a regular file, and read up to a stated
// size; anything else counts as absent. Blocks only on the disk: call it off the interface
// thread.
namespace kavo {

enum class FinalLink {
    follow, // the file may be a link (desktop entries of Flatpak's exports are)
    refuse  // a link there is planted: the file counts as absent
};

// The whole file, or nullopt when it cannot be opened, is no regular file, or holds more
// than `limit` bytes. Files that report a size of 0 (/proc) are read to their end, still
// within the limit.
std::optional<QByteArray> readBounded(const QString &path, qint64 limit, FinalLink link = FinalLink::follow);

// For a file that a library opens by itself (QSettings, QStandardPaths): whether handing it
// over is safe. Absent files are safe, the library then uses its defaults.
enum class FileCheck { absent, regular, unsafe };
FileCheck checkOutsideFile(const QString &path, qint64 limit);

} // namespace kavo
