// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kavo {

// Lays tiles out in as many columns as fit at `minimumCell` wide each, 14 apart both
// ways, every cell stretched to share the width evenly. Grows downwards: its height
// follows from its width.
class FileGrid : public QWidget {
    Q_OBJECT

public:
    explicit FileGrid(QWidget *parent = nullptr);

    void addTile(QWidget *tile);
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int minimumCell = 150;
    static constexpr int gap = 14;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowHeight() const;
    void place();

    QList<QWidget *> m_tiles;
};

} // namespace kavo
