// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

namespace kavo {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Kavo"));
    resize(960, 640);
}

} // namespace kavo
