// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace kavo {

// A round badge with a few letters ("WA", "VM"), tinted by a hue derived from the letters
// alone, so the same letters look the same wherever they appear.
class Avatar : public QWidget {
    Q_OBJECT
public:
    explicit Avatar(const QString &initials = {}, qreal size = 32, QWidget *parent = nullptr);

    void setInitials(const QString &initials);
    QString initials() const { return m_initials; }
    void setSize(qreal size);
    qreal size() const { return m_size; }

    // number = number × 31 + scalar over the Unicode scalars, wrapping in 64 bits; the
    // remainder by 360 (negative when the number wrapped negative) divided by 360.
    static double hue(const QString &initials);
    static QColor textColor(const QString &initials);
    static QColor fillColor(const QString &initials);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
    qreal m_size;
};

} // namespace kavo
