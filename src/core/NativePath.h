// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file name on Linux is any string of bytes without "/" or NUL; it need not be UTF-8.
// Kavo carries paths in QString, so every path that comes from the file system is decoded
// losslessly: valid UTF-8 as text, and each byte that is not part of valid UTF-8 as the
// lone surrogate U+DC80…U+DCFF (the scheme Python calls "surrogateescape"). Valid UTF-8
// never decodes to a lone surrogate, so encoding gives back the exact bytes.
//
// Qt's own QFile::encodeName/decodeName, QDir and QFileInfo replace such bytes, so the
// engine never hands them a path it must find again: it goes through these functions.
namespace kavo {

// The exact bytes of a path decoded by pathFromNative.
QByteArray nativePath(const QString &path);

// The path of these bytes, lossless.
QString pathFromNative(QByteArrayView bytes);

// The path as a person reads it: each escaped byte shown as U+FFFD. Only for display.
QString displayPath(const QString &path);

// displayPath with `home` and what lies below it written from "~". Only for display.
QString displayPathFromHome(const QString &path, const QString &home);

// True when the path holds bytes that are not valid UTF-8 (it has escapes).
bool hasInvalidBytes(const QString &path);

} // namespace kavo
