// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

namespace kavo::cli {

// Puts a file-system path into a JSON object under `key`. JSON text is Unicode, a file
// name need not be: a name with bytes that are not UTF-8 is written readable (each such
// byte as U+FFFD) and carries its exact bytes in hexadecimal under `key` + "Hex".
void putPath(QJsonObject &object, const QString &key, const QString &path);

// Writes the document to standard output, indented, with a final line end.
void printJson(const QJsonObject &document);

} // namespace kavo::cli
