// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileGrid.h"

#include <QResizeEvent>

namespace kavo {

// Places child tiles in a grid whose column count follows from the width. addTile and resizeEvent
// both end in place(), which takes its columns and row height from the same columnsFor and
// rowHeight that heightForWidth uses, so the height a layout is told matches the rows laid out.
// Rows share the height of the tallest tile's size hint.
FileGrid::FileGrid(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FileGrid::addTile(QWidget *tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    updateGeometry();
    place();
}

int FileGrid::columnsFor(int width) const
{
    // One gap is added to the width because n cells have n - 1 gaps between them: 478 gives 492 /
    // 164 = 3 columns, 477 gives 2.
    return qMax(1, (width + gap) / (minimumCell + gap));
}

int FileGrid::rowHeight() const
{
    int tallest = 0;
    for (const QWidget *tile : m_tiles)
        tallest = qMax(tallest, tile->sizeHint().height());
    return tallest;
}

int FileGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * rowHeight() + (rows - 1) * gap;
}

QSize FileGrid::sizeHint() const
{
    const int width = 3 * minimumCell + 2 * gap;
    return {width, heightForWidth(width)};
}

QSize FileGrid::minimumSizeHint() const
{
    return {minimumCell, 0};
}

void FileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FileGrid::place()
{
    const int columns = columnsFor(width());
    const qreal cell = (width() - (columns - 1) * gap) / qreal(columns);
    const int height = rowHeight();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Both edges are rounded from the exact position, so errors do not add up along the row.
        const int left = qRound(column * (cell + gap));
        const int right = qRound(column * (cell + gap) + cell);
        m_tiles[i]->setGeometry(left, row * (height + gap), right - left, height);
        m_tiles[i]->show();
    }
}

} // namespace kavo
