// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TrayPanel.h"

#include "core/Format.h"
#include "core/Text.h"
#include "model/Model.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

// Being a Qt popup, the panel closes by itself on a click outside it.
TrayPanel::TrayPanel(Model &model, QWidget *parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_model(model)
{
    setFixedWidth(320);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *free = new QLabel(this);
    const auto showFree = [this, free] {
        free->setText(kavo::tr(u"%1 tersedia"_s.arg(fmt(m_model.free())), u"%1 available"_s.arg(fmt(m_model.free()))));
    };
    // The signal reports only later changes, so the first text is set by hand.
    showFree();
    // With the label as context, the connection ends when the label is destroyed, and the captured
    // pointer is not used after that.
    connect(&m_model, &Model::freeChanged, free, showFree);
    layout->addWidget(free);
    auto *open = new QPushButton(kavo::tr(u"Buka Kavo"_s, u"Open Kavo"_s), this);
    connect(open, &QPushButton::clicked, this, [this] {
        // A popup grabs mouse and keyboard while it is open, so it closes before anyone is asked
        // for the window.
        close();
        emit openWindowRequested();
    });
    layout->addWidget(open);
    auto *quit = new QPushButton(kavo::tr(u"Keluar"_s, u"Quit"_s), this);
    connect(quit, &QPushButton::clicked, qApp, &QApplication::quit);
    layout->addWidget(quit);
}

} // namespace kavo
