// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CategoryLayoutSwitch.h"

#include "core/Text.h"
#include "look/Theme.h"
#include "window/FileGlyphButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kavo {

// The buttons share a QButtonGroup, which is exclusive by default, so checking one unchecks the
// other and isGrid() needs to ask just one of them.
CategoryLayoutSwitch::CategoryLayoutSwitch(bool grid, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(kavo::tr(u"Susunan"_s, u"Arrangement"_s));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);

    auto *list = new FileGlyphButton(u"list.bullet"_s, u"List"_s, this);
    auto *tiles = new FileGlyphButton(u"square.grid.2x2"_s, u"Grid"_s, this);
    list->setObjectName(u"list"_s);
    tiles->setObjectName(u"grid"_s);
    auto *group = new QButtonGroup(this);
    for (FileGlyphButton *button : {list, tiles}) {
        button->setCheckable(true);
        button->setSide(26);
        group->addButton(button);
        row->addWidget(button);
    }
    m_list = list;
    m_grid = tiles;
    (grid ? m_grid : m_list)->setChecked(true);
    // `clicked` follows the user alone, so the setChecked() above does not announce a choice.
    // Clicking the button that is already checked does emit again, which
    // CategoryContent::setGrid() ignores.
    connect(m_list, &QAbstractButton::clicked, this, [this] { emit chosen(u"list"_s); });
    connect(m_grid, &QAbstractButton::clicked, this, [this] { emit chosen(u"grid"_s); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool CategoryLayoutSwitch::isGrid() const
{
    return m_grid->isChecked();
}

void CategoryLayoutSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the smoothed edge inside the widget. A radius of half the height
    // makes the ends round: a control 30 high has a track of 29 and a radius of 14.5.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primaryText(), isDark() ? 0.1 : 0.06));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
}

} // namespace kavo
