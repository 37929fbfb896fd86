// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DuplicatesContent.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "look/PillButton.h"
#include "look/PlainLabel.h"
#include "look/PrimaryButton.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"
#include "look/ThemeNotifier.h"
#include "model/Model.h"
#include "window/CategoryBox.h"
#include "window/CheckRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The order of the tests matters: a running search comes first, so a repeated search after an
// empty result says it is looking instead of still saying that nothing was found.
QString emptyText(const Model &model)
{
    if (model.searchingDuplicates())
        return kavo::tr(u"Mencari salinan yang sama…"_s, u"Looking for copies of the same files…"_s);
    // Reached with no search running. A search time together with an empty list means that the
    // search found nothing; without a time the introduction below is shown.
    if (model.duplicatesSearchedAt())
        return kavo::tr(u"Tidak ada file duplikat 1 MB atau lebih di folder pribadi Anda."_s,
                        u"No duplicate files of 1 MB or more in your personal folders."_s);
    return kavo::tr(u"Kavo mencari foto, video, installer, dan arsip yang tersimpan lebih dari sekali di "
                    u"Desktop, Documents, Downloads, Music, Pictures, Videos, dan folder Anda yang lain."_s,
                    u"Kavo looks for photos, videos, installers and archives kept more than once in your "
                    u"Desktop, Documents, Downloads, Music, Pictures, Videos and your other folders."_s);
}

// arg() fills the lowest numbered placeholder left, so the count has to come before the size. With
// 3 files, the first call gives "Move 3 files (%2) to Trash" and the second fills in the size. The
// singular text has only one placeholder, for the size. A count of 0 takes the plural text.
QString trashTitle(int count, qint64 bytes)
{
    return count == 1 ? kavo::tr(u"Pindahkan 1 file (%1) ke Trash"_s, u"Move 1 file (%1) to Trash"_s).arg(fmt(bytes))
                      : kavo::tr(u"Pindahkan %1 file (%2) ke Trash"_s, u"Move %1 files (%2) to Trash"_s)
                            .arg(count)
                            .arg(fmt(bytes));
}

} // namespace

DuplicatesContent::DuplicatesContent(Model &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Only new groups (or a new look) build the rows again; the rest updates what is there.
    connect(&m_model, &Model::duplicatesChanged, this, &DuplicatesContent::rebuild);
    // The note's orange is read once when the group is built, so a new theme needs new widgets and
    // not just a repaint.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &DuplicatesContent::rebuild);
    for (auto changed : {&Model::searchingDuplicatesChanged, &Model::busyChanged, &Model::duplicatesSearchedAtChanged,
                         &Model::duplicatesLeftOutChanged})
        connect(&m_model, changed, this, &DuplicatesContent::showState);
    connect(&m_model, &Model::duplicateTickedChanged, this, &DuplicatesContent::showTicks);
    connect(&m_model, &Model::duplicateRefusedChanged, this, &DuplicatesContent::showTicks);
    // Builds the first body at once. From here on m_search and m_stop are set, which showState()
    // relies on when it uses them unchecked.
    rebuild();
}

// Replaces the whole body with either the empty page or the groups and footer. The ticks survive
// this because they are held by the Model, and copyRow() reads them from there.
void DuplicatesContent::rebuild()
{
    // The old body leaves the page at once but is deleted later, from the event loop. A rebuild
    // may be set off by a signal from one of the body's own buttons, which must still exist when
    // that call returns.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // The maps and the pointers that only one of the two layouts sets are emptied, since
    // showState() and showTicks() tell from a null which layout is there. m_search and m_stop need
    // no reset: both layouts assign them again.
    m_rows.clear();
    m_notes.clear();
    m_trash = nullptr;
    m_emptyText = nullptr;
    m_leftOut = nullptr;
    m_body = new QWidget(this);
    auto *stack = new QVBoxLayout(m_body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    if (m_model.duplicates().isEmpty()) {
        buildEmpty(stack);
    } else {
        for (const DuplicateGroup &group : m_model.duplicates())
            stack->addWidget(groupBox(group));
        m_leftOut = new SecondaryLabel(QString(), m_body);
        m_leftOut->setWordWrap(true);
        stack->addWidget(m_leftOut);
        stack->addLayout(footer());
    }
    layout()->addWidget(m_body);
    // Has to come last: it fills in the texts that the builders left empty, and through
    // showTicks() also the notes and the Trash button.
    showState();
}

// What the search's state and the work going on change: texts, buttons, the Stop button.
void DuplicatesContent::showState()
{
    const bool searching = m_model.searchingDuplicates();
    // Only the empty page changes its search title. The footer's button is created as "Search
    // again" and keeps that title.
    if (m_emptyText) {
        m_emptyText->setText(emptyText(m_model));
        m_search->setText(m_model.duplicatesSearchedAt() ? kavo::tr(u"Cari lagi"_s, u"Search again"_s)
                                                         : kavo::tr(u"Cari duplikat"_s, u"Find duplicates"_s));
    }
    if (m_leftOut) {
        m_leftOut->setText(kavo::tr(u"%1 kelompok yang lebih kecil tidak ditampilkan. Cari lagi setelah "
                                    u"merapikan yang ini."_s,
                                    u"%1 smaller groups are not listed. Search again once these are "
                                    u"tidied up."_s)
                               .arg(m_model.duplicatesLeftOut()));
        m_leftOut->setVisible(m_model.duplicatesLeftOut() > 0);
    }
    m_search->setBusy(searching);
    // While listed copies move to the Trash, a new search would list them again.
    m_search->setEnabled(!searching && !(m_trash && m_model.busy()));
    m_stop->setVisible(searching);
    if (m_trash)
        m_trash->setBusy(m_model.busy());
    // The Trash button's enabled state depends on busy and searching as well as on the ticks, so a
    // change of either has to pass through showTicks() too.
    showTicks();
}

// The label and the search button start without text. showState(), called at the end of rebuild(),
// chooses the words.
void DuplicatesContent::buildEmpty(QVBoxLayout *stack)
{
    auto *box = new CategoryBox(0, m_body);
    m_emptyText = CategoryBox::emptyText(QString());
    m_emptyText->setObjectName(u"emptyText"_s);
    m_emptyText->setWordWrap(true);
    box->addRow(m_emptyText);
    stack->addWidget(box);
    m_search = new PrimaryButton(QString(), u"magnifyingglass"_s, m_body);
    m_search->setObjectName(u"search"_s);
    // The click goes straight to the Model; this page learns of the search and its results only
    // through the Model's signals.
    connect(m_search, &QAbstractButton::clicked, &m_model, &Model::findDuplicates);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_search);
    addStopButton(buttons);
    buttons->addStretch(1);
    stack->addLayout(buttons);
}

// Shown while a search runs, to stop it; what an earlier search found stays listed.
void DuplicatesContent::addStopButton(QHBoxLayout *row)
{
    // Both layouts call this, so m_stop always belongs to the current body. Whether it can be seen
    // is decided in showState().
    m_stop = new PillButton(kavo::tr(u"Berhenti"_s, u"Stop"_s), m_body);
    m_stop->setObjectName(u"stop"_s);
    connect(m_stop, &QAbstractButton::clicked, &m_model, &Model::stopDuplicateSearch);
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
}

QWidget *DuplicatesContent::groupBox(const DuplicateGroup &group)
{
    auto *box = new CategoryBox(56, m_body);
    box->addRow(groupHeading(group, box));
    for (int i = 0; i < group.copies.size(); ++i)
        box->addRow(copyRow(group, i));
    // Each group gets its note in advance, hidden. A refused tick can then be explained by showing
    // it, without building the list again and losing the keyboard focus.
    auto *note = new QLabel(kavo::tr(u"Satu salinan selalu disimpan. Hilangkan dulu centang salinan lain."_s,
                                     u"One copy always stays. Untick another copy first."_s),
                            box);
    note->setObjectName(u"refused"_s);
    note->setWordWrap(true);
    note->setContentsMargins(16, 6, 16, 10);
    note->setFont(textStyle(TextStyle::callout));
    // Changes a copy of the label's palette, so its other colours stay as they were.
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, systemOrange());
    note->setPalette(palette);
    note->setVisible(false);
    box->addRow(note);
    // The key has to be the same path that showTicks() compares with duplicateRefused(). first()
    // requires a group with at least one copy.
    m_notes.insert(group.copies.first().path, note);
    return box;
}

QWidget *DuplicatesContent::groupHeading(const DuplicateGroup &group, QWidget *parent)
{
    auto *heading = new QWidget(parent);
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(16, 10, 16, 6);
    auto *title = new PlainLabel(kavo::tr(u"%1 salinan, masing-masing %2"_s, u"%1 copies of %2 each"_s)
                                     .arg(group.copies.size())
                                     .arg(fmt(group.size)),
                                 heading);
    title->setFont(textStyle(TextStyle::headline, QFont::Medium));
    row->addWidget(title, 1);
    auto *wasted = new SecondaryLabel(kavo::tr(u"%1 bisa dihemat"_s, u"%1 to win back"_s).arg(fmt(group.wasted())),
                                      heading);
    wasted->setObjectName(u"wasted"_s);
    row->addWidget(wasted);
    return heading;
}

CheckRow *DuplicatesContent::copyRow(const DuplicateGroup &group, int index)
{
    const DuplicateCopy &copy = group.copies[index];
    const QString folder = Engine::tildePath(Engine::folderOf(copy.path));
    const QString subtitle = folder + u" · "_s + shortDate(copy.modified);
    // The values follow the order of the fields in Content: icon, title, subtitle, size, revealed,
    // opened. The same path serves as icon, revealed and opened, so each copy gets an open button.
    // subtitleWraps keeps its default, false.
    const CheckRow::Content content{copy.path, displayPath(Engine::fileName(copy.path)), subtitle, group.size,
                                    copy.path, copy.path};
    auto *row = new CheckRow(content, m_model.duplicateTicked().contains(copy.path));
    // The lambda outlives this call, and copy refers into the Model's group, so the path is
    // captured by value.
    const QString path = copy.path;
    connect(row, &CheckRow::toggled, this, [this, path](bool on) { tick(path, on); });
    m_rows.insert(path, row);
    return row;
}

// The returned layout has no parent yet; addLayout() in rebuild() takes ownership. The widgets are
// children of m_body and go away with it.
QLayout *DuplicatesContent::footer()
{
    auto *footer = new QVBoxLayout;
    footer->setSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The title depends on the ticks and is set in showTicks().
    m_trash = new PrimaryButton(QString(), u"trash"_s, m_body);
    m_trash->setObjectName(u"trash"_s);
    connect(m_trash, &QAbstractButton::clicked, &m_model, &Model::trashDuplicates);
    buttons->addWidget(m_trash);
    m_search = new PrimaryButton(kavo::tr(u"Cari lagi"_s, u"Search again"_s), u"arrow.clockwise"_s, m_body);
    m_search->setObjectName(u"search"_s);
    connect(m_search, &QAbstractButton::clicked, &m_model, &Model::findDuplicates);
    buttons->addWidget(m_search);
    addStopButton(buttons);
    buttons->addStretch(1);
    footer->addLayout(buttons);
    // On a line of its own, wrapping: the buttons' longer Indonesian titles leave no room.
    auto *hint = new SecondaryLabel(kavo::tr(u"Salinan tertua tidak dicentang dan tetap disimpan."_s,
                                             u"The oldest copy is unticked and stays."_s),
                                    m_body);
    hint->setFont(textStyle(TextStyle::callout));
    hint->setWordWrap(true);
    footer->addWidget(hint);
    return footer;
}

// The Model refuses a tick that would leave a group without a copy; the row then shows the
// Model's state again, and the group says why. A tick taken is shown through the Model's
// signals.
void DuplicatesContent::tick(const QString &path, bool on)
{
    // The click has already changed the tick box by now. Say a group has copies A, unticked, and
    // B, ticked: if the Model refuses A, its row shows a tick until showTicks() sets it back from
    // the unchanged Model.
    if (!m_model.tickDuplicate(path, on))
        showTicks();
}

void DuplicatesContent::showTicks()
{
    const QSet<QString> &ticked = m_model.duplicateTicked();
    // setOn() does not signal, so this loop does not lead back into tick(). The entries are
    // QPointers, which turn null if their row is deleted.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.value())
            it.value()->setOn(ticked.contains(it.key()));
    }
    // The keys are unique and there is one refused path, so at most one note is visible. Once the
    // path matches no key, all notes are hidden again.
    for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it) {
        if (it.value())
            it.value()->setVisible(it.key() == m_model.duplicateRefused());
    }
    // The empty page has no Trash button.
    if (!m_trash)
        return;
    const int count = int(m_model.duplicateTickedCopies().size());
    m_trash->setText(trashTitle(count, m_model.duplicateTickedSize()));
    // With nothing ticked the button still shows its title with 0 files, but cannot be pressed.
    m_trash->setEnabled(count > 0 && !m_model.busy() && !m_model.searchingDuplicates());
}

} // namespace kavo
