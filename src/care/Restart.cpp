// SPDX-License-Identifier: GPL-3.0-or-later
// Swap and uptime, the restart they may call for, and the request to restart.
#include "care/Restart.h"

#include "core/Clock.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "model/Model.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr qint64 secondsPerDay = 86'400;
constexpr qint64 secondsPerHour = 3'600;
// Swap only shrinks back at a restart; from about 2 GB (decimal) it is worth one.
constexpr qint64 largeSwapBytes = 1'999'999'999;
constexpr double longUptimeSeconds = 3 * secondsPerDay;

} // namespace

qint64 Engine::swapTotal()
{
    return Platform::current().swapUsedBytes();
}

QDateTime Engine::bootDate()
{
    return Platform::current().bootTime().value_or(Clock::now());
}

QString uptimeText(double seconds)
{
    // A clock set back after the boot gives a negative uptime; it reads as none.
    const qint64 s = seconds > 0 ? qint64(seconds) : 0;
    const QString h = QString::number(s % secondsPerDay / secondsPerHour);
    if (s < secondsPerDay)
        return kavo::tr(u"%1 jam"_s.arg(h), u"%1 h"_s.arg(h));
    const QString d = QString::number(s / secondsPerDay);
    return kavo::tr(u"%1 hari %2 jam"_s.arg(d, h), u"%1 d %2 h"_s.arg(d, h));
}

double Model::uptime() const
{
    return double(m_bootDate.msecsTo(Clock::now())) / 1000.0;
}

bool Model::suggestRestart() const
{
    return m_swapBytes > largeSwapBytes || uptime() >= longUptimeSeconds;
}

void Model::restartMac()
{
    if (demo())
        return; // a demonstration never restarts the computer it runs on
    Engine::log(u"saran restart: swap "_s + fmt(m_swapBytes));
    // The session shows its own confirmation; a button that does nothing must say why. The
    // session manager may take seconds to answer: the window does not wait for it.
    inBackground([this] {
        const Status status = Platform::current().requestRestart();
        onInterfaceThread([this, status] {
            if (status.ok)
                return;
            if (status.error.isEmpty())
                setResult(kavo::tr(u"Tidak ada pengelola sesi yang menjawab. Restart lewat menu sistem."_s,
                                   u"No session manager answered. Restart from the system menu."_s));
            else
                setResult(kavo::tr(u"Sesi menolak restart: %1"_s, u"The session refused to restart: %1"_s).arg(status.error));
        });
    });
}

} // namespace kavo
