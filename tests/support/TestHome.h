// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform/fake/FakePlatform.h"

#include <QByteArray>
#include <QStringList>
#include <QDateTime>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace kavo::test {

// A throw-away world for one test: a temporary root with the fake platform installed over
// it and the preferences redirected into it, so nothing touches the real home folder.
class TestHome {
public:
    TestHome();
    ~TestHome();

    FakePlatform &platform() { return *m_platform; }
    QString home() const { return m_platform->homeDir(); }
    // An absolute path below the home folder.
    QString path(const QString &relative) const { return home() + u'/' + relative; }

private:
    QTemporaryDir m_root;
    FakePlatform *m_platform = nullptr;
};

// Creates the folders up to `path` and writes `bytes` into a file there.
void writeFile(const QString &path, const QByteArray &bytes);

// Writes a file of `bytes` random (incompressible) bytes, so it occupies real blocks.
void writeFileOfSize(const QString &path, qint64 bytes);

// Creates a file whose allocated size is `bytes` (rounded up to whole blocks) without
// writing them: quick even for hundreds of megabytes.
void allocateFile(const QString &path, qint64 bytes);

// Sets the modification time of `path` and of everything below it, as an untouched folder has.
void setModified(const QString &path, const QDateTime &when);

// The messages of the cleanup log, oldest first, without their timestamps. The space scan
// that ends every refresh logs a line of its own; it is left out unless asked for.
enum class SpaceScanLines { skip, keep };
QStringList logMessages(SpaceScanLines spaceScan = SpaceScanLines::skip);

// Runs `work` in a forked child that has given up root for the unprivileged user 65534, and
// returns what it returned. Tests of permissions need this: CI runs as root, for whom every
// folder is readable and writable. Nullopt when the child could not drop root or died.
std::optional<QByteArray> runAsNobody(const std::function<QByteArray()> &work);

// Runs `work` in a forked child, for what must not last into the rest of the test
// program (a process-wide flag), and returns what it returned.
std::optional<QByteArray> runInChildProcess(const std::function<QByteArray()> &work);

// Runs `work` as root in a forked child with a mount namespace of its own, so that it can
// mount (tmpfs, bind mounts) without touching the machine's mounts, which vanish with the
// child. Nullopt when no namespace could be made (not root) or the child died.
std::optional<QByteArray> runWithPrivateMounts(const std::function<QByteArray()> &work);
// Inside such a child: a small tmpfs at `at`, or `from` bind-mounted at `at` (created first).
bool mountTmpfs(const QString &at);
bool bindMount(const QString &from, const QString &at);

// Gives `path` and everything below it to the unprivileged user, and lets that user reach
// it by opening every folder from `top` down to it for others to pass.
void handToNobody(const QString &path, const QString &top);

} // namespace kavo::test
