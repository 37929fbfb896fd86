// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/linux/LinuxRunningApps.h"

#include <QTest>

class RunningAppsTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(RunningAppsTest)
#include "tst_running_apps.moc"
