// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NativePath.h"

namespace kavo {

namespace {

// Converts paths between the raw bytes of the file system and QString, and prepares them for
// display. Decoding tries a UTF-8 sequence at each position and turns a byte that starts none into
// a lone low surrogate; encoding turns such a surrogate back into its byte. Both the encoder and
// the escape search must step over whole surrogate pairs, because the second half of a pair can
// look like an escape. Display text has lost the escaped bytes, so it cannot be encoded back to
// the same path.
constexpr char16_t escapeBase = 0xDC00; // byte b ≥ 0x80 becomes U+DC00 + b

// Starts at 0xDC80 because bytes below 0x80 are valid UTF-8 by themselves and never need escaping.
// It sees a single unit, so callers have to rule out pairs first.
bool isEscape(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at` and its code point, or 0 when the byte
// there does not start one (overlong forms, surrogates and values past U+10FFFF included).
int validSequence(QByteArrayView bytes, qsizetype at, char32_t &codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid; this check also keeps the loop below
    // from reading past the end.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // C0 AF would give 0x2F, below the two-byte minimum of 0x80. Accepting it would encode back as
    // the single byte 2F, and the round trip would no longer be exact.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

QString pathFromNative(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, codePoint);
        if (length == 0) {
            // Byte FF becomes U+DCFF. Just this one byte is consumed, so a valid sequence right
            // behind it still decodes as text.
            path.append(QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        if (codePoint < 0x10000) {
            path.append(QChar(char16_t(codePoint)));
        } else {
            // Code points from U+10000 up do not fit one UTF-16 unit; fromUcs4 writes them as a
            // surrogate pair.
            const char32_t wide[] = {codePoint};
            path.append(QString::fromUcs4(wide, 1));
        }
        at += length;
    }
    return path;
}

QByteArray nativePath(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    const qsizetype count = path.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = path.at(i).unicode();
        if (isEscape(unit)) {
            out.append(char(unit - escapeBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < count && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            // Skips the low half, which may lie in DC80 to DCFF and would otherwise be written
            // again as a raw byte.
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(out, 0xFFFD); // never produced by pathFromNative
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

namespace {

// Calls `onEscape(index)` for each escaped byte: a low surrogate that is not the second
// half of a pair (U+1F4C1 is the pair D83D DCC1, and DCC1 is no escape there).
template <typename OnEscape>
void forEachEscape(const QString &path, OnEscape onEscape)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && QChar::isLowSurrogate(path.at(i + 1).unicode()))
            ++i;
        else if (isEscape(unit) && !onEscape(i))
            return;
    }
}

} // namespace

QString displayPath(const QString &path)
{
    QString shown = path;
    // One unit replaces one unit, so indexes found in `path` also hold in the copy.
    forEachEscape(path, [&shown](qsizetype i) {
        shown[i] = QChar(QChar::ReplacementCharacter);
        return true;
    });
    return shown;
}

bool hasInvalidBytes(const QString &path)
{
    bool found = false;
    forEachEscape(path, [&found](qsizetype) {
        found = true;
        // One escape settles the answer, so false ends the walk.
        return false;
    });
    return found;
}

QString displayPathFromHome(const QString &path, const QString &home)
{
    if (path == home)
        return QStringLiteral("~");
    // The added slash keeps /home/user2 from matching the home /home/user. The slice keeps its own
    // slash, so /home/user/docs becomes ~/docs.
    if (path.startsWith(home + u'/'))
        return u'~' + displayPath(path.sliced(home.size()));
    return displayPath(path);
}

} // namespace kavo
