// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QWidget>

namespace kavo {

// How safe a removal is, as a small tinted capsule: "Safe" in the accent, "Review" in
// orange, "In the app" in the secondary colour. The colour is read while painting.
class RiskBadge : public QWidget {
    Q_OBJECT
public:
    explicit RiskBadge(Risk risk, QWidget *parent = nullptr);

    void setRisk(Risk risk);
    Risk risk() const { return m_risk; }
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont badgeFont() const;

    Risk m_risk;
    QString m_text;
};

} // namespace kavo
