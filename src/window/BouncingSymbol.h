// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace kavo {

// A large symbol in the accent colour that swells once when it comes on screen.
class BouncingSymbol : public QWidget {
public:
    BouncingSymbol(const QString &symbol, int side, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    QString m_symbol;
    QVariantAnimation m_bounce;
};

} // namespace kavo
