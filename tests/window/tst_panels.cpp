// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class PanelsTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(PanelsTest)
#include "tst_panels.moc"
