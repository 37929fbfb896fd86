// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SpaceDial.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/Ring.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"
#include "model/Model.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Shows disk space or scan progress in one of two modes fixed at construction: at rest a Ring
// child lies under the labels, while scanning paintEvent strokes the arcs itself. Model signals
// run refresh, which sets the texts and sends the progress animation to its new target; the
// animations themselves merely ask for repaints. m_progress holds the target and m_shownProgress
// the value on its way there, so the percentage jumps while the arc glides.
constexpr int progressMs = 400;
constexpr int turnMs = 1400;
// A share of the full circle: 0.08 of 360 is an arc of 28.8 degrees.
constexpr double spinnerLength = 0.08;

// The big figure: heavy and rounded like the dial itself.
QFont figureFont()
{
    QFont font = textStyle(TextStyle::title2, QFont::Bold);
    font.setPointSizeF(font.pointSizeF() * 34 / 17);
    return font;
}

// How wide the figure may be: the chord of the ring's hole at the figure's top and bottom
// edges (the widest text there still clears the ring), less a little air.
qreal figureRoom(const QFont &figure, const QFont &caption)
{
    constexpr qreal air = 8;
    const qreal radius = SpaceDial::side / 2.0 - SpaceDial::lineWidth;
    const qreal edge = (QFontMetricsF(figure).height() + QFontMetricsF(caption).height()) / 2;
    // The hole's radius is 100 - 14 = 86. With line heights of 40 and 20 the edge lies 30 from the
    // centre, the chord is 2 × √(7396 - 900), about 161, and about 153 remain. The max keeps the
    // root real when the text is taller than the hole.
    return 2 * std::sqrt(std::max(0.0, radius * radius - edge * edge)) - air;
}

// An arc from the top, clockwise, over `fraction` of the circle, starting `turn` degrees on.
void strokeArc(QPainter &painter, const QRectF &circle, double fraction, qreal turn)
{
    // Qt counts arcs in sixteenths of a degree, from three o'clock and counter-clockwise. The top
    // is therefore 90 degrees, and the negative span runs clockwise: a fraction of 0.25 spans
    // -1440.
    const int start = qRound((90 - turn) * 16);
    painter.drawArc(circle, start, -qRound(fraction * 360 * 16));
}

} // namespace

SpaceDial::SpaceDial(Model &model, bool scanning, QWidget *parent)
    : QWidget(parent), m_model(model), m_scanning(scanning)
{
    setObjectName(scanning ? u"scanningDial"_s : u"spaceDial"_s);
    setFixedSize(side, side);
    // The labels must exist before refresh writes to them.
    buildFace();

    m_shownProgress.setDuration(progressMs);
    m_shownProgress.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_shownProgress, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_rotation.setStartValue(0.0);
    m_rotation.setEndValue(360.0);
    m_rotation.setDuration(turnMs);
    m_rotation.setLoopCount(-1);
    connect(&m_rotation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    refresh();
    // Both ends are set to the value refresh just found, so a dial made in the middle of a scan
    // opens at that progress instead of growing from zero.
    m_shownProgress.setStartValue(m_progress);
    m_shownProgress.setEndValue(m_progress);
    for (auto changed : {&Model::freeChanged, &Model::totalChanged, &Model::scanningChanged,
                         &Model::scanningAdvChanged, &Model::spaceProgressChanged})
        connect(&m_model, changed, this, &SpaceDial::refresh);
}

void SpaceDial::buildFace()
{
    auto *layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);
    if (!m_scanning) {
        m_ring = new Ring(this);
        m_ring->setLineWidth(lineWidth);
        layers->addWidget(m_ring, 0, 0);
    }
    // Added after the ring, so painted over it.
    auto *face = new QWidget(this);
    auto *stack = new QVBoxLayout(face);
    stack->setSpacing(2);
    stack->setAlignment(Qt::AlignCenter);
    m_big = new PlainLabel(face);
    m_big->setObjectName(u"dialFigure"_s);
    m_big->setFont(figureFont());
    m_big->setAlignment(Qt::AlignCenter);
    m_small = new SecondaryLabel({}, face);
    m_small->setObjectName(u"dialCaption"_s);
    m_small->setFont(textStyle(TextStyle::callout));
    m_small->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_big);
    stack->addWidget(m_small);
    // Shares the grid cell with the ring, so the text lies in the ring's middle.
    layers->addWidget(face, 0, 0);
}

QString SpaceDial::bigText() const
{
    return m_big->text();
}

QString SpaceDial::smallText() const
{
    return m_small->text();
}

void SpaceDial::refresh()
{
    const bool critical = m_model.isCritical();
    // There is no ring while scanning; buildFace leaves the pointer null.
    if (m_ring) {
        m_ring->setFraction(m_model.usedFraction());
        m_ring->setLow(critical);
    }
    if (!m_scanning) {
        m_big->setText(fmt(m_model.free()));
        // Must follow setText, because it measures the text the label holds.
        fitFigure();
        m_small->setText(kavo::tr(u"kosong dari %1"_s.arg(fmt(m_model.total())), u"free of %1"_s.arg(fmt(m_model.total()))));
        // Red only while the figure warns; the label's own palette otherwise follows the theme.
        m_big->setStyleSheet(critical ? u"color: %1;"_s.arg(systemRed().name()) : QString());
    } else {
        const double target = m_model.scanProgress();
        // Without this test a signal that leaves the progress unchanged would restart the
        // animation.
        if (!qFuzzyCompare(target, m_progress)) {
            m_shownProgress.stop();
            // Sets out from the value on screen, so the arc does not jump: if it has reached 0.4
            // on its way to 0.5 and the target becomes 0.6, it runs from 0.4 to 0.6.
            m_shownProgress.setStartValue(m_shownProgress.currentValue().isValid() ? m_shownProgress.currentValue() : m_progress);
            m_shownProgress.setEndValue(target);
            m_progress = target;
            // With reduced motion the animation stays stopped, and paintScanning draws m_progress
            // directly.
            if (reducedMotion())
                update();
            else
                m_shownProgress.start();
        }
        // The tiny addition makes up for binary rounding before the cut to an integer: 0.29 * 100
        // comes out just under 29 and would read 28%.
        m_big->setText(u"%1%"_s.arg(int(m_progress * 100 + 1e-9)));
        m_small->setText(kavo::tr(u"memindai"_s, u"scanning"_s));
    }
    setAccessibleName(m_big->text() + u", "_s + m_small->text());
}

// Three digits before the point ("548.88 GB") are wider than the hole at the usual size:
// the font gives way rather than the figure running under the ring or being cut.
void SpaceDial::fitFigure()
{
    // Starts from the full size each time, so a shorter figure grows back.
    QFont font = figureFont();
    // The limit ends the loop for a text that cannot fit; 40 steps of 5% go down to about 13% of
    // the size.
    for (int step = 0; step < 40; ++step) {
        if (QFontMetricsF(font).horizontalAdvance(m_big->text()) <= figureRoom(font, m_small->font()))
            break;
        font.setPointSizeF(font.pointSizeF() * 0.95);
    }
    m_big->setFont(font);
}

void SpaceDial::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_scanning && !m_spin) {
        // Set under reduced motion too, so isSpinning can be true while the rotation stands still.
        m_spin = true;
        if (!reducedMotion())
            m_rotation.start();
    }
}

void SpaceDial::paintEvent(QPaintEvent *)
{
    if (!m_scanning)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintScanning(painter);
}

void SpaceDial::paintScanning(QPainter &painter)
{
    // A pen straddles its path, so an inset of 7 keeps the 14 wide stroke inside the widget and
    // its inner edge at radius 86, as figureRoom assumes.
    const qreal inset = lineWidth / 2;
    const QRectF circle = rect().toRectF().adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(QPen(quaternary(), lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);

    const double shown = m_shownProgress.state() == QAbstractAnimation::Running
        ? m_shownProgress.currentValue().toDouble() : m_progress;
    painter.setPen(QPen(accent(), lineWidth, Qt::SolidLine, Qt::RoundCap));
    strokeArc(painter, circle, shown, 0);

    // While the rotation is stopped the short arc rests at the top.
    const qreal turn = m_rotation.state() == QAbstractAnimation::Running ? m_rotation.currentValue().toReal() : 0;
    painter.setPen(QPen(withOpacity(accent(), 0.35), lineWidth, Qt::SolidLine, Qt::RoundCap));
    strokeArc(painter, circle, spinnerLength, turn);
}

} // namespace kavo
