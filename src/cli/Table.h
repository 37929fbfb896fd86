// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Terminal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kavo::cli {

// A section of human output: a heading, rows of cells in aligned columns and an optional
// total line. The last column holds sizes and is aligned to the right.
class Table {
public:
    explicit Table(const QString &heading);

    void addRow(const QStringList &cells, Terminal::Tone tone = Terminal::Tone::plain);
    void setTotal(const QString &label, const QString &value);
    // A line shown instead of rows when there are none.
    void setEmptyText(const QString &text);

    // The section with a blank line after it.
    QString render() const;

private:
    struct Row {
        QStringList cells;
        Terminal::Tone tone;
    };

    QList<int> columnWidths() const;
    QString renderRow(const QStringList &cells, const QList<int> &widths) const;

    QString m_heading;
    QList<Row> m_rows;
    QStringList m_total;
    QString m_emptyText;
};

// A path as a person reads it in a table: the home folder as "~", undecodable bytes as U+FFFD.
QString readablePath(const QString &path);

} // namespace kavo::cli
