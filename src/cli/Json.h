// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace kavo::cli {

// Puts a file-system path into a JSON object under `key`. JSON text is Unicode, a file
// name need not be: a name with bytes that are not UTF-8 is written readable (each such
// byte as U+FFFD) and carries its exact bytes in hexadecimal under `key` + "Hex".
void putPath(QJsonObject &object, const QString &key, const QString &path);

// Each item made JSON by `toJson`, in order.
template <typename T, typename ToJson>
QJsonArray arrayOf(const QList<T> &items, ToJson toJson)
{
    QJsonArray array;
    for (const T &item : items)
        array.append(toJson(item));
    return array;
}

// Writes the document to standard output, indented, with a final line end.
void printJson(const QJsonObject &document);

} // namespace kavo::cli
