// SPDX-License-Identifier: GPL-3.0-or-later
#include "care/views/RestartCard.h"

#include "care/Restart.h"
#include "core/SystemWords.h"
#include "core/Format.h"
#include "core/Text.h"
#include "look/PillButton.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/ShownTicker.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "model/Model.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
constexpr qreal cornerRadius = 12;
constexpr int pulseMs = 1600;
// Material glyphs keep a margin inside their square, so the slot is a little larger than
// the point size of the system symbol it stands for.
constexpr qreal glyphScale = 1.2;
} // namespace

RestartCard::RestartCard(Model &model, bool compact, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_compact(compact)
{
    const int margin = compact ? 10 : 14;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(12);

    m_symbolSlot = new QWidget(this);
    const int slot = qRound(symbolSize() * glyphScale);
    m_symbolSlot->setFixedSize(slot, slot);
    row->addWidget(m_symbolSlot, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new PlainLabel(this);
    m_title->setFont(textStyle(TextStyle::callout, QFont::DemiBold));
    // Both lines wrap: in the 320-wide panel "Komputer menyala 1 hari 19 jam" needs two.
    m_title->setWordWrap(true);
    m_title->setMinimumWidth(1);
    column->addWidget(m_title);
    m_detail = new SecondaryLabel({}, this);
    m_detail->setFont(textStyle(TextStyle::caption));
    m_detail->setWordWrap(true);
    m_detail->setMinimumWidth(1);
    column->addWidget(m_detail);
    row->addLayout(column, 1);

    m_button = makeButton();
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_model.restartMac(); });

    m_pulse.setDuration(pulseMs);
    m_pulse.setLoopCount(-1);
    m_pulse.setKeyValueAt(0, 1.0);
    m_pulse.setKeyValueAt(0.5, 0.45);
    m_pulse.setKeyValueAt(1, 1.0);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(m_symbolSlot->geometry()); });

    updateTexts();
    recolour();
    connect(&m_model, &Model::swapBytesChanged, this, &RestartCard::updateTexts);
    connect(&m_model, &Model::bootDateChanged, this, &RestartCard::updateTexts);
    refreshWhileShown(this, [this] { updateTexts(); }); // "on for …" moves with the clock
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &RestartCard::recolour);
}

int RestartCard::symbolSize() const
{
    return m_compact ? 20 : 26;
}

QString RestartCard::titleText() const
{
    return m_title->text();
}

QString RestartCard::detailText() const
{
    return m_detail->text();
}

QAbstractButton *RestartCard::makeButton()
{
    const QString label = u"Restart"_s; // the same word in both languages
    if (!m_compact) {
        auto *pill = new PillButton(label, this);
        pill->setProminent(true);
        return pill;
    }
    auto *link = new QPushButton(label, this);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(textStyle(TextStyle::callout));
    return link;
}

void RestartCard::updateTexts()
{
    const QString uptime = uptimeText(m_model.uptime());
    const QString swap = fmt(m_model.swapBytes());
    m_title->setText(systemWord(SystemWord::computerOnFor).replace(u"{uptime}"_s, uptime));
    const QString detail = systemWord(m_compact ? SystemWord::restartSwapShort : SystemWord::restartSwapDetail);
    m_detail->setText(QString(detail).replace(u"{swap}"_s, swap));
}

void RestartCard::recolour()
{
    if (!m_compact)
        return;
    // A link reads as a link by its colour alone: the accent, with no box around it.
    m_button->setStyleSheet(u"QPushButton { color: %1; border: none; background: transparent; padding: 2px 4px; }"_s
                                .arg(accent().name()));
}

void RestartCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The uptime moves on while the card is hidden; read it again whenever it comes back.
    updateTexts();
    if (!reducedMotion())
        m_pulse.start();
}

void RestartCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_pulse.stop();
}

void RestartCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange = systemOrange();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(orange, 0.1));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    const qreal glow = m_pulse.state() == QAbstractAnimation::Running ? m_pulse.currentValue().toDouble() : 1.0;
    paintSymbol(painter, QRectF(m_symbolSlot->geometry()), u"arrow.clockwise.circle.fill"_s, withOpacity(orange, glow));
}

} // namespace kavo
