// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/RollingText.h"

#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

namespace kavo {

// The call to action of a screen: a capsule filled with the accent colour holding an
// optional symbol and the title in the headline style. While busy, a small spinner takes
// the symbol's place and the title stays. Busy does not disable the button: callers do
// that where it matters. When the title changes (a growing total, say) the new text rolls
// in from below.
class PrimaryButton : public QPushButton {
    Q_OBJECT
public:
    explicit PrimaryButton(const QString &title, const QString &symbol = {}, QWidget *parent = nullptr);

    void setSymbol(const QString &symbol);
    QString symbol() const { return m_symbol; }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Whether the spinner is turning: busy and on screen.
    bool isSpinning() const { return m_spinnerTicker.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool hasLeadingGlyph() const;
    qreal glyphSide() const;
    QColor fillColour() const;
    QColor labelColour() const;
    QRectF contentRect() const;
    void paintTitle(QPainter &painter, const QRectF &area, const QColor &colour);
    void updateSpinning();

    QString m_symbol;
    bool m_busy = false;
    QTimer m_spinnerTicker;
    int m_spinnerStep = 0;
    RollingText m_title;
    bool m_focusRing = false;
};

} // namespace kavo
