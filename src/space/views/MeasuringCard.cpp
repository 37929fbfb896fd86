// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/MeasuringCard.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/RollingLabel.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "model/Model.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
constexpr qreal cornerRadius = 12;
// Material glyphs keep a margin inside their square; this matches a 28-point system symbol.
constexpr int symbolSide = 34;
constexpr int barHeight = 6;
constexpr int glideMs = 300;
// One full pulse: the symbol fades from 1.0 to 0.4 and back.
constexpr int pulseMs = 1600;
} // namespace

MeasuringCard::MeasuringCard(Model &model, QWidget *parent) : MeasuringCard(model, Feed::spaceScan, parent) {}

MeasuringCard::MeasuringCard(Model &model, Feed feed, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_feed(feed)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    // An empty widget that only reserves room in the layout. The card paints the symbol itself, at
    // this widget's geometry; the bar below works the same way.
    m_symbolSlot = new QWidget(this);
    m_symbolSlot->setFixedSize(symbolSide, symbolSide);
    row->addWidget(m_symbolSlot, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    auto *heading = new QHBoxLayout;
    auto *title = new PlainLabel(feed == Feed::duplicates
                                     ? kavo::tr(u"Mencari file duplikat"_s, u"Looking for duplicate files"_s)
                                     : kavo::tr(u"Mengukur folder Anda"_s, u"Measuring your folders"_s),
                                 this);
    title->setFont(textStyle(TextStyle::headline));
    heading->addWidget(title);
    heading->addStretch();
    m_percent = new RollingLabel(this);
    keepSecondaryColour(m_percent);
    heading->addWidget(m_percent);
    column->addLayout(heading);

    m_barSlot = new QWidget(this);
    m_barSlot->setFixedHeight(barHeight);
    m_barSlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_barSlot);

    m_detail = new SecondaryLabel({}, this);
    m_detail->setFont(textStyle(TextStyle::caption));
    // The label's text has no say in the width, so a long folder name cannot widen the card.
    // elideDetail() fits the text to whatever width the layout gives.
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_detail);
    row->addLayout(column, 1);

    m_glide.setDuration(glideMs);
    m_glide.setEasingCurve(QEasingCurve::OutCubic);
    // paintBar() draws `m_shown` and not the model's figure, so each step of the glide has to
    // store its value and ask for a repaint.
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toDouble();
        update();
    });
    m_pulse.setDuration(pulseMs);
    // Loops without end; hideEvent() is what stops it.
    m_pulse.setLoopCount(-1);
    m_pulse.setKeyValueAt(0, 1.0);
    m_pulse.setKeyValueAt(0.5, 0.4);
    m_pulse.setKeyValueAt(1, 1.0);
    // Repaints only the symbol's square, since the pulse changes nothing else on the card.
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(m_symbolSlot->geometry()); });

    m_shown = progress();
    updateProgress();
    updateDetail();
    // The duplicate search reports its figures and its step through one signal, while the space
    // scan has one for the fraction and another for the name being measured.
    if (feed == Feed::duplicates) {
        connect(&m_model, &Model::duplicateProgressChanged, this, &MeasuringCard::updateProgress);
        connect(&m_model, &Model::duplicateProgressChanged, this, &MeasuringCard::updateDetail);
    } else {
        connect(&m_model, &Model::spaceProgressChanged, this, &MeasuringCard::updateProgress);
        connect(&m_model, &Model::spaceCurrentChanged, this, &MeasuringCard::updateDetail);
    }
}

double MeasuringCard::progress() const
{
    const double fraction =
        m_feed == Feed::duplicates ? m_model.duplicateProgress().fraction() : m_model.spaceProgress();
    // Held between 0 and 1, so the text stays within 0% and 100% and the bar within its track.
    return qBound(0.0, fraction, 1.0);
}

QString MeasuringCard::detailNow() const
{
    if (m_feed == Feed::duplicates) {
        const Engine::DuplicateProgress &now = m_model.duplicateProgress();
        // While walking, only the number of files found is shown; any later step also tells how
        // much has been read.
        if (now.step == Engine::DuplicateProgress::Step::walking)
            return kavo::tr(u"%1 file ditemukan di folder pribadi Anda"_s, u"%1 files found in your personal folders"_s)
                .arg(QString::number(now.filesFound));
        return kavo::tr(u"Membandingkan %1 file, %2 dibaca"_s, u"Comparing %1 files, %2 read"_s)
            .arg(QString::number(now.filesFound), fmt(now.bytesRead));
    }
    const QString &current = m_model.spaceCurrent();
    return current.isEmpty() ? kavo::tr(u"Mencari sisa aplikasi dan pemakai ruang terbesar"_s,
                                        u"Looking for app leftovers and what uses the most space"_s)
                             : kavo::tr(u"Sedang mengukur {name}"_s, u"Now measuring {name}"_s).replace(u"{name}"_s, current);
}

QString MeasuringCard::percentText() const
{
    return m_percent->text();
}

void MeasuringCard::updateProgress()
{
    const double progress = this->progress();
    // Cut off and not rounded: 0.996 shows as 99%, so 100% does not appear before the work is
    // done.
    m_percent->setText(QString::number(int(progress * 100)) + u'%');
    m_glide.stop();
    // Without motion, or while nobody sees the card, the bar takes the new value at once.
    if (reducedMotion() || !isVisible()) {
        m_shown = progress;
        update();
        return;
    }
    // Starts from where the bar stands now, not from the last target. If a glide from 0.30 to 0.40
    // has reached 0.36 when 0.50 comes in, the new one runs from 0.36 to 0.50 without a jump.
    m_glide.setStartValue(m_shown);
    m_glide.setEndValue(progress);
    m_glide.start();
}

void MeasuringCard::updateDetail()
{
    // The full text is kept apart from the label's, so that a wider card can bring back what a
    // narrow one cut out.
    m_detailText = detailNow();
    elideDetail();
}

void MeasuringCard::elideDetail()
{
    const int room = std::max(0, m_detail->width());
    // Cutting in the middle keeps both the start of the sentence and the end of the folder name.
    m_detail->setText(m_detail->fontMetrics().elidedText(m_detailText, Qt::ElideMiddle, room));
}

void MeasuringCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elideDetail();
}

void MeasuringCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The text may have been set before the layout gave the label its width, so it is fitted again
    // now.
    elideDetail();
    if (!reducedMotion())
        m_pulse.start();
}

void MeasuringCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_pulse.stop();
}

void MeasuringCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = accent();
    painter.setPen(QPen(withOpacity(tint, 0.25), 1));
    painter.setBrush(withOpacity(tint, 0.07));
    // The one-pixel outline is centred on its path; half a pixel inwards keeps it whole inside the
    // widget and sharp on the straight edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);

    // When the pulse is not running the symbol is drawn at full strength, not at whatever faded
    // value the animation last had.
    const qreal glow = m_pulse.state() == QAbstractAnimation::Running ? m_pulse.currentValue().toDouble() : 1.0;
    paintSymbol(painter, QRectF(m_symbolSlot->geometry()), u"magnifyingglass.circle.fill"_s, withOpacity(tint, glow));
    paintBar(painter);
}

void MeasuringCard::paintBar(QPainter &painter) const
{
    const QRectF track(m_barSlot->geometry());
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(accent(), 0.18));
    painter.drawRoundedRect(track, radius, radius);
    if (m_shown <= 0)
        return;
    // Never shorter than the bar is high, so the rounded ends keep their shape. On a track 300
    // wide and 6 high, 1% would be 3 and is drawn as 6, while 50% is 150.
    const qreal filled = std::max(track.height(), m_shown * track.width());
    painter.setBrush(accent());
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(filled, track.height())), radius, radius);
}

} // namespace kavo
