// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class CareTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(CareTest)
#include "tst_care.moc"
