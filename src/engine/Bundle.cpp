// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Bundle.h"

#include "core/BoundedRead.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Owns a parsed property list; freeing the root frees every node below it.
struct PlistFree {
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Owns what libplist hands out with malloc: dictionary iterators and key texts.
struct CFree {
    void operator()(void *memory) const { std::free(memory); }
};

// A real information dictionary is a few kilobytes; anything far larger is not one.
constexpr qint64 plistLimitBytes = 1024 * 1024;

// libplist tells XML from binary by the "bplist00" magic itself; it takes a 32-bit length.
PlistPtr parse(const QByteArray &bytes)
{
    if (bytes.isEmpty() || quint64(bytes.size()) > std::numeric_limits<uint32_t>::max())
        return {};
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    return PlistPtr(root);
}

// The text of a string node, or nullopt for any other kind of node.
std::optional<QString> stringValue(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (!text)
        return QString();
    return QString::fromUtf8(text, qsizetype(length));
}

QHash<QString, QString> topLevelStrings(plist_t dict)
{
    QHash<QString, QString> strings;
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(dict, &rawIter);
    const std::unique_ptr<void, CFree> iter(rawIter);
    if (!iter)
        return strings;
    for (;;) {
        char *rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, iter.get(), &rawKey, &value);
        const std::unique_ptr<char, CFree> key(rawKey);
        if (!value)
            break;
        if (const auto text = stringValue(value); text && key)
            strings.insert(QString::fromUtf8(key.get()), *text);
    }
    return strings;
}

} // namespace

std::optional<BundleInfo> readBundleInfo(const QString &bundlePath)
{
    // Not followed when it is a link: a bundle is the folder it stands in.
    const auto bytes = readBounded(bundlePath + u"/Contents/Info.plist"_s, plistLimitBytes, FinalLink::refuse);
    if (!bytes)
        return std::nullopt;
    const PlistPtr root = parse(*bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    BundleInfo info;
    info.strings = topLevelStrings(root.get());
    // Only string values are kept, so an identifier of any other kind counts as none.
    info.identifier = info.strings.value(u"CFBundleIdentifier"_s);
    return info;
}

bool isBundleFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= 0 && QStringView(fileName).mid(dot + 1) == u"app";
}

} // namespace kavo
