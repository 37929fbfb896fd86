// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/SpaceList.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "space/views/MapItemMenu.h"
#include "space/views/SpaceRow.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Fills a vertical layout with one SpaceRow per entry and keeps it in step with the Model. The
// Model's signals lead to rebuild(), or to updateEmptyText() alone when only the scanning state
// changes; rebuild() throws the rows away, makes new ones and then picks the current row. Rows
// report back through signals and an event filter, which turn into Model calls, a menu of actions
// or currentChanged. m_rows and m_entries are filled together in addRow and must keep the same
// order. m_shownFolder and m_total are set before the rows are made, because the code that follows
// reads them.
constexpr qreal cornerRadius = 14;
// Dividers start under the names, past the icon column, the way grouped lists read.
constexpr qreal dividerIndent = 52;

// The line under an entry's name: what it is, since a level mixes files and folders.
QString placeOf(const MapEntry &entry)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. The empty return after the switch serves only a value outside the
    // enumeration.
    switch (entry.kind) {
    case MapEntryKind::folder: return kavo::tr(u"Folder"_s, u"Folder"_s);
    case MapEntryKind::file: return kavo::tr(u"Berkas"_s, u"File"_s);
    case MapEntryKind::link:
        return kavo::tr(u"Tautan ke %1 (tidak diikuti)"_s, u"Link to %1 (not followed)"_s).arg(displayPath(entry.linkTarget));
    case MapEntryKind::mountPoint:
        return kavo::tr(u"Sistem berkas lain, tidak diukur"_s, u"Another file system, not measured"_s);
    case MapEntryKind::unreadable: return kavo::tr(u"Tidak dapat dibaca"_s, u"Cannot be read"_s);
    case MapEntryKind::other: return kavo::tr(u"Berkas khusus"_s, u"Special file"_s);
    }
    return {};
}

// The icon by what the entry is; a file's by its name only, so nothing is read from it.
RowLook lookOf(const MapEntry &entry)
{
    // The names in the inner braces are icon theme names, tried in order by themeIcon in
    // SpaceRow.cpp; the name after them is the symbol drawn when the theme has none of them.
    switch (entry.kind) {
    case MapEntryKind::folder: return {{u"folder"_s}, u"folder"_s, true};
    case MapEntryKind::link: return {{u"inode-symlink"_s, u"emblem-symbolic-link"_s}, u"link"_s, false};
    case MapEntryKind::mountPoint: return {{u"drive-harddisk"_s, u"drive-removable-media"_s}, u"externaldrive"_s, false};
    case MapEntryKind::unreadable: return {{u"folder-locked"_s}, u"lock"_s, false};
    case MapEntryKind::file:
    case MapEntryKind::other: break;
    }
    QStringList names;
    // A name can match several types or none. The first match gives its own icon and then its
    // generic one, and text-x-generic closes the list, so the list is never empty and the row does
    // not ask the Platform for an icon by path.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(displayPath(entry.name()));
    if (!types.isEmpty())
        names << types.first().iconName() << types.first().genericIconName();
    names << u"text-x-generic"_s;
    return {names, u"doc"_s, false};
}

} // namespace

SpaceList::SpaceList(Model &model, bool leftovers, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_leftovers(leftovers)
{
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    // Both labels must exist before the first rebuild(), which shows, hides and fills them.
    m_empty = new SecondaryLabel({}, this);
    m_empty->setFont(textStyle(TextStyle::callout));
    m_empty->setContentsMargins(14, 14, 14, 14);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_empty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_stack->addWidget(m_empty);
    m_more = new SecondaryLabel({}, this);
    m_more->setFont(textStyle(TextStyle::caption));
    // The left margin equals dividerIndent, so this line starts where the dividers do.
    m_more->setContentsMargins(52, 8, 14, 10);
    m_more->setVisible(false);
    m_stack->addWidget(m_more);

    rebuild();
    // Slots run in the order they were connected. SpacePane connects to the same signals after
    // this constructor has run, so its picture is built from rows that are already new.
    connect(&m_model, leftovers ? &Model::leftoversChanged : &Model::spaceChanged, this, &SpaceList::rebuild);
    connect(&m_model, &Model::scanningSpaceChanged, this, &SpaceList::updateEmptyText);
    if (!leftovers) {
        connect(&m_model, &Model::mapLevelChanged, this, &SpaceList::rebuild);
        connect(&m_model, &Model::mapViewChanged, this, &SpaceList::rebuild);
        // The files matter only while they are shown; in the folder view a rebuild would replace
        // the rows for nothing and could move the current row.
        connect(&m_model, &Model::largestFilesChanged, this, [this] {
            if (m_model.mapView() == MapView::largestFiles)
                rebuild();
        });
    }
}

MapEntry SpaceList::entryOf(const QString &path) const
{
    for (const MapEntry &entry : m_entries) {
        if (entry.path == path)
            return entry;
    }
    return {};
}

QMenu *SpaceList::openMenu() const
{
    return m_menu;
}

void SpaceList::showActions(const MapEntry &entry, const QPoint &globalPos)
{
    // One menu at a time: an earlier one is closed first. m_menu is a QPointer, so it turns null
    // by itself when the menu is destroyed.
    if (m_menu)
        m_menu->close();
    m_menu = mapItemMenu(m_model, entry, this);
    // popup() returns at once with the menu still open, so anything put after this line would run
    // before the user has chosen.
    m_menu->popup(globalPos);
}

double SpaceList::shareOf(qint64 size) const
{
    // A negative share means there is no total to compare with, and SpaceRow then leaves the
    // column out. A size of 25 in a total of 200 gives 0.125.
    return m_total > 0 ? double(size) / double(m_total) : -1;
}

QString SpaceList::emptyText() const
{
    // The label keeps its text even while rows take its place, so the rows decide here and not the
    // label.
    return m_rows.isEmpty() ? m_empty->text() : QString();
}

QString SpaceList::moreText() const
{
    return m_more->isVisible() ? m_more->text() : QString();
}

const QList<SpaceItem> &SpaceList::items() const
{
    return m_leftovers ? m_model.leftovers() : m_model.space();
}

void SpaceList::rebuild()
{
    // The focus and the old folder are noted first: the rows are deleted and m_shownFolder is
    // overwritten below, and chooseCurrent needs both.
    const QWidget *focused = focusWidget();
    const bool hadFocus = focused && m_rows.contains(focused);
    const QString previousFolder = m_shownFolder;
    qDeleteAll(m_rows);
    m_rows.clear();
    m_entries.clear();
    m_more->setVisible(false);
    const MapLevel &level = m_model.mapLevel();
    const bool largest = !m_leftovers && m_model.mapView() == MapView::largestFiles;
    // Empty for the ranking, the largest files and the leftovers alike, so the largest files have
    // to be asked for before the empty folder is taken to mean the ranking.
    m_shownFolder = m_leftovers || largest ? QString() : level.folder;
    m_total = m_leftovers ? 0 : m_model.mapLevelTotal();
    if (largest)
        addLargestRows();
    else if (m_shownFolder.isEmpty())
        addRankingRows();
    else
        addLevelRows(level);
    m_stack->addWidget(m_more); // stays under the rows
    m_empty->setVisible(m_rows.isEmpty());
    updateEmptyText();
    chooseCurrent(previousFolder, hadFocus);
    update();
}

void SpaceList::addRankingRows()
{
    const QList<SpaceItem> &shown = items();
    // Relies on the list having its largest item first. That size stands for a full bar, and
    // SpaceRow::barWidth caps any larger one at the same width.
    const qint64 largest = shown.isEmpty() ? 0 : shown.first().size;
    for (const SpaceItem &item : shown) {
        // A leftover is treated as a folder entry, yet its row does not open. The look gets no
        // icon names here, so the row asks the Platform for them by path.
        const MapEntry entry = m_leftovers ? MapEntry{item.url, item.size, MapEntryKind::folder} : m_model.mapEntryOf(item);
        RowLook look;
        look.opens = !m_leftovers && entry.opens();
        addRow(item, entry, largest, look);
    }
}

// The largest files anywhere, each with the folder it lies in as its place: all that the
// scan kept, which is bounded already.
void SpaceList::addLargestRows()
{
    const QList<MapEntry> &files = m_model.largestFiles();
    const qint64 largest = files.isEmpty() ? 0 : files.first().size;
    for (const MapEntry &file : files) {
        // For /home/u/a.iso this is /home/u.
        const QString folder = file.path.left(file.path.lastIndexOf(u'/'));
        addRow({file.path, file.size, displayPath(file.name()), m_model.readablePath(folder)}, file, largest, lookOf(file));
    }
}

void SpaceList::addLevelRows(const MapLevel &level)
{
    const qint64 largest = level.entries.isEmpty() ? 0 : level.entries.first().size;
    // With 153 entries, 150 get rows, and the loop further down adds up the sizes of the last
    // three for the line under them.
    const qsizetype shown = std::min<qsizetype>(level.entries.size(), maxRows);
    for (qsizetype i = 0; i < shown; ++i) {
        const MapEntry &entry = level.entries.at(i);
        addRow({entry.path, entry.size, displayPath(entry.name()), placeOf(entry)}, entry, largest, lookOf(entry));
    }
    if (const qsizetype rest = level.entries.size() - shown; rest > 0) {
        qint64 bytes = 0;
        for (qsizetype i = shown; i < level.entries.size(); ++i)
            bytes += level.entries.at(i).size;
        const QString count = QString::number(rest);
        m_more->setText(kavo::tr(u"…dan %1 lainnya (%2)"_s.arg(count, fmt(bytes)), u"…and %1 more (%2)"_s.arg(count, fmt(bytes))));
        m_more->setVisible(true);
    }
}

void SpaceList::addRow(const SpaceItem &item, const MapEntry &entry, qint64 largest, RowLook look)
{
    if (!m_leftovers) {
        look.share = shareOf(item.size);
        look.acts = true;
    }
    auto *row = new SpaceRow(item, largest, look, this);
    if (!m_leftovers) {
        row->setFocusPolicy(Qt::StrongFocus);
        // The filter sees a row's keys before the row does: the keys that move between rows are
        // taken here, while Return and Menu go on to SpaceRow::keyPressEvent.
        row->installEventFilter(this);
        // Copied for the lambda, since item is a reference that may not outlive this call.
        const QString path = item.url;
        connect(row, &SpaceRow::activated, &m_model, [this, path] {
            // The view is switched first, because rebuild() ignores the open level while the
            // largest files are shown.
            m_model.setMapView(MapView::folders);
            m_model.openMapFolder(path);
        });
        connect(row, &SpaceRow::actionsRequested, this, [this, entry](const QPoint &at) { showActions(entry, at); });
    }
    m_entries.append(entry);
    m_stack->addWidget(row);
    // A layout shows a widget added to a visible parent one event-loop turn later; until then
    // the row could not take the focus that making it current gives it. Shown now, it can.
    row->show();
    m_rows.append(row);
}

// After a level changes: going up, the folder just left is current, so Back and Return
// undo each other; otherwise the first row.
void SpaceList::chooseCurrent(const QString &previousFolder, bool focus)
{
    QString next = m_rows.isEmpty() ? QString() : m_rows.first()->item().url;
    for (const SpaceRow *row : std::as_const(m_rows)) {
        if (!previousFolder.isEmpty() && row->item().url == previousFolder)
            next = row->item().url;
    }
    // Cleared so that setCurrent announces the row even if its path is the same as before the
    // rebuild. Without rows next is empty too, and nothing is emitted.
    m_current.clear();
    setCurrent(next, focus);
}

void SpaceList::setCurrent(const QString &path, bool focus)
{
    // setFocus can deliver FocusIn at once, and eventFilter then calls back into this method; that
    // inner call sets m_current and emits. The outer call finds the path unchanged and returns, so
    // the signal comes once. When no FocusIn arrives, as for a row that already has the focus, the
    // lines below do the work. Focus goes first so that listeners find hasFocus() true.
    for (SpaceRow *row : std::as_const(m_rows)) {
        if (row->item().url == path && focus)
            row->setFocus(Qt::OtherFocusReason);
    }
    if (m_current == path)
        return;
    // A path that no row has becomes current all the same and is announced; only the focus stays
    // where it was.
    m_current = path;
    emit currentChanged(path);
}

bool SpaceList::moveCurrent(int key)
{
    // The move starts from the row that really has the focus, not from m_current, and the key is
    // declined when none has it.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->hasFocus())
            at = i;
    }
    if (at < 0 || m_rows.isEmpty())
        return false;
    qsizetype next = at;
    switch (key) {
    // The ends clamp: with five rows, Down on index 4 gives min(4, 5) = 4. The key still counts as
    // handled, so it does not go on to scroll the page.
    case Qt::Key_Up: next = std::max<qsizetype>(0, at - 1); break;
    case Qt::Key_Down: next = std::min<qsizetype>(m_rows.size() - 1, at + 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = m_rows.size() - 1; break;
    default: return false;
    }
    setCurrent(m_rows.at(next)->item().url, true);
    return true;
}

bool SpaceList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && moveCurrent(static_cast<QKeyEvent *>(event)->key()))
        return true;
    // Covers focus that came by Tab or a click. The row already has it, so setCurrent need not
    // give it again.
    if (event->type() == QEvent::FocusIn) {
        for (const SpaceRow *row : std::as_const(m_rows)) {
            if (row == watched)
                setCurrent(row->item().url);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpaceList::updateEmptyText()
{
    // Said only when a scan is done and none is running. Before that the largest-files view drops
    // through to the last text, since rebuild() left m_shownFolder empty.
    if (!m_leftovers && m_model.mapView() == MapView::largestFiles && !m_model.scanningSpace()
        && m_model.spaceScannedAt()) {
        m_empty->setText(kavo::tr(u"Tidak ada berkas di home Anda."_s, u"No files in your home."_s));
        return;
    }
    if (!m_shownFolder.isEmpty()) {
        m_empty->setText(kavo::tr(u"Folder ini kosong."_s, u"This folder is empty."_s));
        return;
    }
    m_empty->setText(m_model.scanningSpace()
                         ? kavo::tr(u"Mengukur folder. Bisa beberapa menit di disk yang penuh."_s,
                                    u"Measuring folders. This can take a few minutes on a full disk."_s)
                         : kavo::tr(u"Belum diukur."_s, u"Not measured yet."_s));
}

void SpaceList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hairline = withOpacity(primaryText(), 0.08);
    painter.setPen(QPen(hairline, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards, so the one-pixel pen covers whole pixels and is not cut off at the
    // widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Starting at 1 gives a line between rows but none above the first. The layout has no spacing,
    // so the top of a row is also the end of the one before it.
    for (int i = 1; i < m_rows.size(); ++i) {
        const int y = m_rows.at(i)->geometry().top();
        painter.drawLine(QPointF(dividerIndent, y), QPointF(width(), y));
    }
}

} // namespace kavo
