// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace kavo {

class Model;

// The card shown while long measuring runs: a gently pulsing magnifier, the percentage
// done, a bar that glides to each new fraction, and what is being done now. It follows the
// space scan or the search for duplicates.
class MeasuringCard : public QWidget {
    Q_OBJECT
public:
    enum class Feed { spaceScan, duplicates };
    explicit MeasuringCard(Model &model, QWidget *parent = nullptr);
    MeasuringCard(Model &model, Feed feed, QWidget *parent = nullptr);

    QString percentText() const;
    // The detail line before it is shortened to fit.
    QString detailText() const { return m_detailText; }
    // The fraction the bar shows right now, mid-glide included.
    double shownProgress() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateProgress();
    void updateDetail();
    void elideDetail();
    void paintBar(QPainter &painter) const;
    double progress() const;
    QString detailNow() const;

    Model &m_model;
    Feed m_feed;
    QWidget *m_symbolSlot = nullptr;
    QWidget *m_barSlot = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_detail = nullptr;
    QString m_detailText;
    double m_shown = 0;
    QVariantAnimation m_glide;
    QVariantAnimation m_pulse;
};

} // namespace kavo
