// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's tests run the real kavo executable in a throw-away home: the home with
// its XDG folders, and one run's outcome.
#pragma once

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::test {

constexpr uid_t nobody = 65534;

struct Run {
    int code = -1;
    QByteArray out;
    QString err;

    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// A home folder with its XDG folders beside it, and the environment that points kavo there.
class World {
public:
    World()
    {
        for (const char *dir : {"home", "config", "data", "state", "cache", "runtime"})
            QDir().mkpath(m_root.filePath(QLatin1StringView(dir)));
        QFile::setPermissions(m_root.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NO_COLOR", "XDG_DATA_DIRS"})
            m_environment.remove(QLatin1StringView(name));
        const std::pair<const char *, const char *> places[] = {
            {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
            {"XDG_STATE_HOME", "state"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto &[name, dir] : places) {
            m_environment.insert(QLatin1StringView(name), m_root.filePath(QLatin1StringView(dir)));
            // The catalogue is read in this process too: it must expand to the same places.
            qputenv(name, m_root.filePath(QLatin1StringView(dir)).toLocal8Bit());
        }
    }

    QString root() const { return m_root.path(); }
    QString home() const { return m_root.filePath(u"home"_s); }
    QString path(const QString &relative) const { return home() + u'/' + relative; }
    QString trashFiles() const { return m_root.filePath(u"data/Trash/files"_s); }
    QString preferences() const { return m_root.filePath(u"config/Kavo/Kavo.conf"_s); }

    QString log() const
    {
        QFile file(m_root.filePath(u"state/Kavo/Kavo.log"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Puts an item into the home Trash the way the desktop does: the item and its info file.
    void trash(const QString &name, qint64 bytes) const
    {
        test::writeFileOfSize(trashFiles() + u'/' + name, bytes);
        test::writeFile(m_root.filePath(u"data/Trash/info/"_s) + name + u".trashinfo"_s,
                        "[Trash Info]\nPath=/somewhere/" + name.toUtf8() + "\nDeletionDate=2026-12-01T10:00:00\n");
    }

    Run run(const QStringList &arguments, bool asNobody = false,
            const QProcessEnvironment &extra = QProcessEnvironment()) const
    {
        QProcess process;
        QProcessEnvironment environment = m_environment;
        for (const QString &name : extra.keys())
            environment.insert(name, extra.value(name));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_workingFolder.isEmpty() ? m_root.path() : m_workingFolder);
        process.setChildProcessModifier([asNobody, descriptors = m_descriptorLimit] {
            if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                ::_exit(99);
            const struct rlimit limit = {rlim_t(descriptors), rlim_t(descriptors)};
            if (descriptors > 0 && ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(98);
        });
        process.start(QStringLiteral(KAVO_EXECUTABLE), arguments);
        process.closeWriteChannel();
        if (!process.waitForFinished(240'000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QProcessEnvironment environment() const { return m_environment; }
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    // Runs kavo as after `ulimit -n`, 0 for no limit of its own.
    void setDescriptorLimit(int descriptors) { m_descriptorLimit = descriptors; }

private:
    QTemporaryDir m_root;
    QString m_workingFolder;
    int m_descriptorLimit = 0;
    QProcessEnvironment m_environment;
};

} // namespace kavo::test
