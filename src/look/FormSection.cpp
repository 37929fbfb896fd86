// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/FormSection.h"

#include "look/PlainLabel.h"
#include "look/RoundedBox.h"
#include "look/SectionTitle.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kavo {

namespace {

// Builds a settings group from nested vertical layouts: an optional heading, then a box that
// receives one row widget per call. Both ways of adding a row go through startRow(), which creates
// the row with its hairline and hands back an inner body for the caller to lay out. Rows appear in
// the order they are added.
constexpr int rowPadding = 14;
constexpr int labelWidth = 170;

} // namespace

FormSection::FormSection(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    if (!title.isEmpty()) {
        auto *heading = new SectionTitle(title, this);
        // Lines the heading up with the text inside the rows while keeping the title's own top
        // margin.
        heading->setContentsMargins(rowPadding, heading->contentsMargins().top(), 0, 0);
        stack->addWidget(heading);
    }
    m_box = new RoundedBox(10, this);
    m_rows = new QVBoxLayout(m_box);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    stack->addWidget(m_box);
}

// A row carries the hairline above it, so hiding a row hides its hairline too.
QWidget *FormSection::startRow(QWidget *&body)
{
    auto *row = new QWidget(m_box);
    auto *stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The first row gets no hairline. count() includes hidden rows, so the choice is fixed when
    // the row is added.
    if (m_rows->count() > 0)
        stack->addWidget(new RowDivider(row, rowPadding));
    // The body is separate from the row so that the caller's padding does not push the hairline
    // inwards.
    body = new QWidget(row);
    stack->addWidget(body);
    m_rows->addWidget(row);
    return row;
}

QWidget *FormSection::addRow(const QString &label, QWidget *control)
{
    QWidget *body = nullptr;
    QWidget *row = startRow(body);
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(rowPadding, 10, rowPadding, 10);
    layout->setSpacing(12);
    auto *text = new PlainLabel(label, body);
    text->setFont(textStyle(TextStyle::headline, QFont::Normal));
    text->setWordWrap(true);
    text->setMinimumWidth(labelWidth);
    text->setBuddy(control);
    // The label has the only stretch, so it takes the spare width and the control stays at the
    // right edge.
    layout->addWidget(text, 1, Qt::AlignVCenter);
    // The body now owns the control, which is deleted along with the row.
    control->setParent(body);
    control->setAccessibleName(label);
    layout->addWidget(control, 0, Qt::AlignVCenter | Qt::AlignRight);
    return row;
}

QWidget *FormSection::addFullRow(QWidget *content)
{
    QWidget *body = nullptr;
    QWidget *row = startRow(body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(rowPadding, 10, rowPadding, 10);
    content->setParent(body);
    layout->addWidget(content);
    return row;
}

} // namespace kavo
