// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"
#include "shell/Identity.h"
#include "shell/KavoApp.h"
#include "shell/SingleInstance.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Qt answers a missing display with several lines about plugins; say it in one.
bool displayAvailable()
{
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return platformChosen || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Quitting asks the workers to stop, and they stop between entries; one stuck in the kernel
// (a hung network mount) must still not keep a process that nobody can see or reach.
void endWithinTwoSeconds()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::fputs("Kavo: a task did not stop in time; ending anyway.\n", stderr);
        std::_Exit(0);
    }).detach();
}

int runWindow(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("Kavo needs a graphical desktop: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                   "From a terminal, see: kavo --help\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    kavo::describeApplication();

    // A start while Kavo runs brings the running one forward instead of making a second.
    kavo::SingleInstance instance(QStringLiteral(KAVO_APP_ID), QDBusConnection::sessionBus());
    if (instance.claim() == kavo::SingleInstance::Claim::handedOver)
        return 0;
    if (instance.claim() == kavo::SingleInstance::Claim::unanswered) {
        std::fputs("Kavo is already running but did not answer.\n", stderr);
        return 1;
    }
    kavo::KavoApp::setUpLoginItemOnce();
    // The autostart entry adds this mark: the launch happened at login.
    const bool launchedAtLogin = QApplication::arguments().contains(QStringLiteral("--autostart"));
    kavo::KavoApp kavo(launchedAtLogin);
    QObject::connect(&instance, &kavo::SingleInstance::activated, &kavo, &kavo::KavoApp::openMainWindow);
    QObject::connect(&kavo, &kavo::KavoApp::quitting, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &endWithinTwoSeconds);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // A subcommand runs without a window and without a display.
    if (kavo::cli::wantsCommandLine(argc, argv))
        return kavo::cli::runCommandLine(argc, argv);
    return runWindow(argc, argv);
}
