// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CategoryBox.h"

#include "look/SecondaryLabel.h"
#include "look/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Stacks rows without gaps in one rounded panel and paints both the panel and the lines between
// rows itself. Rows enter through addRow(); paintEvent() reads their positions back from the
// layout, so the dividers follow the rows as they move or hide.
constexpr qreal radius = 14;

} // namespace

CategoryBox::CategoryBox(int dividerIndent, QWidget *parent)
    : QWidget(parent)
    , m_dividerIndent(dividerIndent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // Maximum keeps the box from growing taller than its rows need when the page has height to
    // spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void CategoryBox::addRow(QWidget *row)
{
    m_rows->addWidget(row);
}

int CategoryBox::rowCount() const
{
    return m_rows->count();
}

QLabel *CategoryBox::emptyText(const QString &text, QWidget *parent)
{
    auto *label = new SecondaryLabel(text, parent);
    label->setObjectName(u"empty"_s);
    label->setWordWrap(true);
    label->setContentsMargins(16, 16, 16, 16);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// A translucent fill over the window's own background stands in for the system material:
// it lets the skin's colour show through the way the designs intend.
void CategoryBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so half a unit of inset keeps the border inside: at
    // width 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(primaryText(), 0.07), 1));
    painter.setBrush(withOpacity(controlBackground(), isDark() ? 0.6 : 0.75));
    painter.drawRoundedRect(panel, radius, radius);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(withOpacity(primaryText(), 0.09), 1));
    // Starts at 1 because a divider sits on the top edge of a row, and the first has none above
    // it. Three rows 40 high give lines at y = 40 and 80.
    for (int i = 1; i < m_rows->count(); ++i) {
        const QWidget *row = m_rows->itemAt(i)->widget();
        if (!row || !row->isVisible())
            continue;
        const int y = row->geometry().top();
        painter.drawLine(m_dividerIndent, y, width(), y);
    }
}

} // namespace kavo
