// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class LookTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
