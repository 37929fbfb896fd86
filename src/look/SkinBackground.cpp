// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SkinBackground.h"

#include "look/MeshGradient.h"
#include "look/Theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kavo {

namespace {

// Exact colours on this grid; bilinear between them is indistinguishable from the mesh.
constexpr QSize meshSamples(48, 30);
// The frame is rendered at half the widget's size and scaled up smoothly: a gradient this
// soft loses nothing, and the drift costs a quarter of the work.
constexpr int frameScale = 2;
constexpr int breathMs = 9000;
// One frame a second: the centre crosses its whole path in 9 s and its colours lie a few
// steps apart, so a frame changes a pixel by less than a step, which the eye reads as a
// steady drift. Every frame repaints the whole window (the panes above are see-through)
// and costs a few milliseconds; this keeps an open window under 1 % of a core.
constexpr int frameMs = 1000;
// A centre that moves less than this shifts the soft colours by about a pixel of a large
// window: such a step renders nothing new.
constexpr double visibleStep = 0.001;

// The usual ease-in-out: slow start, slow end, as the system's own standard curve.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Back and forth, each way with the same curve: the centre's offset after `ms` of breathing.
double shiftAfter(qint64 ms)
{
    static const QEasingCurve curve = easeInOut();
    const qint64 within = ms % (2 * breathMs);
    const double way = double(within < breathMs ? within : 2 * breathMs - within) / breathMs;
    return SkinBackground::restShift + (SkinBackground::breathShift - SkinBackground::restShift) * curve.valueForProgress(way);
}

} // namespace

SkinBackground::SkinBackground(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);

    m_frames.setInterval(frameMs);
    connect(&m_frames, &QTimer::timeout, this, &SkinBackground::step);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SkinBackground::reloadColours);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SkinBackground::restIfMotionReduced);
    reloadColours();
}

bool SkinBackground::isBreathing() const
{
    return m_frames.isActive();
}

void SkinBackground::reloadColours()
{
    m_colours = mesh(currentSkin(), isDark());
    renderMesh();
}

void SkinBackground::restIfMotionReduced()
{
    const bool wasBreathing = m_frames.isActive();
    updateDrift();
    if (!reducedMotion() || !wasBreathing)
        return;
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
    const QImage mesh = MeshGradient(m_colours, m_centreShift).render(frame, meshSamples);
    // Scaled once here, so that painting (any repaint of the window, not only our frames)
    // is a plain copy.
    const qreal ratio = devicePixelRatioF();
    m_mesh = QPixmap::fromImage(mesh.scaled((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)),
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_mesh.setDevicePixelRatio(ratio);
    update();
}

void SkinBackground::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    renderMesh();
}

void SkinBackground::step()
{
    setCentreShift(shiftAfter(m_breathedMs + m_clock.elapsed()));
}

bool SkinBackground::shouldBreathe() const
{
    const QWidget *top = window();
    return !reducedMotion() && isVisible() && top->isActiveWindow() && !top->isMinimized();
}

void SkinBackground::updateDrift()
{
    const bool breathe = shouldBreathe();
    if (breathe == m_frames.isActive())
        return;
    if (breathe) {
        m_clock.start();
        m_frames.start();
    } else {
        m_breathedMs += m_clock.elapsed();
        m_frames.stop();
    }
}

void SkinBackground::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Minimising and activation are announced to the window alone, so listen there too.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    updateDrift();
}

void SkinBackground::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateDrift();
}

void SkinBackground::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        updateDrift();
}

bool SkinBackground::eventFilter(QObject *watched, QEvent *event)
{
    // A widget inside a window hears of neither: both go to the window alone.
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange)
        updateDrift();
    return QWidget::eventFilter(watched, event);
}

void SkinBackground::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF area(event->rect());
    const qreal ratio = m_mesh.devicePixelRatio();
    painter.drawPixmap(area, m_mesh, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

} // namespace kavo
