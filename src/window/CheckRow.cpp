// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CheckRow.h"

#include "core/Format.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "window/FileGlyphButton.h"
#include "window/FileIcon.h"
#include "window/FileNameLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int iconSide = 28;
constexpr int sizeColumn = 72;

// A rounded check box in the accent colour. Qt's own follows the widget style, which on
// a bare desktop is a grey square that looks out of place next to the rest of Kavo.
class TickBox : public QAbstractButton {
public:
    explicit TickBox(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? accent().darker(115) : accent());
            painter.drawRoundedRect(box, 4.5, 4.5);
            QPen tick(textOn(accent()), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(tick);
            const QPointF o = box.topLeft();
            const qreal s = box.width();
            painter.drawPolyline(QPolygonF{o + QPointF(s * 0.25, s * 0.52), o + QPointF(s * 0.43, s * 0.7),
                                           o + QPointF(s * 0.76, s * 0.32)});
        } else {
            painter.setPen(QPen(withOpacity(primaryText(), isDown() ? 0.45 : 0.28), 1.2));
            painter.setBrush(controlBackground());
            painter.drawRoundedRect(box, 4.5, 4.5);
        }
    }
};

QLabel *iconLabel(const QString &path, QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setFixedSize(iconSide, iconSide);
    label->setPixmap(iconPixmap(fileIcon(path), iconSide, label->devicePixelRatioF()));
    return label;
}

} // namespace

CheckRow::CheckRow(const Content &content, bool on, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(12);

    m_tick = new TickBox(this);
    m_tick->setChecked(on);
    m_tick->setAccessibleName(content.title);
    connect(m_tick, &QAbstractButton::clicked, this, &CheckRow::toggled);
    row->addWidget(m_tick);
    row->addWidget(iconLabel(content.icon, this));
    row->addWidget(textColumn(), 1);

    m_reveal = new FileGlyphButton(u"magnifyingglass"_s, kavo::tr(u"Tampilkan di Finder"_s, u"Show in Finder"_s), this);
    connect(m_reveal, &QAbstractButton::clicked, this, &CheckRow::reveal);
    row->addWidget(m_reveal);

    auto *size = new SecondaryLabel(fmt(content.size), this);
    size->setObjectName(u"size"_s);
    size->setMinimumWidth(sizeColumn);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(size);
}

QWidget *CheckRow::textColumn()
{
    auto *column = new QWidget(this);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto *title = new FileNameLabel(m_content.title, FileNameLabel::Tone::primary, column);
    title->setObjectName(u"title"_s);
    auto *subtitle = new FileNameLabel(m_content.subtitle, FileNameLabel::Tone::secondary, column);
    subtitle->setObjectName(u"subtitle"_s);
    subtitle->setFont(textStyle(TextStyle::caption));
    stack->addWidget(title);
    stack->addWidget(subtitle);
    return column;
}

bool CheckRow::isOn() const
{
    return m_tick->isChecked();
}

void CheckRow::setOn(bool on)
{
    m_tick->setChecked(on);
}

void CheckRow::reveal()
{
    Platform::current().reveal({m_content.url.isLocalFile() ? m_content.url.toLocalFile() : m_content.url.toString()});
}

} // namespace kavo
