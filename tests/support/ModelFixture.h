// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prefs.h"
#include "model/Model.h"
#include "support/ScriptedPrompt.h"
#include "support/TestHome.h"

#include <QLocale>
#include <QTest>

namespace kavo::test {

// True once no measurement or removal of the Model is running, a space-map level included.
inline bool settled(const Model &model)
{
    return !model.scanning() && !model.scanningAdv() && !model.busy() && !model.scanningSpace()
        && !model.measuringLevel();
}

// A Model in its own temporary world, with a prompt the test answers.
struct ModelFixture {
    TestHome home;
    ScriptedPrompt *prompt = nullptr;
    std::unique_ptr<Model> model;

    // Preferences that the Model reads at start must be set before this.
    void start(bool checkForUpdates = false)
    {
        if (!checkForUpdates)
            Prefs::set(Prefs::autoUpdateCheck, false); // no network in tests
        auto answering = std::make_unique<ScriptedPrompt>();
        prompt = answering.get();
        model = std::make_unique<Model>(std::move(answering));
    }

    // Starts the Model and waits until its first refresh and space scan are over.
    Model &startSettled()
    {
        start();
        [this] { QTRY_VERIFY_WITH_TIMEOUT(settled(*model), 20000); }();
        return *model;
    }
};

// Byte counts read "1.5 GB" while it lives, whatever the machine's locale.
struct EnglishNumbers {
    EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishNumbers() { QLocale::setDefault(QLocale::system()); }
};

} // namespace kavo::test

// Waits (checked) until the Model has finished what it was doing.
#define KAVO_WAIT_SETTLED(model) QTRY_VERIFY_WITH_TIMEOUT(kavo::test::settled(model), 20000)
