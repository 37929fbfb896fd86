// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/RoundedBox.h"

class QLabel;

namespace kavo {

class Updater;

// The card on the Home screen that announces a newer Kavo, with its notes and a Download
// button. It follows the update checker and takes no room while no newer release is known.
class UpdateBanner : public RoundedBox {
public:
    explicit UpdateBanner(Updater &updater, QWidget *parent = nullptr);

private:
    void reread();

    Updater &m_updater;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
};

} // namespace kavo
