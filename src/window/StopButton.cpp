// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/StopButton.h"

#include "core/Text.h"
#include "model/Model.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
// Ties the button's visibility to the model's removing flag. follow starts a single-shot timer
// when a removal begins, and its timeout shows the button if the removal is still running; when
// the removal ends, follow stops the timer and hides the button.
constexpr int shownAfterMs = 700;
} // namespace

StopButton::StopButton(Model &model, QWidget *parent)
    : PillButton(kavo::tr(u"Hentikan"_s, u"Stop"_s), parent), m_model(model), m_delay(new QTimer(this))
{
    setObjectName(u"stopButton"_s);
    m_delay->setSingleShot(true);
    m_delay->setInterval(shownAfterMs);
    connect(m_delay, &QTimer::timeout, this, [this] { setVisible(m_model.removing()); });
    connect(this, &QPushButton::clicked, this, [this] {
        setEnabled(false); // once is enough: the entry in hand finishes first
        m_model.stopRemoval();
    });
    connect(&m_model, &Model::removingChanged, this, &StopButton::follow);
    setVisible(false);
    // A removal may already be under way when the button is made.
    follow();
}

void StopButton::follow()
{
    if (m_model.removing()) {
        // Undoes the disabling left by a press during an earlier removal.
        setEnabled(true);
        m_delay->start();
    } else {
        m_delay->stop();
        setVisible(false);
    }
}

} // namespace kavo
