// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

namespace kavo {

class Model;

// The panel the tray icon opens: a small frameless window with the disk state and the
// ways into Kavo.
class TrayPanel : public QFrame {
    Q_OBJECT
public:
    explicit TrayPanel(Model &model, QWidget *parent = nullptr);

signals:
    void openWindowRequested();

private:
    Model &m_model;
};

} // namespace kavo
