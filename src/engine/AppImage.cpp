// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AppImage.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kavo::Engine {

namespace {

constexpr QStringView extension = u".appimage";

// A piece of the file name that says which build it is, not which program.
bool describesBuild(const QString &piece)
{
    static const QSet<QString> machines{u"x86_64"_s, u"x86-64"_s, u"amd64"_s, u"aarch64"_s, u"arm64"_s,
                                        u"armhf"_s,  u"i386"_s,   u"i686"_s,  u"linux"_s,   u"x64"_s};
    static const QRegularExpression version(u"^v?\\d"_s);
    return machines.contains(piece.toLower()) || version.match(piece).hasMatch();
}

} // namespace

bool isAppImageName(const QString &fileName)
{
    return fileName.size() > extension.size() && fileName.endsWith(extension, Qt::CaseInsensitive);
}

QString appImageTitle(const QString &fileName)
{
    const QString stem = isAppImageName(fileName) ? fileName.chopped(extension.size()) : fileName;
    QStringList kept;
    // Builds name themselves with "-", "_" or spaces between name, version and machine.
    static const QRegularExpression separators(u"[-_ ]"_s);
    for (const QString &piece : stem.split(separators, Qt::SkipEmptyParts)) {
        if (describesBuild(piece))
            break;
        kept.append(piece);
    }
    return kept.isEmpty() ? stem : kept.join(u' ');
}

} // namespace kavo::Engine
