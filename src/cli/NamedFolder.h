// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A folder a person named on the command line.
namespace kavo::cli {

// The folder as given, absolute, without "." or empty components or a trailing "/"; the
// home folder when none was given. ".." stays: only the file system knows where it leads
// when a link stands before it.
QString absoluteFolder(const QString &given);

// Why `folder` cannot be opened as a folder, as a line for standard error; empty when it can.
QString whyNotOpenable(const QString &folder);

} // namespace kavo::cli
