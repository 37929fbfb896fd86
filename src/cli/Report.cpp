// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window's Home scan on the Model without a window, and prints what it found.
#include "cli/Report.h"

#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/Terminal.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "model/Model.h"

#include <QEventLoop>
#include <QSocketNotifier>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

QString progressLine(const Model &model)
{
    const int percent = int(model.scanProgress() * 100);
    QString doing;
    if (model.scanning())
        doing = kavo::tr(u"Mengukur cache dan disk"_s, u"Measuring caches and disk"_s);
    else if (model.scanningAdv())
        doing = kavo::tr(u"Mengukur data aplikasi, Trash, Downloads dan aplikasi"_s,
                         u"Measuring app data, Trash, Downloads and applications"_s);
    else
        doing = kavo::tr(u"Mengukur %1"_s, u"Measuring %1"_s).arg(displayPath(model.spaceCurrent()));
    return u"[%1%] "_s.arg(percent, 3) + doing.left(70);
}

bool measuring(const Model &model)
{
    return model.scanning() || model.scanningAdv() || model.scanningSpace();
}

// Runs the refresh and the space scan it starts at its end, showing progress; false when
// Ctrl+C cut it short.
bool measureHome(Model &model)
{
    QEventLoop loop;
    Progress progress;
    const auto showProgress = [&] { progress.show(progressLine(model)); };
    for (const auto changed : {&Model::scanningChanged, &Model::scanningAdvChanged, &Model::spaceProgressChanged,
                               &Model::spaceCurrentChanged})
        QObject::connect(&model, changed, &loop, showProgress);
    // Queued: the end of the refresh clears scanningAdv a moment before it starts the space
    // scan, so the test waits until both have happened.
    const auto finishWhenIdle = [&] {
        if (!measuring(model))
            loop.quit();
    };
    QObject::connect(&model, &Model::scanningAdvChanged, &loop, finishWhenIdle, Qt::QueuedConnection);
    QObject::connect(&model, &Model::scanningSpaceChanged, &loop, finishWhenIdle, Qt::QueuedConnection);
    QSocketNotifier interrupt(interruptDescriptor(), QSocketNotifier::Read);
    QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, [&loop] { loop.exit(exitInterrupted); });

    model.refresh();
    if (measuring(model)) // in demonstration mode the sample figures are already there
        loop.exec();
    return !interrupted();
}

} // namespace

int runReport(const Options &options)
{
    Model model(nullptr, Model::Start::nothing);
    if (!measureHome(model))
        return exitInterrupted;
    const Findings found = collectFindings(model);
    if (options.json)
        printJson(reportJson(found));
    else
        Terminal::out(reportText(found));
    return exitDone;
}

} // namespace kavo::cli
