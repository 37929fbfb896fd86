// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class OwnershipTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(OwnershipTest)
#include "tst_ownership.moc"
