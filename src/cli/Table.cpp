// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Table.h"

#include "core/Escaped.h"
#include "core/NativePath.h"
#include "engine/platform/Platform.h"

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {
constexpr int gap = 2;
constexpr int indent = 2;
} // namespace

// Cells hold names from the disk and from other programs' files: what reaches the terminal
// is their text, never a control sequence hidden in them.
Table::Table(const QString &heading) : m_heading(escapedControls(heading)) {}

void Table::addRow(const QStringList &cells, Terminal::Tone tone)
{
    QStringList shown;
    for (const QString &cell : cells)
        shown.append(escapedControls(cell));
    m_rows.append({shown, tone});
}

void Table::setTotal(const QString &label, const QString &value)
{
    m_total = {label, value};
}

void Table::setEmptyText(const QString &text)
{
    m_emptyText = text;
}

QList<int> Table::columnWidths() const
{
    QList<int> widths;
    for (const Row &row : m_rows) {
        widths.resize(std::max(widths.size(), row.cells.size()));
        for (qsizetype i = 0; i < row.cells.size(); ++i)
            widths[i] = std::max(widths[i], int(row.cells[i].size()));
    }
    if (!m_total.isEmpty() && !widths.isEmpty()) {
        // The total's label spans every column but the last; its value sits under the sizes.
        int labelRoom = 0;
        for (qsizetype i = 0; i + 1 < widths.size(); ++i)
            labelRoom += widths[i] + (i > 0 ? gap : 0);
        if (widths.size() > 1 && int(m_total[0].size()) > labelRoom)
            widths[0] += int(m_total[0].size()) - labelRoom;
        widths.last() = std::max(widths.last(), int(m_total[1].size()));
    }
    return widths;
}

QString Table::renderRow(const QStringList &cells, const QList<int> &widths) const
{
    QString line(indent, u' ');
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const bool last = i + 1 == cells.size();
        if (i > 0)
            line += QString(gap, u' ');
        line += last ? cells[i].rightJustified(widths[i]) : cells[i].leftJustified(widths[i]);
    }
    // A row that leaves its last columns empty ends where its text does.
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

QString Table::render() const
{
    QString text = Terminal::styled(m_heading, Terminal::Tone::heading) + u'\n';
    if (m_rows.isEmpty() && !m_emptyText.isEmpty())
        text += QString(indent, u' ') + Terminal::styled(m_emptyText, Terminal::Tone::quiet) + u'\n';
    const QList<int> widths = columnWidths();
    for (const Row &row : m_rows)
        text += Terminal::styled(renderRow(row.cells, widths), row.tone) + u'\n';
    if (!m_total.isEmpty() && !m_rows.isEmpty()) {
        // The label spans every column but the sizes, so the total sits under them.
        int labelWidth = 0;
        for (qsizetype i = 0; i + 1 < widths.size(); ++i)
            labelWidth += widths[i] + gap;
        labelWidth = std::max(labelWidth, int(m_total[0].size()) + gap);
        const QString line = QString(indent, u' ') + m_total[0].leftJustified(labelWidth)
            + m_total[1].rightJustified(widths.isEmpty() ? 0 : widths.last());
        text += Terminal::styled(line, Terminal::Tone::total) + u'\n';
    }
    return text + u'\n';
}

QString readablePath(const QString &path)
{
    return displayPathFromHome(path, Platform::current().homeDir());
}

} // namespace kavo::cli
