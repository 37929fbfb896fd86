// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DialogPrompt.h"

#include <QApplication>
#include <QLabel>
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

// Questions name files and applications, which are anyone's text: no label of the box may
// read them as markup. QMessageBox has a format switch for its main text only.
void showAsTyped(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

} // namespace

int DialogPrompt::choose(const PromptRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, request.title, request.title, QMessageBox::NoButton, parent);
    box.setInformativeText(request.message);
    box.setWindowTitle(QStringLiteral("Kavo"));
    showAsTyped(box);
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
