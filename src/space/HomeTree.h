// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Engine.h"
#include "core/MapLevel.h"
#include "engine/LargestFiles.h"
#include "space/KeptSizes.h"

#include <QStringList>

#include <unordered_map>

namespace kavo::Engine {

// Puts the walks of the space scan together into one tree of the home folder, so that
// drilling into any folder the scan measured needs no second walk. The scan measures home
// entries whole but the data areas (~/.config, ~/.local/share…) entry by entry; the few
// entries around the areas that the scan does not measure (~/.local/bin, hidden entries of
// an area) are walked here, so every level of the tree adds up.
//
// On the way it gathers the largest files of all those walks (as many as the limits'
// largestFiles), so the largest files anywhere in the home need no walk of their own.
class HomeTree {
public:
    HomeTree(QString home, QStringList areas, const SizeTreeLimits &limits);

    // A walk of the scan, by the path it measured.
    void add(const QString &path, Measured measured);

    // The trees: the home folder's, then one per data area outside it. Consumes the walks.
    std::vector<KeptTree> build();
    // What a file must pass to be among the largest files met so far: a walk still to come
    // keeps no smaller ones.
    qint64 largestFloor() const { return m_largest.floor(); }
    // After build(): the largest files met, largest first, with absolute paths.
    QList<MapEntry> takeLargestFiles();

private:
    std::unique_ptr<MeasuredFolder> compose(const QString &folder);
    void keepLargestOf(const QString &path, MeasuredFolder &walked);
    Measured measureKeepingLargest(const QString &path);
    bool holdsArea(const QString &path) const;

    QString m_home;
    QStringList m_areas;
    SizeTreeLimits m_limits;
    std::unordered_map<QString, Measured> m_walks;
    LargestFiles m_largest;
};

} // namespace kavo::Engine
