// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DialogPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kavo {

namespace {

QMessageBox::ButtonRole roleOf(qsizetype index, qsizetype count)
{
    if (index == 0)
        return QMessageBox::DestructiveRole;
    return index == count - 1 ? QMessageBox::RejectRole : QMessageBox::ActionRole;
}

} // namespace

int DialogPrompt::choose(const PromptRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, request.title, request.title, QMessageBox::NoButton, parent);
    box.setInformativeText(request.message);
    box.setWindowTitle(QStringLiteral("Kavo"));
    QList<QPushButton *> buttons;
    for (qsizetype i = 0; i < request.buttons.size(); ++i)
        buttons.append(box.addButton(request.buttons[i], roleOf(i, request.buttons.size())));
    if (!buttons.isEmpty()) {
        box.setEscapeButton(buttons.last());
        box.setDefaultButton(buttons.last()); // Return must not destroy anything by accident
    }
    box.raise();
    box.activateWindow();
    box.exec();
    const int chosen = int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return chosen < 0 ? int(buttons.size()) - 1 : chosen;
}

} // namespace kavo
