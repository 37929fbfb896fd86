// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Prompt.h"

#include <QList>

namespace kavo::test {

// Answers the Model's questions on the test's behalf and remembers what was asked.
class ScriptedPrompt : public Prompt {
public:
    int answer = 0; // 0 confirms, 1 cancels
    QList<PromptRequest> asked;

    int choose(const PromptRequest &request) override
    {
        asked.append(request);
        return answer;
    }
};

} // namespace kavo::test
