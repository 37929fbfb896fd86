// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Prompt.h"

namespace kavo {

// The Model's questions as modal warning alerts: the destructive choice first, Cancel last
// (also on Escape). Kavo comes to the front first, since a question may come from the tray.
class DialogPrompt : public Prompt {
public:
    int choose(const PromptRequest &request) override;
};

} // namespace kavo
