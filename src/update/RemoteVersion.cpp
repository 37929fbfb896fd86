// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/RemoteVersion.h"

#include "engine/platform/Platform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <algorithm>

namespace kavo {

namespace {

// Reads one key into `text`. False when the key makes the feed unusable: a required key
// that is missing or null, or any value that is not a string. An optional key that is
// missing or null leaves `text` absent.
bool readText(const QJsonObject &object, const char *key, bool optional, std::optional<QString> &text)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isString()) {
        text = value.toString();
        return true;
    }
    text.reset();
    return optional && (value.isUndefined() || value.isNull());
}

// A piece of a version is a whole signed decimal number or it counts as 0: leading words
// ("v1"), suffixes ("0-beta"), spaces and numbers beyond 64 bits must not stop a comparison.
qint64 versionPiece(const QString &piece)
{
    const qsizetype start = (piece.startsWith(u'+') || piece.startsWith(u'-')) ? 1 : 0;
    if (piece.size() == start)
        return 0;
    const bool digits = std::all_of(piece.cbegin() + start, piece.cend(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return 0;
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok, 10);
    return ok ? value : 0;
}

QList<qint64> versionPieces(const QString &version)
{
    QList<qint64> pieces;
    for (const QString &piece : version.split(u'.', Qt::SkipEmptyParts))
        pieces.append(versionPiece(piece));
    return pieces;
}

} // namespace

std::optional<RemoteVersion> RemoteVersion::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    RemoteVersion record;
    std::optional<QString> version, appleSilicon, intel;
    const bool valid = readText(object, "version", false, version)
                       && readText(object, "appleSilicon", false, appleSilicon)
                       && readText(object, "intel", false, intel)
                       && readText(object, "notes", true, record.notes)
                       && readText(object, "notesId", true, record.notesId)
                       && readText(object, "page", true, record.page);
    if (!valid)
        return std::nullopt;
    record.version = *version;
    record.appleSilicon = *appleSilicon;
    record.intel = *intel;
    return record;
}

bool isNewer(const QString &candidate, const QString &current)
{
    const QList<qint64> ours = versionPieces(current);
    const QList<qint64> theirs = versionPieces(candidate);
    const qsizetype length = std::max(ours.size(), theirs.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 a = theirs.value(i, 0);
        const qint64 b = ours.value(i, 0);
        if (a != b)
            return a > b;
    }
    return false;
}

QString appVersion()
{
    const QString version = Platform::current().ownVersion();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

} // namespace kavo
