// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/FormSection.h"

class QLabel;
class QPushButton;

namespace kavo {

class Spinner;
class Updater;

// The Updates section of Settings: the running version, the daily automatic check, "Check
// now" with its progress and outcome, and the download once a newer release is known. It
// keeps no state of its own: everything shown is the checker's, re-read on each change.
class UpdateSettings : public FormSection {
public:
    explicit UpdateSettings(Updater &updater, QWidget *parent = nullptr);

private:
    QWidget *checkRow();
    void reread();

    Updater &m_updater;
    QPushButton *m_checkNow = nullptr;
    Spinner *m_spinner = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_download = nullptr;
    QLabel *m_notes = nullptr;
    QWidget *m_notesRow = nullptr;
};

} // namespace kavo
