// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HomeParts.h"

#include "look/PlainLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/ThemeNotifier.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo::home {

// Builds the layouts, fonts, labels and buttons shared by the Home screens. Stylesheets and
// pixmaps hold a fixed colour, so symbolLabel and linkButton paint once when made and again on
// ThemeNotifier::changed; the widget is the context of that connection, which therefore ends with
// it.
QVBoxLayout *column(QWidget *owner, int spacing, Qt::Alignment alignment)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(alignment);
    return layout;
}

QFont roundedFigure(qreal designPoints)
{
    QFont font = textStyle(TextStyle::title2, QFont::Bold);
    // Scales the theme's own title size by the ratio to 17: if title2 comes out at 20 points, a
    // design size of 34 gives 40.
    font.setPointSizeF(font.pointSizeF() * designPoints / 17);
    return font;
}

QFont bodyFont()
{
    return textStyle(TextStyle::headline, QFont::Normal);
}

QLabel *symbolLabel(const QString &symbol, std::function<QColor()> colour, int side, QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    // The colour is passed as a function and called on each repaint; a stored QColor would keep
    // the old appearance.
    const auto paint = [label, symbol, colour, side] { label->setPixmap(symbolIcon(symbol, colour(), side).pixmap(side)); };
    paint();
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, label, paint);
    return label;
}

QPushButton *linkButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFont(bodyFont());
    button->setCursor(Qt::PointingHandCursor);
    const auto paint = [button] {
        button->setStyleSheet(u"QPushButton { border: none; background: transparent; color: %1; padding: 2px 0; }"_s
                                  .arg(accent().name()));
    };
    paint();
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, button, paint);
    return button;
}

void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void makeDefaultAction(QPushButton *button, QWidget *screen)
{
    button->setDefault(true);
    // Return and the keypad's Enter are separate keys to Qt. The shortcuts are children of the
    // screen, so they go when it is deleted.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), screen);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            // The key can arrive while the button is disabled or hidden; it then does nothing.
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    }
}

} // namespace kavo::home
