// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace kavo {

class Model;

// The notice of the last result (what a clean or a removal reported), on a softly tinted
// rounded box. Its close button clears Model::result, which removes the chip from every
// screen that shows it.
class ResultChip : public QWidget {
    Q_OBJECT
public:
    ResultChip(Model &model, const QString &text, QWidget *parent = nullptr);

    // A new text makes the check mark bounce once, so a repeated notice still reads as new.
    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Model &m_model;
    QWidget *m_mark = nullptr;
    QLabel *m_text = nullptr;
};

} // namespace kavo
