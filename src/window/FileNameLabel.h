// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kavo {

// One line of text shortened in the middle when it does not fit, so that both the start
// of a file name and its extension stay visible. Drawn in the primary or the secondary
// label colour, read at paint time.
class FileNameLabel : public QWidget {
    Q_OBJECT

public:
    enum class Tone { primary, secondary };

    explicit FileNameLabel(const QString &text, Tone tone = Tone::primary, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // What is drawn at the current width.
    QString shownText() const;
    void setAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    Tone m_tone;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace kavo
