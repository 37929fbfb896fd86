// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QThreadPool>
#include <functional>

namespace kavo {

class Model;

// The one-time guide to the system's Full Disk Access permission: why Kavo wants it, three
// steps to grant it, "Not now" and "Open Settings". It sits window-modal over the main
// window and closes by itself once the permission has arrived, which it checks each time
// Kavo becomes the active application again (the user comes back from the settings).
//
// However the sheet goes away ("Not now", Escape, the window's close button, the
// permission arriving), "accessAsked" is stored, so it is offered only once.
class AccessSheet : public QDialog {
    Q_OBJECT
public:
    explicit AccessSheet(Model &model, QWidget *parent = nullptr);

    // Answers whether to offer the sheet: never dismissed before, not a demonstration, and
    // the permission missing. The permission is checked on a worker; `answer` runs on the
    // interface thread (at once when the preferences already say no), unless `context` is
    // gone by then.
    static void askWhetherToOffer(QThreadPool &jobs, QObject *context, std::function<void(bool)> answer);

    void done(int result) override;

public slots:
    // Checks the permission on a worker; when it is there now, closes the sheet and has the
    // Model measure everything again, otherwise leaves it open. Does nothing while the
    // sheet is hidden.
    void checkAccess();

signals:
    // A check of checkAccess() has ended.
    void accessChecked(bool granted);

private:
    static bool accessGranted();
    void applicationStateChanged(Qt::ApplicationState state);
    QWidget *steps();
    QWidget *buttons();

    Model &m_model;
};

} // namespace kavo
