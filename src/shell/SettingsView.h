// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace kavo {

class Toggle;
class Updater;

// The Settings pane: language, light or dark, skin, opening at login, the tray icon, and
// the Updates section. Every control writes its preference at once; a change of language
// or skin rebuilds the window, and with it this pane, in the new language or colours.
//
// The login toggle starts from the desktop's real state each time the pane is built, and a
// change the desktop refuses shows its reason in red and puts the toggle back.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(Updater &updater, QWidget *parent = nullptr);

    // Registers or removes the login item; on failure shows why and shows the real state.
    void setLogin(bool on);

private:
    QWidget *generalSection();
    QWidget *startupSection();
    QWidget *noTrayNote();
    QComboBox *languagePicker();
    QComboBox *appearancePicker();

    Toggle *m_login = nullptr;
    QLabel *m_loginError = nullptr;
};

} // namespace kavo
