// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

namespace kavo {

// The brand: the application icon followed by the name "Kavo", scaled together from one
// size (the icon's side). Read by assistive tools as the single word "Kavo".
class KavoMark : public QWidget {
    Q_OBJECT
public:
    explicit KavoMark(qreal size = 28, QWidget *parent = nullptr);

    void setSize(qreal size);
    qreal size() const { return m_size; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The application icon drawn at `side` × `side` device-independent pixels.
    static QPixmap appIcon(qreal side, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont nameFont() const;
    qreal spacing() const { return m_size * 0.35; }

    qreal m_size;
    QPixmap m_icon;
};

} // namespace kavo
