// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class HomeTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(HomeTest)
#include "tst_home.moc"
