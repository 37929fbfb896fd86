// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QVariantAnimation>

namespace kavo {

// The quiet button of lists and cards: a small dot and the title in a capsule. The
// prominent kind is tinted and set in medium weight; the plain kind sits on the control
// background. Hovering strengthens the outline, pressing shrinks it a little, and a
// disabled one fades to half opacity with no hover response.
class PillButton : public QPushButton {
    Q_OBJECT
public:
    explicit PillButton(const QString &title, QWidget *parent = nullptr);

    void setProminent(bool prominent);
    bool isProminent() const { return m_prominent; }

    // The outline's current opacity: 0.12 at rest, 0.3 while hovered.
    qreal outlineOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);
    QFont labelFont() const;
    void paintCapsule(QPainter &painter, const QRectF &area);
    void paintLabel(QPainter &painter, const QRectF &area);

    bool m_prominent = false;
    bool m_hovered = false;
    QVariantAnimation m_hover;
    bool m_focusRing = false;
};

} // namespace kavo
