// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AdvItem.h"
#include "core/CacheTarget.h"
#include "core/FileItem.h"
#include "core/SpaceItem.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace kavo {
class Model;
}

namespace kavo::cli {

struct CacheFinding {
    CacheTarget target;
    qint64 bytes = 0;
    QStringList places;             // the target's folders that exist now
    std::optional<QString> blocker; // the running application that keeps it from a clean
};

struct LeftoverFinding {
    SpaceItem item;
    QDateTime lastUsed;
};

// What a Home scan found, read from the Model once it has measured everything, with the
// few facts the window shows elsewhere (where a cache lives, when a leftover was last used).
// Every list is largest first.
struct Findings {
    qint64 free = 0;
    qint64 capacity = 0;
    QList<CacheFinding> caches; // every target of the catalogue
    qint64 cacheTotal = 0;
    QList<LeftoverFinding> leftovers;
    QList<SpaceItem> map;
    QList<FileItem> downloads;
    qint64 trash = 0;
    QList<FileItem> applications;
    QList<AdvItem> appData;
    bool restartSuggested = false;
    qint64 swapBytes = 0;
    double uptimeSeconds = 0;
};

Findings collectFindings(const Model &model);

// Why a leftover is one, in the current language.
QString leftoverReason(const LeftoverFinding &leftover);

// Why a cache is left alone: the application that keeps it in use is open.
QString skippedNote(const QString &blocker);

// Names a removal that failed on standard error, with the system's reason.
void reportRemovalFailure(const QString &path, const QString &reason);

// The name a person knows an application by.
QString applicationName(const FileItem &app);

} // namespace kavo::cli
