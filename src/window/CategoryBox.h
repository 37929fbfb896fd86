// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kavo {

// The soft rounded panel the category pages list their items in. Rows are stacked with
// no gap and separated by hairlines that start `dividerIndent` from the leading edge, so
// the line runs under the text rather than under the icons.
class CategoryBox : public QWidget {
    Q_OBJECT

public:
    explicit CategoryBox(int dividerIndent = 0, QWidget *parent = nullptr);

    void addRow(QWidget *row);
    int rowCount() const;

    // The secondary-colour sentence a page shows when it has nothing to list.
    static QLabel *emptyText(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_dividerIndent;
    QVBoxLayout *m_rows;
};

} // namespace kavo
