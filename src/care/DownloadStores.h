// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kavo {

// A large store of downloads that its program fetches again on demand, but at a cost in time
// and bandwidth (browsers for tests, build dependencies, machine-learning models): never part
// of the quick clean, deleted only on request, after a question that gives its size. Each
// exists where the platform's table names its place (PlaceTable::stores).
struct DownloadStore {
    QString id;
    QString symbol;
    QString initials;
    QString title;
    QString note;     // in the current language
    QString subtitle; // in the current language
    QString question; // the question's title, in the current language
    QString message;  // the question's message, in the current language
    QStringList blockers = {};
    // Go marks its module cache read-only so that builds cannot change it.
    ReadOnlyFolders readOnly = ReadOnlyFolders::keep;
};

// The stores in the order they are listed, texts in the current language.
QList<DownloadStore> downloadStores();

} // namespace kavo
