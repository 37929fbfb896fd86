// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LiveRow.h"

#include "core/Format.h"
#include "look/IconTile.h"
#include "look/Spinner.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "window/HomeParts.h"

#include <QPainter>

namespace kavo {

// Draws one category row by hand and keeps it in step with the scan. The followed Model signals
// lead to reread(), which copies the category's latest figures, then runs the spinner timer or
// stops it and starts the fade. paintEvent() draws from that copy, but asks isMeasured() again to
// choose between spinner and size.
LiveRow::LiveRow(Model &model, Pane id, QWidget *parent) : QWidget(parent), m_model(model), m_id(id)
{
    setFixedHeight(50);
    setFont(home::bodyFont());
    m_spinner.setInterval(Spinner::stepMs);
    connect(&m_spinner, &QTimer::timeout, this, [this] { ++m_step, update(); });
    m_appear.setDuration(home::fadeMs);
    m_appear.setEasingCurve(QEasingCurve::OutCubic);
    m_appear.setStartValue(0.0);
    m_appear.setEndValue(1.0);
    connect(&m_appear, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    home::follow(model, home::categorySignals, this, [this] { reread(); });
    home::follow(model, {&Model::scanningChanged, &Model::scanningAdvChanged, &Model::scanningSpaceChanged}, this,
                 [this] { reread(); });
}

bool LiveRow::isMeasured() const
{
    if (m_id == Pane::cache)
        return !m_model.scanning();
    // Leftovers wait for all three scans: with two finished and scanningSpace() still true, the
    // row keeps its spinner.
    if (m_id == Pane::leftovers)
        return !m_model.scanningSpace() && !m_model.scanning() && !m_model.scanningAdv();
    return !m_model.scanningAdv();
}

void LiveRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    IconTile::paint(painter, QRectF(16, middle - IconTile::side / 2, IconTile::side, IconTile::side),
                    m_category.symbol, accent());
    // In a row 300 wide this box runs from 164 to 284, which leaves the title 106 pixels from 58
    // on.
    const QRectF trailing(width() - 16 - 120, 0, 120, height());
    painter.setPen(primaryText());
    painter.setFont(font());
    painter.drawText(QRectF(58, 0, trailing.left() - 58, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     m_category.title);
    if (!isMeasured()) {
        Spinner::paint(painter, QRectF(width() - 32, middle - 8, 16, 16), secondaryText(),
                       qreal(m_step % Spinner::steps) / Spinner::steps);
        return;
    }
    // Without a running fade the size is drawn at full strength, so reduced motion needs no branch
    // here.
    const qreal shown = m_appear.state() == QAbstractAnimation::Running ? m_appear.currentValue().toReal() : 1;
    painter.setPen(withOpacity(secondaryText(), shown));
    painter.drawText(trailing, Qt::AlignVCenter | Qt::AlignRight, fmt(m_category.size));
}

void LiveRow::reread()
{
    // If no category has this id, the earlier copy stays.
    for (const Category &category : m_model.categories())
        if (category.id == m_id)
            m_category = category;
    const bool measured = isMeasured();
    // An empty m_wasMeasured is not equal to false, so a row found measured at its first reading
    // shows its size without a fade. Only a change from false to true starts one.
    if (measured && m_wasMeasured == false && !reducedMotion())
        m_appear.start();
    m_wasMeasured = measured;
    if (measured)
        m_spinner.stop();
    else
        m_spinner.start();
    update();
}

} // namespace kavo
