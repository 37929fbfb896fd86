// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/PillButton.h"

namespace kavo {

class Model;

// The Stop button of a removal that runs longer than a moment: hidden until the Model has
// been removing for a little while (a quick clean is over before it could be pressed), then
// asks the removal to stop after the entry in hand; hidden again when the removal ends.
class StopButton : public PillButton {
    Q_OBJECT

public:
    StopButton(Model &model, QWidget *parent);

private:
    void follow();

    Model &m_model;
    class QTimer *m_delay;
};

} // namespace kavo
