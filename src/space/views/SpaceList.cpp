// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/SpaceList.h"

#include "core/Text.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "space/views/SpaceRow.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
constexpr qreal cornerRadius = 14;
// Dividers start under the names, past the icon column, the way grouped lists read.
constexpr qreal dividerIndent = 52;
} // namespace

SpaceList::SpaceList(Model &model, bool leftovers, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_leftovers(leftovers)
{
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_empty = new SecondaryLabel({}, this);
    m_empty->setFont(textStyle(TextStyle::callout));
    m_empty->setContentsMargins(14, 14, 14, 14);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_empty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_stack->addWidget(m_empty);

    rebuild();
    connect(&m_model, leftovers ? &Model::leftoversChanged : &Model::spaceChanged, this, &SpaceList::rebuild);
    connect(&m_model, &Model::scanningSpaceChanged, this, &SpaceList::updateEmptyText);
}

QString SpaceList::emptyText() const
{
    return m_rows.isEmpty() ? m_empty->text() : QString();
}

const QList<SpaceItem> &SpaceList::items() const
{
    return m_leftovers ? m_model.leftovers() : m_model.space();
}

void SpaceList::rebuild()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    const QList<SpaceItem> &shown = items();
    const qint64 largest = shown.isEmpty() ? 0 : shown.first().size;
    for (const SpaceItem &item : shown) {
        auto *row = new SpaceRow(item, largest, this);
        m_stack->addWidget(row);
        m_rows.append(row);
    }
    m_empty->setVisible(m_rows.isEmpty());
    updateEmptyText();
    update();
}

void SpaceList::updateEmptyText()
{
    m_empty->setText(m_model.scanningSpace()
                         ? kavo::tr(u"Mengukur folder. Bisa beberapa menit di disk yang penuh."_s,
                                    u"Measuring folders. This can take a few minutes on a full disk."_s)
                         : kavo::tr(u"Belum diukur."_s, u"Not measured yet."_s));
}

void SpaceList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hairline = withOpacity(primaryText(), 0.08);
    painter.setPen(QPen(hairline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i < m_rows.size(); ++i) {
        const int y = m_rows.at(i)->geometry().top();
        painter.drawLine(QPointF(dividerIndent, y), QPointF(width(), y));
    }
}

} // namespace kavo
