// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace kavo {

class Model;

// The restart suggestion as a small orange card: how long the computer has been on, what
// a restart gives back in swap, and a Restart button. The host decides when to show it
// (Model::suggestRestart); the compact form, for the menu-bar panel, has a shorter
// sentence, a smaller icon and a link-style button.
class RestartCard : public QWidget {
    Q_OBJECT
public:
    RestartCard(Model &model, bool compact, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    QString titleText() const;
    QString detailText() const;
    QAbstractButton *restartButton() const { return m_button; }
    // The side of the pulsing restart symbol, in points.
    int symbolSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QAbstractButton *makeButton();
    void updateTexts();
    void recolour();

    Model &m_model;
    bool m_compact;
    QWidget *m_symbolSlot = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    QAbstractButton *m_button = nullptr;
    QVariantAnimation m_pulse;
};

} // namespace kavo
