// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LogPane.h"

#include "core/Text.h"
#include "engine/Engine.h"
#include "look/SecondaryLabel.h"
#include "look/SeeThroughScroll.h"
#include "look/Theme.h"

#include <QFontDatabase>
#include <QFutureWatcher>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int padding = 24;

QFont monospaced()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(textStyle(TextStyle::callout).pointSizeF());
    return font;
}

} // namespace

LogPane::LogPane(QThreadPool &jobs, QWidget *parent)
    : QScrollArea(parent)
    , m_jobs(jobs)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget;
    m_stack = new QVBoxLayout(m_content);
    m_stack->setContentsMargins(padding, padding, padding, padding);
    m_stack->setSpacing(6);
    setSeeThroughContent(this, m_content);
}

void LogPane::load()
{
    const int asked = ++m_loadsAsked;
    auto *reading = new QFutureWatcher<QStringList>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading, asked] {
        reading->deleteLater();
        if (asked != m_loadsAsked)
            return;
        QStringList lines = reading->result();
        std::reverse(lines.begin(), lines.end());
        showLines(std::move(lines));
        emit loaded();
    });
    reading->setFuture(QtConcurrent::run(&m_jobs, &Engine::logTail, int(shownLines)));
}

void LogPane::showLines(QStringList newestFirst)
{
    // Showing the pane again with nothing new keeps the reader's place and selection.
    if (m_built && newestFirst == m_lines)
        return;
    m_lines = std::move(newestFirst);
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
