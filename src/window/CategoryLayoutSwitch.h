// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAbstractButton;

namespace kavo {

// The two-way choice between the list and the grid of the Downloads page, drawn as a
// small segmented control: a quiet track with the chosen symbol on a raised pill.
class CategoryLayoutSwitch : public QWidget {
    Q_OBJECT

public:
    explicit CategoryLayoutSwitch(bool grid, QWidget *parent = nullptr);

    bool isGrid() const;
    QAbstractButton *listButton() const { return m_list; }
    QAbstractButton *gridButton() const { return m_grid; }

signals:
    // The user picked "list" or "grid".
    void chosen(const QString &layout);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_list = nullptr;
    QAbstractButton *m_grid = nullptr;
};

} // namespace kavo
