// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

namespace kavo::Engine {

namespace {

struct LogLabels {
    const char *done;
    const char *failed;
};

template <typename Remove>
RemovalResult removeEach(const QList<SpaceItem> &items, Remove remove, LogLabels labels)
{
    RemovalResult result;
    for (const SpaceItem &item : items) {
        const Status status = remove(item.url);
        if (status.ok) {
            result.done.append(item);
            log(QLatin1StringView(labels.done) + item.url);
        } else {
            result.failed.append({item, status.error});
            log(QLatin1StringView(labels.failed) + item.url + QLatin1StringView(": ") + status.error);
        }
    }
    return result;
}

} // namespace

RemovalResult moveToTrash(const QList<SpaceItem> &items)
{
    return removeEach(
        items, [](const QString &path) { return Platform::current().moveToTrash(path); },
        {"sisa aplikasi: trash ", "sisa aplikasi: gagal trash "});
}

RemovalResult deleteForever(const QList<SpaceItem> &items)
{
    return removeEach(
        items, [](const QString &path) { return Platform::current().removeForever(path); },
        {"sisa aplikasi: hapus permanen ", "sisa aplikasi: gagal hapus "});
}

} // namespace kavo::Engine
