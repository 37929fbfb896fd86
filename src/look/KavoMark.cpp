// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/KavoMark.h"

#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

// The resources are compiled into a static library; nothing else in the library refers to
// them, so the linker could leave them out unless they are registered by name. It has to
// happen outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace kavo {

namespace {
const QString productName = u"Kavo"_s;
} // namespace

KavoMark::KavoMark(qreal size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(productName);
}

void KavoMark::setSize(qreal size)
{
    m_size = size;
    updateGeometry();
    update();
}

QPixmap KavoMark::appIcon(qreal side, qreal devicePixelRatio)
{
    registerResources();
    QSvgRenderer renderer(u":/kavo.svg"_s);
    QPixmap pixmap(QSizeF(side * devicePixelRatio, side * devicePixelRatio).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), pixmap.size()));
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QFont KavoMark::nameFont() const
{
    QFont font = this->font();
    font.setPixelSize(qMax(1, qRound(m_size * 0.62)));
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize KavoMark::sizeHint() const
{
    const QFontMetricsF metrics(nameFont());
    const qreal width = m_size + spacing() + metrics.horizontalAdvance(productName);
    return QSize(qCeil(width), qCeil(qMax(m_size, metrics.height())));
}

QSize KavoMark::minimumSizeHint() const
{
    return sizeHint();
}

void KavoMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const qreal top = (height() - m_size) / 2;
    // Rendering the picture is the costly part; it is kept until the size or screen changes.
    const QSize wanted = QSizeF(m_size * devicePixelRatioF(), m_size * devicePixelRatioF()).toSize();
    if (m_icon.size() != wanted)
        m_icon = appIcon(m_size, devicePixelRatioF());
    painter.drawPixmap(QPointF(0, top), m_icon);
    painter.setFont(nameFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF nameArea(m_size + spacing(), 0, width() - m_size - spacing(), height());
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, productName);
}

} // namespace kavo
