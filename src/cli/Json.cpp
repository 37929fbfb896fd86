// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Json.h"

#include "cli/Terminal.h"
#include "core/NativePath.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace kavo::cli {

// Puts paths into JSON objects and prints the finished document; a reader that finds the "Hex" key
// should take the path from it, since the readable form has lost bytes.
void putPath(QJsonObject &object, const QString &key, const QString &path)
{
    object.insert(key, displayPath(path));
    if (hasInvalidBytes(path))
        object.insert(key + u"Hex"_s, QString::fromLatin1(nativePath(path).toHex()));
}

void printJson(const QJsonObject &document)
{
    // The indented form already ends with a line end, so none is added.
    Terminal::out(QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented)));
}

} // namespace kavo::cli
