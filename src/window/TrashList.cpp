// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TrashList.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/TrashListing.h"
#include "engine/platform/Platform.h"
#include "look/OffThread.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"
#include "window/CategoryBox.h"
#include "window/FileNameLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// "from ~/Documents · 1 Dec 2026 10:00", each part only when the info file gave it.
QString whereAndWhen(const Engine::TrashedItem &item)
{
    QStringList parts;
    if (!item.origin.isEmpty()) {
        const QString folder = Engine::tildePath(Engine::folderOf(item.origin));
        // An empty folder text is shown as "/", so the phrase does not end after "from".
        parts.append(kavo::tr(u"dari %1"_s, u"from %1"_s).arg(folder.isEmpty() ? u"/"_s : folder));
    }
    if (item.deleted.isValid())
        parts.append(shortDate(item.deleted));
    return parts.join(u"  ·  "_s);
}

QWidget *itemRow(const Engine::TrashedItem &item)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new FileNameLabel(displayPath(item.name), FileNameLabel::Tone::primary, row));
    auto *detail = new SecondaryLabel(whereAndWhen(item), row);
    detail->setFont(textStyle(TextStyle::caption));
    // A folder name may contain markup characters; as plain text they show as they are.
    detail->setTextFormat(Qt::PlainText);
    texts->addWidget(detail);
    // The stretch gives spare width to the texts and keeps the size at the right edge.
    layout->addLayout(texts, 1);
    auto *size = new SecondaryLabel(fmt(item.size), row);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(size);
    return row;
}

} // namespace

TrashList::TrashList(QThreadPool &jobs, QWidget *parent)
    : QWidget(parent)
{
    CategoryBox *box = makeBox();
    // The first function captures nothing, so the reading does not touch the widget; the second
    // puts the result into the box made beforehand.
    offThread(
        jobs, this, [] { return Engine::trashedItems(Platform::current().trashPlaces(), shownItems); },
        [this, box](const QList<Engine::TrashedItem> &items) { fill(box, items); });
}

TrashList::TrashList(const QList<Engine::TrashedItem> &items, QWidget *parent)
    : QWidget(parent)
{
    // The queued call below captures its own copy of the items, since the caller's list may be
    // gone by the time the event loop runs it.
    CategoryBox *box = makeBox();
    // Still announced after the constructor, as a listing read on a worker would be.
    QMetaObject::invokeMethod(this, [this, box, items] { fill(box, items); }, Qt::QueuedConnection);
}

QStringList TrashList::names() const
{
    QStringList names;
    for (const Engine::TrashedItem &item : m_items)
        names.append(item.name);
    return names;
}

CategoryBox *TrashList::makeBox()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new CategoryBox(0, this);
    box->hide(); // until there is something to list
    layout->addWidget(box);
    return box;
}

void TrashList::fill(CategoryBox *box, const QList<Engine::TrashedItem> &items)
{
    for (const Engine::TrashedItem &item : items)
        box->addRow(itemRow(item));
    // Stored before read is emitted, so a listener can call names or items at once.
    m_items = items;
    box->setVisible(!items.isEmpty());
    // Emitted for an empty Trash too, which tells a finished reading from one still under way; the
    // box simply stays hidden.
    emit read();
}

} // namespace kavo
