// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CheckRow.h"

#include "core/SystemWords.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/TickBox.h"
#include "window/FileGlyphButton.h"
#include "window/FileIcon.h"
#include "window/FileNameLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Both constants are in Qt's logical pixels, not in pixels of the screen.
constexpr int iconSide = 28;
constexpr int sizeColumn = 72;

// The pixmap is made for the label's pixel ratio at this moment and is not made again later by
// this row.
QLabel *iconLabel(const QString &path, QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setFixedSize(iconSide, iconSide);
    label->setPixmap(iconPixmap(fileIcon(path), iconSide, label->devicePixelRatioF()));
    return label;
}

} // namespace

// m_content is set before the body runs, because textColumn() reads the title and subtitle from
// it.
CheckRow::CheckRow(const Content &content, bool on, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(12);

    m_tick = new TickBox(this);
    m_tick->setChecked(on);
    m_tick->setAccessibleName(content.title);
    // clicked, unlike the box's own toggled, is not emitted by setChecked(). That is what keeps
    // setOn() silent. It carries the state after the click.
    connect(m_tick, &QAbstractButton::clicked, this, &CheckRow::toggled);
    row->addWidget(m_tick);
    row->addWidget(iconLabel(content.icon, this));
    row->addWidget(textColumn(), 1);

    // Without a file to open, m_open stays null and the reveal button follows the text directly.
    if (!content.opened.isEmpty()) {
        m_open = new FileGlyphButton(u"arrow.up.right.square"_s, kavo::tr(u"Buka"_s, u"Open"_s), this);
        m_open->setAccessibleName(kavo::tr(u"Buka %1"_s, u"Open %1"_s).arg(content.title));
        connect(m_open, &QAbstractButton::clicked, this, &CheckRow::open);
        row->addWidget(m_open);
    }
    m_reveal = new FileGlyphButton(u"magnifyingglass"_s, systemWord(SystemWord::showInFileManager), this);
    connect(m_reveal, &QAbstractButton::clicked, this, &CheckRow::reveal);
    row->addWidget(m_reveal);

    auto *size = new SecondaryLabel(fmt(content.size), this);
    size->setObjectName(u"size"_s);
    // A minimum, not a fixed width: shorter sizes line up between rows, while a longer text widens
    // its own column instead of being cut.
    size->setMinimumWidth(sizeColumn);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(size);
}

QWidget *CheckRow::textColumn()
{
    auto *column = new QWidget(this);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto *title = new FileNameLabel(m_content.title, FileNameLabel::Tone::primary, column);
    title->setObjectName(u"title"_s);
    QWidget *subtitle = nullptr;
    // Both kinds of label end up in the same QWidget pointer, so the object name and font below
    // are set once for either.
    if (m_content.subtitleWraps) {
        auto *sentence = new SecondaryLabel(m_content.subtitle, column);
        sentence->setTextFormat(Qt::PlainText); // names in it come from the disk
        sentence->setWordWrap(true);
        subtitle = sentence;
    } else {
        subtitle = new FileNameLabel(m_content.subtitle, FileNameLabel::Tone::secondary, column);
    }
    subtitle->setObjectName(u"subtitle"_s);
    subtitle->setFont(textStyle(TextStyle::caption));
    stack->addWidget(title);
    stack->addWidget(subtitle);
    return column;
}

bool CheckRow::isOn() const
{
    return m_tick->isChecked();
}

void CheckRow::setOn(bool on)
{
    // DuplicatesContent::showTicks() calls this for its rows after Model changes. If it signalled,
    // each of those updates would come back as a tick by the user.
    m_tick->setChecked(on);
}

void CheckRow::reveal()
{
    // The braces make a list with this one path.
    Platform::current().reveal({m_content.revealed});
}

void CheckRow::open()
{
    // Only the open button leads here, and it exists only when opened is not empty.
    Platform::current().openFile(m_content.opened);
}

} // namespace kavo
