// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace kavo {

// The current skin's decorative picture behind the home screen's dial: cropped to fill
// 560 × 360, slightly blurred, faded out towards its edges by an elliptical mask, and more
// transparent in the dark appearance. Without a picture it takes no room and shows nothing.
class SkinArt : public QWidget {
    Q_OBJECT
public:
    explicit SkinArt(QWidget *parent = nullptr);

    // Replaces the skin's picture, for example with one made elsewhere.
    void setPicture(const QImage &picture);
    bool hasPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override;

    static constexpr QSize frame{560, 360};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void compose();

    QImage m_picture;
    QImage m_composed;
};

} // namespace kavo
