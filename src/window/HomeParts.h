// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Model.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <functional>
#include <initializer_list>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Small pieces shared by the Home screens and their rows.
namespace kavo::home {

// How long a screen or a measured size takes to fade in.
constexpr int fadeMs = 260;

using ModelSignal = void (Model::*)();

// Everything a category's size or tick can follow.
inline constexpr std::initializer_list<ModelSignal> categorySignals = {
    &Model::sizesChanged,        &Model::statusesChanged,  &Model::advChanged,         &Model::leftoversChanged,
    &Model::leftoverSkipChanged, &Model::downloadsChanged, &Model::largeChosenChanged, &Model::checkedChanged};

// Runs `refresh` now and after each of `changes`, for as long as `context` lives.
template <typename Refresh>
void follow(Model &model, std::initializer_list<ModelSignal> changes, QObject *context, Refresh refresh)
{
    refresh();
    for (ModelSignal changed : changes)
        QObject::connect(&model, changed, context, refresh);
}

// A margin-less vertical layout on `owner`.
QVBoxLayout *column(QWidget *owner, int spacing, Qt::Alignment alignment = {});

// The big figures, sized like the text styles (a design point is a bit more on Linux).
QFont roundedFigure(qreal designPoints);

// Body text: the design's 13 points in the regular weight.
QFont bodyFont();

// A symbol in a fixed colour role, repainted when the appearance changes.
QLabel *symbolLabel(const QString &symbol, std::function<QColor()> colour, int side, QWidget *parent);

// A borderless button in the accent colour, like a link.
QPushButton *linkButton(const QString &title, const QString &name, QWidget *parent);

void setColour(QLabel *label, const QColor &colour);

// Return presses `button` while `screen` is on show in the active window: outside dialogs
// Qt has no default button, so the screen carries the shortcut itself.
void makeDefaultAction(QPushButton *button, QWidget *screen);

} // namespace kavo::home
