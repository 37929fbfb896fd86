// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace kavo {

// A symbol in a softly tinted rounded square, 28 × 28: the icon of rows and categories.
// Without a tint of its own it takes the skin's accent at paint time, so it follows the
// appearance.
class IconTile : public QWidget {
    Q_OBJECT
public:
    explicit IconTile(const QString &symbol = {}, const QColor &tint = {}, QWidget *parent = nullptr);

    void setSymbol(const QString &symbol);
    QString symbol() const { return m_symbol; }
    // An invalid colour means the accent.
    void setTint(const QColor &tint);
    QColor tint() const;

    QSize sizeHint() const override;

    static constexpr qreal side = 28;
    // Draws a tile into `frame` (its top-left 28 × 28), for views that paint their own rows.
    static void paint(QPainter &painter, const QRectF &frame, const QString &symbol, const QColor &tint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QColor m_tint;
};

} // namespace kavo
