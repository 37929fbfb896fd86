// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "core/DuplicateGroup.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace kavo::cli {

// `kavo duplicates`: files with the same content below the folders named (the home folder
// when none is), most wasteful first. Read-only. Gives the exit code.
int runDuplicates(const Options &options);

// {"groups": [{"size", "paths": [...]}...], "wasted"}: sizes in bytes, one copy's per group.
QJsonObject duplicatesJson(const QList<DuplicateGroup> &groups);
// The groups for a person: each with its copies below it, then what they waste in all.
QString duplicatesText(const QList<DuplicateGroup> &groups);

} // namespace kavo::cli
