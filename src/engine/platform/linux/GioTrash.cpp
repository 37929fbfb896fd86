// SPDX-License-Identifier: GPL-3.0-or-later
// GLib's headers use "signals" as a name, which Qt defines as a macro: include them first.
#include <gio/gio.h>

#include "engine/platform/linux/GioTrash.h"

#include "core/NativePath.h"

namespace kavo {

Status trashWithGio(const QString &path)
{
    GFile *file = g_file_new_for_path(nativePath(path).constData());
    GError *error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (trashed)
        return Status::success();
    const QString message = error ? QString::fromUtf8(error->message) : QStringLiteral("Unknown error");
    g_clear_error(&error);
    return Status::failure(message);
}

} // namespace kavo
