// SPDX-License-Identifier: GPL-3.0-or-later
// kavo-index: builds the installed-program index of this machine, as the space scan does
// once per scan, and reports how long that takes: every desktop entry of the XDG data
// folders, the package database, Flatpaks, Snaps, AppImages, the programs of PATH and the
// running processes. Runs it `runs` times (default 20) and prints the median and the
// slowest time in milliseconds, and the size of the index.
//
//   kavo-index [runs]
#include "engine/platform/Platform.h"
#include "space/Ownership.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20);
    QList<double> times;
    kavo::Engine::OwnerIndex index;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        index = kavo::Engine::installedOwners();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The running processes are read for every scan too; their share is shown on its own.
    QElapsedTimer processes;
    processes.start();
    const qsizetype running = kavo::Platform::current().runningApplications().size();
    const double processTime = double(processes.nsecsElapsed()) / 1e6;
    QTextStream(stdout) << "installedOwners: median " << QString::number(times[times.size() / 2], 'f', 1)
                        << " ms, slowest " << QString::number(times.last(), 'f', 1) << " ms over " << runs
                        << " runs; " << index.ids.size() << " ids, " << index.names.size() << " names\n"
                        << "of which running processes: " << QString::number(processTime, 'f', 1) << " ms for "
                        << running << " applications\n";
    return 0;
}
