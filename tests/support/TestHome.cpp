// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

namespace kavo::test {

TestHome::TestHome()
{
    QVERIFY2(m_root.isValid(), "cannot create a temporary folder");
    m_platform = &FakePlatform::installAt(m_root.path());
    const QString config = m_root.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
}

TestHome::~TestHome()
{
    // Preferences written by one test must not leak into the next.
    QSettings(QStringLiteral("Kavo"), QStringLiteral("Kavo")).clear();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

void writeFileOfSize(const QString &path, qint64 bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    writeFile(path, data);
}

} // namespace kavo::test
