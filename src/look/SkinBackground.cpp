// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SkinBackground.h"

#include "look/MeshGradient.h"
#include "look/Theme.h"

#include <QPainter>

namespace kavo {

namespace {

// Exact colours on this grid; bilinear between them is indistinguishable from the mesh.
constexpr QSize meshSamples(48, 30);
// The frame is rendered at half the widget's size and scaled up smoothly: a gradient this
// soft loses nothing, and the drift costs a quarter of the work.
constexpr int frameScale = 2;
constexpr int breathMs = 9000;
// A centre that moves less than this shifts the soft colours by about a pixel of a large
// window; skipping such steps keeps the slow drift from rendering at the full frame rate.
constexpr double visibleStep = 0.001;

// The usual ease-in-out: slow start, slow end, as the system's own standard curve.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

SkinBackground::SkinBackground(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);

    m_breath.setStartValue(restShift);
    m_breath.setEndValue(breathShift);
    m_breath.setDuration(breathMs);
    m_breath.setEasingCurve(easeInOut());
    connect(&m_breath, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setCentreShift(value.toDouble()); });
    connect(&m_breath, &QVariantAnimation::finished, this, &SkinBackground::reverseBreath);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SkinBackground::reloadColours);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SkinBackground::restIfMotionReduced);
    reloadColours();
}

bool SkinBackground::isBreathing() const
{
    return m_breath.state() == QAbstractAnimation::Running;
}

void SkinBackground::reloadColours()
{
    m_colours = mesh(currentSkin(), isDark());
    renderMesh();
}

void SkinBackground::restIfMotionReduced()
{
    if (!reducedMotion() || m_breath.state() == QAbstractAnimation::Stopped)
        return;
    m_breath.stop();
    m_centreShift = restShift;
    renderMesh();
}

void SkinBackground::setCentreShift(double shift)
{
    if (std::abs(shift - m_centreShift) < visibleStep)
        return;
    m_centreShift = shift;
    renderMesh();
}

void SkinBackground::renderMesh()
{
    const QSize frame = (size() / frameScale).expandedTo(QSize(2, 2));
    m_mesh = MeshGradient(m_colours, m_centreShift).render(frame, meshSamples);
    update();
}

void SkinBackground::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    renderMesh();
}

// Back and forth for as long as the window is on screen, each way with the same curve.
void SkinBackground::reverseBreath()
{
    const bool forward = m_breath.direction() == QAbstractAnimation::Forward;
    m_breath.setDirection(forward ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
    m_breath.start();
}

void SkinBackground::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (reducedMotion() || m_breath.state() == QAbstractAnimation::Running)
        return;
    if (m_breath.state() == QAbstractAnimation::Paused)
        m_breath.resume();
    else
        m_breath.start();
}

void SkinBackground::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_breath.state() == QAbstractAnimation::Running)
        m_breath.pause();
}

void SkinBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_mesh);
}

} // namespace kavo
