// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kavo {

// A question for the user before something destructive happens.
struct PromptRequest {
    QString title;
    QString message;
    QStringList buttons; // the first is the destructive choice, the last is "Cancel"
};

// How the Model asks: the application shows a modal warning alert, tests answer directly.
// Called on the interface thread; returns the index of the chosen button.
class Prompt {
public:
    virtual ~Prompt() = default;
    virtual int choose(const PromptRequest &request) = 0;
};

} // namespace kavo
