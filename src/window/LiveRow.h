// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Category.h"
#include "core/Pane.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

namespace kavo {

class Model;

// A category of the live list while the scan runs: a spinner until it is measured, then
// its size fading in.
class LiveRow : public QWidget {
public:
    LiveRow(Model &model, Pane id, QWidget *parent);

    // True once every scan step that feeds this category has finished.
    bool isMeasured() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void reread();

    Model &m_model;
    Pane m_id;
    Category m_category;
    std::optional<bool> m_wasMeasured;
    QTimer m_spinner;
    int m_step = 0;
    QVariantAnimation m_appear;
};

} // namespace kavo
