// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class ItemsTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(ItemsTest)
#include "tst_items.moc"
