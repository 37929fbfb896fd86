// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CacheFolders.h"

#include "cache/CacheCatalogue.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "look/OffThread.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"

#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Shows a toggle with a list of folders below it, measured only when the row opens without a known
// text. setOpen() sets the state, retitles the toggle, empties the list, then either shows the
// text it was given or calls read(). read() hands foldersOf() to the pool, and its result goes
// through linesOf() into the label and out through listed(), so an owner can pass that text back
// as `known`.
struct Folder {
    QString path;
    qint64 size = 0;
};

// On a worker: the target's folders that exist now, as the clean would find them.
QList<Folder> foldersOf(const CacheTarget &target)
{
    QList<Folder> folders;
    for (const QString &place : Engine::urls(target))
        folders.append({place, Engine::size(place)});
    return folders;
}

QString linesOf(const QList<Folder> &folders)
{
    // An empty result becomes a sentence, which listed() then reports like any other listing.
    if (folders.isEmpty())
        return kavo::tr(u"Tidak ada folder cache saat ini."_s, u"No cache folder is there now."_s);
    QStringList lines;
    for (const Folder &folder : folders)
        lines.append(u"%1  ·  %2"_s.arg(Engine::tildePath(folder.path), fmt(folder.size)));
    return lines.join(u'\n');
}

} // namespace

CacheFolders::CacheFolders(const CacheTarget &target, QThreadPool &jobs, bool open, const std::optional<QString> &known,
                           QWidget *parent)
    : QWidget(parent)
    , m_target(target)
    , m_jobs(jobs)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_toggle = new QToolButton(this);
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setFont(textStyle(TextStyle::caption));
    m_toggle->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    m_list = new SecondaryLabel({}, this);
    m_list->setFont(textStyle(TextStyle::caption));
    // Paths are shown literally; with automatic detection, a folder name containing markup could
    // be rendered as rich text.
    m_list->setTextFormat(Qt::PlainText);
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path wraps rather than widening the page.
    m_list->setWordWrap(true);
    m_list->setMinimumWidth(1);
    layout->addWidget(m_list);
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        // Passes no known text, so each reopening by click measures the folders afresh.
        setOpen(!m_open);
        emit openChanged(m_open);
    });
    // Calls setOpen() directly, so restoring an open row does not emit openChanged; without
    // `known` it starts a read at once.
    setOpen(open, known);
}

QString CacheFolders::listing() const
{
    return m_open ? m_list->text() : QString();
}

void CacheFolders::setOpen(bool open, const std::optional<QString> &known)
{
    m_open = open;
    retitle();
    // Drops the previous listing first, so a reopened row does not show old sizes.
    m_list->clear();
    m_list->setVisible(open);
    if (open && known)
        m_list->setText(*known);
    else if (open)
        read();
}

void CacheFolders::retitle()
{
    m_toggle->setArrowType(m_open ? Qt::DownArrow : Qt::RightArrow);
    m_toggle->setText(m_open ? kavo::tr(u"Sembunyikan folder"_s, u"Hide folders"_s)
                             : kavo::tr(u"Tampilkan folder"_s, u"Show folders"_s));
}

void CacheFolders::read()
{
    m_list->setText(kavo::tr(u"Mengukur…"_s, u"Measuring…"_s));
    // The worker gets its own copy of the target and does not touch the widget's members.
    offThread(m_jobs, this, [target = m_target] { return foldersOf(target); }, [this](const QList<Folder> &folders) {
        // Shutting the row does not cancel the measuring. A result arriving while it is shut is
        // dropped: the list stays empty and listed() is not emitted.
        if (!m_open)
            return;
        m_list->setText(linesOf(folders));
        emit listed(m_list->text());
    });
}

} // namespace kavo
