// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LogPane.h"

#include "core/Text.h"
#include "engine/Engine.h"
#include "look/SecondaryLabel.h"
#include "look/SeeThroughScroll.h"
#include "look/Theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int padding = 24;

// The whole log as text; empty when it cannot be read or is not valid UTF-8, since a
// half-decoded line would show something the log never said.
QString readLog()
{
    QFile file(Engine::logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Stateless, so a sequence cut off at the end of the file counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(file.readAll());
    return decoder.hasError() ? QString() : text;
}

QFont monospaced()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(textStyle(TextStyle::callout).pointSizeF());
    return font;
}

} // namespace

LogPane::LogPane(QWidget *parent)
    : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_stack = new QVBoxLayout(m_content);
    m_stack->setContentsMargins(padding, padding, padding, padding);
    m_stack->setSpacing(6);
    setSeeThroughContent(this, m_content);
}

void LogPane::load()
{
    QStringList lines = readLog().split(u'\n', Qt::SkipEmptyParts);
    lines.remove(0, std::max<qsizetype>(0, lines.size() - shownLines));
    std::reverse(lines.begin(), lines.end());
    // Showing the pane again with nothing new keeps the reader's place and selection.
    if (m_built && lines == m_lines)
        return;
    m_lines = std::move(lines);
    rebuild();
}

void LogPane::showEvent(QShowEvent *event)
{
    load();
    QScrollArea::showEvent(event);
}

void LogPane::rebuild()
{
    while (QLayoutItem *item = m_stack->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_built = true;
    if (m_lines.isEmpty()) {
        auto *empty = new SecondaryLabel(kavo::tr(u"Belum ada catatan pembersihan."_s, u"No cleanups logged yet."_s), m_content);
        empty->setObjectName(u"empty"_s);
        empty->setFont(textStyle(TextStyle::headline, QFont::Normal));
        m_stack->addWidget(empty);
    }
    const QFont font = monospaced();
    for (const QString &line : std::as_const(m_lines)) {
        // Plain text: a log line is shown as written, never read as markup.
        auto *label = new QLabel(line, m_content);
        label->setTextFormat(Qt::PlainText);
        label->setFont(font);
        // Long lines wrap to the pane's width; only a single word wider than the pane
        // (a long path) brings up the horizontal scroll bar.
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_stack->addWidget(label);
    }
    // The lines keep to the top when they do not fill the pane.
    m_stack->addStretch(1);
}

} // namespace kavo
