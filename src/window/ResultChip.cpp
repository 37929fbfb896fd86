// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ResultChip.h"

#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "model/Model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The check mark: painted, so that it can swell briefly without shifting the row.
class BouncingMark : public QWidget {
public:
    explicit BouncingMark(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(20, 20);
        m_bounce.setDuration(420);
        m_bounce.setStartValue(0.0);
        m_bounce.setEndValue(1.0);
        connect(&m_bounce, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void bounce()
    {
        if (reducedMotion())
            return;
        // start() does nothing on a running animation, so it is stopped first; a second change of
        // text then begins the swell anew.
        m_bounce.stop();
        m_bounce.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One swell and back: a half sine wave over the animation.
        const qreal t = m_bounce.state() == QAbstractAnimation::Running ? m_bounce.currentValue().toReal() : 0;
        // The scale goes from 1 at t = 0 to 1.25 at t = 0.5 and back to 1 at t = 1, so the end
        // meets the resting size without a jump.
        const qreal scale = 1 + 0.25 * qSin(t * M_PI);
        // Dividing by the largest scale keeps the glyph inside the widget: of 20 pixels it fills
        // 16 at rest and all 20 at the peak.
        const QSizeF size = QSizeF(width(), height()) * scale / 1.25;
        QRectF glyph(QPointF(), size);
        glyph.moveCenter(rect().toRectF().center());
        paintSymbol(painter, glyph, u"checkmark.circle.fill"_s, accent());
    }

private:
    QVariantAnimation m_bounce;
};

} // namespace

// The first text is set here without a bounce; only setText() sets the mark moving.
ResultChip::ResultChip(Model &model, const QString &text, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(u"resultChip"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);

    m_mark = new BouncingMark(this);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);

    m_text = new PlainLabel(text, this);
    m_text->setObjectName(u"resultText"_s);
    m_text->setWordWrap(true);
    m_text->setFont(textStyle(TextStyle::headline, QFont::Normal));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_text, 1, Qt::AlignVCenter);

    auto *close = new QToolButton(this);
    close->setObjectName(u"resultClose"_s);
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(symbolIcon(u"xmark"_s, secondaryText(), 14));
    close->setAccessibleName(kavo::tr(u"Tutup"_s, u"Close"_s));
    // The button does not hide the chip itself. It clears the Model's result and leaves the rest
    // to whoever follows that.
    connect(close, &QToolButton::clicked, this, [this] { m_model.setResult(std::nullopt); });
    // The icon is drawn in the ink of the moment, so a theme change needs a new one. With the
    // button as context, the connection ends when the button is destroyed.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, close,
            [close] { close->setIcon(symbolIcon(u"xmark"_s, secondaryText(), 14)); });
    row->addWidget(close, 0, Qt::AlignVCenter);
}

void ResultChip::setText(const QString &text)
{
    // Setting the same text again returns here, so repeated updates do not make the mark bounce.
    if (text == m_text->text())
        return;
    m_text->setText(text);
    // The cast relies on the constructor having put a BouncingMark in m_mark; another kind of
    // widget there would break it.
    static_cast<BouncingMark *>(m_mark)->bounce();
}

QString ResultChip::text() const
{
    return m_text->text();
}

void ResultChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The fill is worked out at each paint, so a repaint picks up the current accent.
    painter.setBrush(tintColours(accent()).fill); // opaque: the text reads whatever lies behind
    painter.drawRoundedRect(rect(), 12, 12);
}

} // namespace kavo
