// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class UpdateTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(UpdateTest)
#include "tst_update.moc"
