// SPDX-License-Identifier: GPL-3.0-or-later
// GLib's headers use "signals" as a name, which Qt defines as a macro: include them first.
#include <gio/gio.h>

#include "engine/platform/linux/DesktopLook.h"

namespace kavo {

namespace {

constexpr const char *interfaceSchema = "org.gnome.desktop.interface";

std::optional<QString> textOf(GVariant *value)
{
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        return QString::fromUtf8(g_variant_get_string(value, nullptr));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
        return QString::fromLatin1(g_variant_get_boolean(value) ? "true" : "false");
    return std::nullopt;
}

} // namespace

std::optional<QString> gnomeInterfaceSetting(const QString &key)
{
    // g_settings_new aborts the process for a schema that is not installed, so ask first.
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
    if (!schema)
        return std::nullopt;
    const QByteArray name = key.toUtf8();
    std::optional<QString> text;
    if (g_settings_schema_has_key(schema, name.constData())) {
        GSettings *settings = g_settings_new_full(schema, nullptr, nullptr);
        GVariant *value = g_settings_get_value(settings, name.constData());
        text = textOf(value);
        g_variant_unref(value);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return text;
}

} // namespace kavo
