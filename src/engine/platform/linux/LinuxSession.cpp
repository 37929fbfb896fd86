// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop session's services: administrator rights and restarting the computer.
#include "engine/platform/linux/LinuxPlatform.h"

#include "engine/platform/linux/DBusAnswers.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// pkexec's exit code when its authentication dialog was dismissed.
constexpr int pkexecDismissed = 126;
// What callers know a cancelled administrator prompt by: the code macOS reports for it.
constexpr QLatin1StringView cancelledMarker("-128: ");

// Each call only asks a service to show its prompt, so a slow answer means something is wrong.
constexpr int restartCallTimeoutMs = 3000;

struct RestartRoute {
    QDBusConnection::BusType bus;
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

// What a service said to the request: nothing (it is not running), yes, or no and why.
struct RestartAnswer {
    bool answered = false;
    bool accepted = false;
    QString error;
};

RestartAnswer askToRestart(const RestartRoute &route)
{
    const QDBusConnection bus = route.bus == QDBusConnection::SessionBus ? QDBusConnection::sessionBus()
                                                                         : QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(route.service, route.path, route.interface, route.method);
    call.setArguments(route.arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, restartCallTimeoutMs);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {true, true, {}};
    if (nobodyToAsk(QDBusError(reply)))
        return {}; // not this desktop's session manager
    return {true, false, reply.errorMessage()};
}

} // namespace

ProcessResult LinuxPlatform::runAsAdministrator(const QString &script)
{
    // 127 (not authorised, no agent to ask) stays a failure with pkexec's own words.
    ProcessResult result = runProcess(u"/usr/bin/pkexec"_s, {u"/bin/sh"_s, u"-c"_s, script});
    if (result.code == pkexecDismissed)
        result.out.prepend(cancelledMarker);
    return result;
}

Status LinuxPlatform::requestRestart()
{
    // Only the desktop's own reboot dialogs: they let the user confirm and save their work.
    // logind is not asked: polkit lets the active local user reboot without any question, and
    // Kavo's restart button asks none of its own.
    const RestartRoute routes[] = {
        {QDBusConnection::SessionBus, u"org.gnome.SessionManager"_s, u"/org/gnome/SessionManager"_s,
         u"org.gnome.SessionManager"_s, u"Reboot"_s, {}},
        {QDBusConnection::SessionBus, u"org.kde.LogoutPrompt"_s, u"/LogoutPrompt"_s, u"org.kde.LogoutPrompt"_s,
         u"promptReboot"_s, {}},
    };
    for (const RestartRoute &route : routes) {
        const RestartAnswer answer = askToRestart(route);
        if (answer.accepted)
            return Status::success();
        if (answer.answered)
            return Status::failure(answer.error.isEmpty() ? u"refused"_s : answer.error);
    }
    return Status::failure({});
}

} // namespace kavo
