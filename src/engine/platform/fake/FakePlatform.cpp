// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/fake/FakePlatform.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kavo {

FakePlatform::FakePlatform(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

FakePlatform &FakePlatform::installAt(const QString &root)
{
    auto platform = std::make_unique<FakePlatform>(root);
    FakePlatform &fake = *platform;
    QDir().mkpath(fake.homeDir());
    Platform::install(std::move(platform));
    return fake;
}

QString FakePlatform::homeDir() const
{
    return m_root + u"/home"_s;
}

QString FakePlatform::userCacheDir() const
{
    return homeDir() + u"/.cache/"_s;
}

QString FakePlatform::logsDir() const
{
    const QString dir = homeDir() + u"/.local/state/Kavo"_s;
    QDir().mkpath(dir);
    return dir;
}

QString FakePlatform::downloadsDir() const
{
    return homeDir() + u"/Downloads"_s;
}

QString FakePlatform::trashFilesDir() const
{
    return homeDir() + u"/.local/share/Trash/files"_s;
}

QString FakePlatform::systemPath(const QString &absolutePath) const
{
    return m_root + absolutePath;
}

void FakePlatform::setVolumeCapacity(std::optional<VolumeCapacity> capacity)
{
    m_capacityForced = true;
    m_capacity = capacity;
}

std::optional<VolumeCapacity> FakePlatform::volumeCapacity(const QString &path) const
{
    return m_capacityForced ? m_capacity : LinuxPlatform::volumeCapacity(path);
}

void FakePlatform::setRunningApplications(QList<RunningApp> apps)
{
    m_runningApps = std::move(apps);
}

QList<RunningApp> FakePlatform::runningApplications() const
{
    return m_runningApps;
}

} // namespace kavo
