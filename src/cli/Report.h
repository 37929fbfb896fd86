// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "cli/Findings.h"

#include <QJsonObject>
#include <QString>

namespace kavo::cli {

// `kavo report`: the whole Home scan of the window (both refresh stages, then the space
// scan), read-only: it removes nothing and stores no preference. Gives the exit code.
int runReport(const Options &options);

QJsonObject reportJson(const Findings &found);
// The report for a person: one aligned table per section, largest first.
QString reportText(const Findings &found);

} // namespace kavo::cli
