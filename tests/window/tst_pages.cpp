// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

class PagesTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(PagesTest)
#include "tst_pages.moc"
