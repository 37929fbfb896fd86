// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kavo {

// The persisted preferences: QSettings("Kavo", "Kavo") in the platform's native store.
// Safe to call from any thread: each call opens its own QSettings, and Qt shares one
// synchronised cache of the file behind them.
namespace Prefs {

inline constexpr char language[] = "language";
inline constexpr char appearance[] = "appearance";
inline constexpr char skin[] = "skin";
inline constexpr char showMenuBar[] = "showMenuBar";
inline constexpr char didSetupLogin[] = "didSetupLogin";
inline constexpr char accessAsked[] = "accessAsked";
inline constexpr char autoUpdateCheck[] = "autoUpdateCheck";
inline constexpr char lastUpdateCheck[] = "lastUpdateCheck";
inline constexpr char updateFeed[] = "updateFeed";
inline constexpr char downloadsLayout[] = "downloadsLayout";
inline constexpr char lastCleaned[] = "lastCleaned";
inline constexpr char lastFreed[] = "lastFreed";
inline constexpr char demo[] = "demo";
inline constexpr char demoPane[] = "demoPane";
inline constexpr char demoAutoClean[] = "demoAutoClean";
inline constexpr char demoAsk[] = "demoAsk";
inline constexpr char autoScanOnce[] = "autoScanOnce";

bool contains(const char *key);
QString text(const char *key, const QString &fallback = {});
bool flag(const char *key, bool fallback = false);
double number(const char *key, double fallback = 0);
std::optional<QDateTime> date(const char *key);

void set(const char *key, const QVariant &value);
void remove(const char *key);

} // namespace Prefs
} // namespace kavo
