// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CategoryContent.h"
#include "window/CacheFolders.h"
#include "window/TrashList.h"
#include "window/StopButton.h"

#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "look/IconTile.h"
#include "look/PillButton.h"
#include "look/PlainLabel.h"
#include "look/PrimaryButton.h"
#include "look/RiskBadge.h"
#include "look/SecondaryLabel.h"
#include "look/TargetIcon.h"
#include "look/Theme.h"
#include "look/ThemeNotifier.h"
#include "model/Model.h"
#include "window/CategoryBox.h"
#include "window/CheckRow.h"
#include "window/FileGrid.h"
#include "window/FileIcon.h"
#include "window/FileTile.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The labels made here take the row as parent, so they go when a rebuild discards the row. The
// font is passed in because the rows mix text styles with the widget's plain font().
QLabel *label(const QString &text, const QFont &font, QWidget *parent)
{
    auto *made = new PlainLabel(text, parent);
    made->setFont(font);
    return made;
}

// Right alignment keeps the figures in one column along the trailing edge. The "size" object name
// is shared by the rows that call this, so it finds a figure within one row but not one particular
// row on the page.
QLabel *sizeLabel(qint64 bytes, QWidget *parent)
{
    auto *made = new SecondaryLabel(fmt(bytes), parent);
    made->setObjectName(u"size"_s);
    made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return made;
}

// The side margins are fixed at 16 so that rows of different kinds line up, while the caller picks
// the vertical one: 11 for caches, 9 for applications, 12 for app data.
QHBoxLayout *rowLayout(QWidget *row, int vertical)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, vertical, 16, vertical);
    layout->setSpacing(14);
    return layout;
}

// The stretch of 1 gives the text the spare width and pushes what is added later to the trailing
// edge. Call it after adding the icon and before adding the figure, since the row is filled in
// that order. The row's layout owns the returned stack.
QVBoxLayout *textStack(QHBoxLayout *row)
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(2);
    row->addLayout(stack, 1);
    return stack;
}

// The name as a person reads it: bytes that are not UTF-8 show as U+FFFD.
QString lastComponent(const QString &path)
{
    // For "/a/b.txt" the last slash is at 2, so the text from 3 on, "b.txt", is kept. Without a
    // slash lastIndexOf gives -1 and the whole path stays; a path ending in a slash gives an empty
    // name.
    return displayPath(path.mid(path.lastIndexOf(u'/') + 1));
}

// Works for any item type with a `size` that adds up to a qint64; here it sums leftovers and
// downloads. An empty list gives 0.
template <typename Item>
qint64 sizeOf(const QList<Item> &items)
{
    qint64 total = 0;
    for (const Item &item : items)
        total += item.size;
    return total;
}

} // namespace

// The outer layout has to exist before the first rebuild(), which adds the body to it. From then
// on the Model's signals drive the page: a change of what is listed runs rebuild(), which picks
// the build function for `m_id`, and a change of ticks runs updateTicks(). Clicks go to the Model
// and come back as one of those signals, so the rows hold no state of their own that must outlive
// a rebuild.
CategoryContent::CategoryContent(Model &model, Pane id, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_id(id)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    followModel();
    rebuild();
}

void CategoryContent::setGrid(bool grid)
{
    // Setting the current value again costs nothing. CategoryPage relies on this: it calls
    // setGrid(false) right after construction for the pages without tiles, and they are not built
    // twice.
    if (m_grid == grid)
        return;
    m_grid = grid;
    rebuild();
}

// Each page listens only to what it shows, so a scan filling another list does not
// rebuild it.
void CategoryContent::followModel()
{
    // busyChanged is in the list for all pages because the buttons read busy() once, while they
    // are built. A signal put in this list causes a full rebuild; the tick signals are connected
    // apart from it, to updateTicks().
    QList<void (Model::*)()> signals_{&Model::busyChanged};
    switch (m_id) {
    case Pane::cache: signals_ << &Model::sizesChanged << &Model::statusesChanged; break;
    case Pane::leftovers:
        signals_ << &Model::leftoversChanged << &Model::scanningSpaceChanged;
        connect(&m_model, &Model::leftoverSkipChanged, this, &CategoryContent::updateTicks);
        break;
    case Pane::trash: signals_ << &Model::trashBytesChanged; break;
    case Pane::large:
        signals_ << &Model::downloadsChanged << &Model::scanningAdvChanged;
        connect(&m_model, &Model::largeChosenChanged, this, &CategoryContent::updateTicks);
        break;
    case Pane::apps: signals_ << &Model::appsChanged << &Model::scanningAdvChanged; break;
    // The app data page is the one that lands here, as it does in rebuild(). A new kind of page
    // needs its own case in both switches, or it would show app data.
    default:
        signals_ << &Model::advChanged << &Model::trashBytesChanged << &Model::mauInstalledChanged << &Model::msAppsChanged
                 << &Model::scanningAdvChanged;
        break;
    }
    for (auto changed : signals_)
        connect(&m_model, changed, this, &CategoryContent::rebuild);
    // Labels given a colour of their own keep it; a rebuild gives them the new appearance's.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &CategoryContent::rebuild);
}

// A tick changes the ticks and the footer in place: building the rows again would take the
// focus from the row the user is on.
void CategoryContent::updateTicks()
{
    // The rows are set from the Model rather than from the click, so a tick changed elsewhere
    // shows here too. In the tile view and on the pages without ticks the hash is empty and the
    // loop does nothing.
    for (auto row = m_tickRows.cbegin(); row != m_tickRows.cend(); ++row)
        row.value()->setOn(isTicked(row.key()));
    // The button exists on the leftovers page alone. Its amount covers the ticked leftovers: with
    // 100, 200 and 300 bytes listed and the second one unticked, it shows fmt(400). With nothing
    // ticked it is disabled.
    if (m_move) {
        const QList<SpaceItem> chosen = m_model.leftoverChosen();
        m_move->setText(kavo::tr(u"Pindahkan %1 ke Trash"_s, u"Move %1 to Trash"_s).arg(fmt(sizeOf(chosen))));
        m_move->setEnabled(!m_model.busy() && !chosen.isEmpty());
    }
    if (m_summary)
        m_summary->setText(downloadSummary());
}

// The two sets mean opposite things. Leftovers are remembered by what is skipped, so one that has
// just been found starts ticked; downloads are remembered by what is chosen, so a new one starts
// unticked. With both sets empty, all leftovers are ticked and no download is.
bool CategoryContent::isTicked(const QString &id) const
{
    return m_id == Pane::leftovers ? !m_model.leftoverSkip().contains(id) : m_model.largeChosen().contains(id);
}

void CategoryContent::rebuild()
{
    // These pointers lead into the old body. They are dropped before it goes, so that
    // updateTicks() cannot reach a widget that is waiting to be deleted; the build functions set
    // them again where the page has them.
    m_tickRows.clear();
    m_move = nullptr;
    m_summary = nullptr;
    if (m_body) {
        // Hidden first, because a widget without a parent would count as a window of its own.
        // Losing the parent also takes the body out of the outer layout, which leaves room for the
        // new one. deleteLater() matters when the rebuild was started by a click on a button
        // inside this very body.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *stack = new QVBoxLayout(m_body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    switch (m_id) {
    case Pane::cache: buildCache(stack); break;
    case Pane::leftovers: buildLeftovers(stack); break;
    case Pane::trash: buildTrash(stack); break;
    case Pane::large: buildLarge(stack); break;
    case Pane::apps: buildApps(stack); break;
    default: buildAppData(stack); break;
    }
    // The body is added once it is filled, so the outer layout receives the finished page.
    layout()->addWidget(m_body);
}

// ---- Cache

void CategoryContent::buildCache(QVBoxLayout *stack)
{
    auto *box = new CategoryBox(56, m_body);
    const QList<CacheTarget> targets = m_model.visibleQuick();
    // cacheRow() looks its target up again by index in visibleQuick(), so the loop must run over
    // that same list. The other row functions work the same way with their own lists.
    for (int i = 0; i < targets.size(); ++i)
        box->addRow(cacheRow(i));
    if (targets.isEmpty())
        box->addRow(CategoryBox::emptyText(kavo::tr(u"Semua cache sudah bersih."_s, u"All caches are clean."_s)));
    stack->addWidget(box);

    const qint64 total = m_model.quickTotal();
    auto *clean = new PrimaryButton(kavo::tr(u"Bersihkan cache %1"_s, u"Clean caches %1"_s).arg(fmt(total)),
                                    u"sparkles"_s, m_body);
    // Both states are read once here and stay right because busyChanged and sizesChanged build the
    // page again. A total of 0 disables the button even when targets are listed.
    clean->setBusy(m_model.busy());
    clean->setEnabled(!m_model.busy() && total > 0);
    connect(clean, &QAbstractButton::clicked, &m_model, &Model::cleanQuick);
    stack->addLayout(withStopButton(clean));
}

// A long removal started by `button` can be stopped from beside it.
QLayout *CategoryContent::withStopButton(QWidget *button)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button);
    buttons->addWidget(new StopButton(m_model, m_body));
    buttons->addStretch();
    return buttons;
}

QWidget *CategoryContent::cacheRow(int index)
{
    const CacheTarget target = m_model.visibleQuick().at(index);
    auto *row = new QWidget;
    auto *layout = rowLayout(row, 11);
    layout->addWidget(new TargetIcon(target, m_model.viewJobs(), row));
    auto *text = textStack(layout);
    text->addWidget(label(target.name, textStyle(TextStyle::headline, QFont::Medium), row));
    // A status takes the place of the target's note, so a row shows one or the other. A target the
    // Model has no status for gives an empty string and falls back to the note.
    const QString status = m_model.statuses().value(target.id);
    if (status.isEmpty()) {
        auto *note = new SecondaryLabel(target.note, row);
        note->setFont(textStyle(TextStyle::callout));
        text->addWidget(note);
    } else {
        auto *warning = label(status, textStyle(TextStyle::callout), row);
        warning->setObjectName(u"status"_s);
        // A status can name a long path; it wraps rather than widening the page.
        warning->setWordWrap(true);
        // A wrapping label still asks for the width of its longest word, and a path without spaces
        // is one long word. An explicit minimum overrides that request, so the path cannot push
        // the page wider.
        warning->setMinimumWidth(1);
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, systemOrange());
        warning->setPalette(palette);
        text->addWidget(warning);
    }
    // The sample figures of demonstration mode have no folders behind them to name.
    if (!m_model.demo())
        text->addWidget(cacheFolders(target, row));
    layout->addWidget(sizeLabel(m_model.sizes().value(target.id, 0), row));
    return row;
}

QWidget *CategoryContent::cacheFolders(const CacheTarget &target, QWidget *row)
{
    // What an open row listed is shown again while the target's figure stays the same.
    const qint64 figure = m_model.sizes().value(target.id, 0);
    const auto read = m_cacheListings.constFind(target.id);
    // The end check comes first because `read` may point at nothing. A text stored at figure 500
    // is reused while the target still measures 500; at 300 `known` is empty and the row gets no
    // earlier listing.
    const std::optional<QString> known
        = read != m_cacheListings.constEnd() && read->figure == figure ? std::optional(read->text) : std::nullopt;
    auto *folders = new CacheFolders(target, m_model.viewJobs(), m_openCaches.contains(target.id), known, row);
    folders->setObjectName(u"folders:"_s + target.id);
    // The text is filed under the figure this row was built with, not the one current when the
    // listing arrives. If the size went from 500 to 300 meanwhile, the entry says 500 and the next
    // row does not take it for fresh.
    connect(folders, &CacheFolders::listed, this,
            [this, id = target.id, figure](const QString &text) { m_cacheListings.insert(id, {figure, text}); });
    // The page is built again whenever a size changes; an opened row stays open.
    connect(folders, &CacheFolders::openChanged, this, [this, id = target.id](bool open) {
        if (open)
            m_openCaches.insert(id);
        else
            m_openCaches.remove(id);
    });
    return folders;
}

// The page is built again whenever the Model is busy or not: the Trash is read again only
// when its figure changed since the last reading.
QWidget *CategoryContent::trashList()
{
    const std::optional<qint64> figure = m_model.trashBytes();
    // The outer test tells whether there was a reading at all, the inner one whether it belongs to
    // the present figure. When both hold, the list is made from the stored items and no new
    // reading is connected.
    if (m_trashRead && m_trashRead->figure == figure)
        return new TrashList(m_trashRead->items, m_body);
    auto *list = new TrashList(m_model.viewJobs(), m_body);
    // The items are stored with the figure from when the list was built, so a reading that
    // finishes after the Trash changed will not match the new figure. If a rebuild discards the
    // list before it has read, nothing is stored and the next build begins a reading again.
    connect(list, &TrashList::read, this, [this, list, figure] { m_trashRead = TrashRead{figure, list->items()}; });
    return list;
}

// ---- Leftovers

void CategoryContent::buildLeftovers(QVBoxLayout *stack)
{
    const QList<SpaceItem> leftovers = m_model.leftovers();
    auto *box = new CategoryBox(76, m_body);
    for (int i = 0; i < leftovers.size(); ++i)
        box->addRow(leftoverRow(i));
    // During a scan an empty list does not yet mean that nothing was found, so no sentence is
    // added. The box then has no rows and is hidden below, instead of showing as an empty panel.
    if (leftovers.isEmpty() && !m_model.scanningSpace())
        box->addRow(CategoryBox::emptyText(
            kavo::tr(u"Tidak ada sisa aplikasi yang ditemukan."_s, u"No leftovers from removed apps found."_s)));
    box->setVisible(box->rowCount() > 0);
    stack->addWidget(box);

    auto *footer = new QHBoxLayout;
    // Made without a label: updateTicks() at the end of this function writes the amount and
    // decides whether it is enabled. That call has to stay after m_move is set, or the button
    // would remain blank until the next tick.
    m_move = new PrimaryButton({}, u"trash"_s, m_body);
    m_move->setBusy(m_model.busy());
    connect(m_move, &QAbstractButton::clicked, &m_model, &Model::trashLeftovers);
    footer->addWidget(m_move);
    footer->addStretch(1);
    auto *hint = new SecondaryLabel(
        kavo::tr(u"Hilangkan centang pada data yang masih Anda butuhkan."_s, u"Untick anything you still need."_s),
        m_body);
    hint->setFont(textStyle(TextStyle::callout));
    // Beside the button's long Indonesian label the hint wraps rather than widen the page.
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footer->addWidget(hint);
    stack->addLayout(footer);
    updateTicks();
}

QWidget *CategoryContent::leftoverRow(int index)
{
    const SpaceItem item = m_model.leftovers().at(index);
    // With place "~/Library" and a url ending in "/com.example.app", the detail reads
    // "~/Library/com.example.app", followed by " · " and the reason if there is one. The English
    // reason decides that for both languages, so the two have to be filled in together.
    QString detail = item.place + u'/' + lastComponent(item.url);
    if (!item.reasonEnglish.isEmpty())
        detail += u" · "_s + kavo::tr(item.reasonIndonesian, item.reasonEnglish);
    CheckRow::Content content{item.url, item.name, detail, item.size, item.url};
    content.subtitleWraps = true;
    // The same id keys the skip set, isTicked() and m_tickRows. If one of them used another key,
    // updateTicks() would show the wrong state for this row.
    const QString id = item.id();
    auto *row = new CheckRow(content, isTicked(id));
    m_tickRows.insert(id, row);
    // Ticking takes the id out of the skip set and unticking puts it in. The set is copied,
    // changed and handed back whole, which keeps the Model the one place where ticks are stored.
    connect(row, &CheckRow::toggled, &m_model, [this, id](bool on) {
        QSet<QString> skip = m_model.leftoverSkip();
        if (on)
            skip.remove(id);
        else
            skip.insert(id);
        m_model.setLeftoverSkip(skip);
    });
    return row;
}

// ---- Trash

void CategoryContent::buildTrash(QVBoxLayout *stack)
{
    auto *box = new CategoryBox(0, m_body);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addWidget(new IconTile(u"trash"_s, {}, row));
    // An unreadable Trash is told apart from an empty one: without a value the text says so and no
    // list is made, while a value of 0 counts as readable.
    const bool readable = m_model.trashBytes().has_value();
    auto *text = label(readable ? kavo::tr(u"Isi Trash saat ini"_s, u"Currently in the Trash"_s)
                                : kavo::tr(u"Kavo belum bisa membaca isi Trash."_s, u"Kavo cannot read the Trash yet."_s),
                       font(), row);
    text->setObjectName(u"trashText"_s);
    layout->addWidget(text, 1);
    layout->addWidget(sizeLabel(m_model.trashSize(), row));
    box->addRow(row);
    stack->addWidget(box);
    // Demonstration mode shows its samples, never the user's own Trash.
    if (m_model.demo())
        stack->addWidget(new TrashList(Model::sampleTrash(), m_body));
    else if (readable)
        stack->addWidget(trashList());

    auto *empty = new PrimaryButton(kavo::tr(u"Kosongkan Trash"_s, u"Empty Trash"_s), u"trash"_s, m_body);
    // Depends on busy() alone, so the button can also be used while the size of the Trash is
    // unknown.
    empty->setEnabled(!m_model.busy());
    connect(empty, &QAbstractButton::clicked, &m_model, &Model::emptyTrash);
    stack->addLayout(withStopButton(empty));
}

// ---- Large files (Downloads)

void CategoryContent::buildLarge(QVBoxLayout *stack)
{
    // Emptiness is checked before the layout choice, so both arrangements share the same sentence
    // and neither builder has to deal with an empty list. The wording depends on whether the scan
    // is still running.
    if (m_model.downloads().isEmpty()) {
        auto *box = new CategoryBox(0, m_body);
        box->addRow(CategoryBox::emptyText(
            m_model.scanningAdv() ? kavo::tr(u"Memindai Downloads"_s, u"Scanning Downloads"_s)
                                  : kavo::tr(u"Kosong, atau Kavo belum diizinkan membaca Downloads."_s,
                                             u"Empty, or Kavo has no access to Downloads yet."_s)));
        stack->addWidget(box);
    } else if (m_grid) {
        buildDownloadGrid(stack);
    } else {
        buildDownloadList(stack);
    }
}

// Tiles receive the Model itself and are not entered in m_tickRows, and no summary is made. A
// changed tick therefore leaves updateTicks() with nothing to do in this view.
void CategoryContent::buildDownloadGrid(QVBoxLayout *stack)
{
    auto *grid = new FileGrid(m_body);
    for (const FileItem &item : m_model.downloads())
        grid->addTile(new FileTile(m_model, item));
    stack->addWidget(grid);
}

void CategoryContent::buildDownloadList(QVBoxLayout *stack)
{
    auto *box = new CategoryBox(76, m_body);
    for (int i = 0; i < m_model.downloads().size(); ++i)
        box->addRow(downloadRow(i));
    stack->addWidget(box);

    // Kept in a member so that updateTicks() can rewrite the sentence after a tick without
    // building the rows again.
    m_summary = new SecondaryLabel(downloadSummary(), m_body);
    m_summary->setObjectName(u"footer"_s);
    m_summary->setFont(textStyle(TextStyle::callout));
    m_summary->setWordWrap(true);
    stack->addWidget(m_summary);
}

QString CategoryContent::downloadSummary() const
{
    const QSet<QString> &chosen = m_model.largeChosen();
    if (chosen.isEmpty())
        return kavo::tr(u"Yang dicentang ikut dibersihkan saat Anda menekan Clean di Beranda."_s,
                        u"Ticked items are included when you press Clean on Home."_s);
    // Three ticked files of 100, 200 and 300 bytes give 3 and fmt(600). Both values go into a
    // single arg() call, which fills the places in one pass, so nothing inside the first value can
    // be taken for a place marker.
    return kavo::tr(u"%1 item, %2, ikut dibersihkan di Beranda."_s, u"%1 items, %2, will be cleaned from Home."_s)
        .arg(QString::number(chosen.size()), fmt(sizeOf(m_model.largeChosenItems())));
}

// Ticking a download also ticks Large files on Home, so the tick is not lost on the way
// to the Clean button; unticking leaves the category alone, it may hold other ticks.
QWidget *CategoryContent::downloadRow(int index)
{
    const FileItem item = m_model.downloads().at(index);
    const CheckRow::Content content{item.url, lastComponent(item.url), shortDate(item.modified), item.size,
                                    item.url};
    // The unaltered path is the key, not the name shown: lastComponent() can replace bytes, and
    // files in different folders can share a name.
    const QString path = item.url;
    auto *row = new CheckRow(content, isTicked(path));
    m_tickRows.insert(path, row);
    connect(row, &CheckRow::toggled, &m_model, [this, path](bool on) {
        QSet<QString> chosen = m_model.largeChosen();
        if (on) {
            chosen.insert(path);
            m_model.setCategoryChecked(Pane::large, true);
        } else {
            chosen.remove(path);
        }
        m_model.setLargeChosen(chosen);
    });
    return row;
}

// ---- Applications

void CategoryContent::buildApps(QVBoxLayout *stack)
{
    auto *box = new CategoryBox(56, m_body);
    for (int i = 0; i < m_model.apps().size(); ++i)
        box->addRow(appRow(i));
    if (m_model.apps().isEmpty())
        box->addRow(CategoryBox::emptyText(m_model.scanningAdv()
                                               ? kavo::tr(u"Memindai Applications"_s, u"Scanning Applications"_s)
                                               : kavo::tr(u"Belum ada aplikasi yang terbaca."_s, u"No apps found yet."_s)));
    stack->addWidget(box);
}

QWidget *CategoryContent::appRow(int index)
{
    const FileItem app = m_model.apps().at(index);
    auto *row = new QWidget;
    auto *layout = rowLayout(row, 9);
    auto *icon = new PlainLabel(row);
    // A bundle without an icon of its own still reads as a program, not as a page; its own
    // icon replaces that once a worker has read it.
    icon->setPixmap(QIcon::fromTheme(u"application-x-executable"_s, fileIcon(app.url)).pixmap(30, 30));
    // A theme may supply a picture smaller than asked for. The fixed size keeps the names aligned
    // and stops the row from shifting when the bundle's icon arrives.
    icon->setFixedSize(30, 30);
    TargetIcon::loadBundleIcon(app.url, m_model.viewJobs(), icon, [icon](const QIcon &picture) {
        // A null picture means there is nothing better to show, so the placeholder stays.
        if (!picture.isNull())
            icon->setPixmap(picture.pixmap(30, 30));
    });
    layout->addWidget(icon);
    // Without a title the name comes from the path: completeBaseName() drops just the last suffix,
    // so "Notes 1.2.app" becomes "Notes 1.2".
    layout->addWidget(label(app.title.isEmpty() ? QFileInfo(displayPath(app.url)).completeBaseName() : app.title, font(), row), 1);
    layout->addWidget(sizeLabel(app.size, row));
    // The row ends with its size here; an application that cannot be removed gets no button at all
    // rather than a disabled one.
    if (!app.removable)
        return row;
    auto *uninstall = new PillButton(u"Uninstall"_s, row);
    uninstall->setEnabled(!m_model.busy());
    // `app` is captured by value because the local copy is gone by the time of the click, and the
    // Model's list may have changed by then.
    connect(uninstall, &QAbstractButton::clicked, &m_model, [this, app] { m_model.trashApp(app); });
    layout->addWidget(uninstall);
    return row;
}

// ---- App data

void CategoryContent::buildAppData(QVBoxLayout *stack)
{
    auto *box = new CategoryBox(56, m_body);
    const QList<AdvItem> items = m_model.appDataItems();
    for (int i = 0; i < items.size(); ++i)
        box->addRow(appDataRow(i));
    if (items.isEmpty())
        box->addRow(CategoryBox::emptyText(
            kavo::tr(u"Tidak ada data aplikasi besar yang ditemukan."_s, u"No large app data found."_s)));
    stack->addWidget(box);
}

QWidget *CategoryContent::appDataRow(int index)
{
    const AdvItem item = m_model.appDataItems().at(index);
    auto *row = new QWidget;
    auto *layout = rowLayout(row, 12);
    layout->addWidget(new IconTile(item.symbol, {}, row), 0, Qt::AlignTop);
    auto *text = textStack(layout);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(label(item.title, textStyle(TextStyle::headline, QFont::Medium), row));
    // The same flag picks the badge here and the look of the button below, so the two agree within
    // a row.
    heading->addWidget(new RiskBadge(item.prominent ? Risk::inApp : Risk::review, row));
    heading->addStretch(1);
    text->addLayout(heading);
    auto *note = new SecondaryLabel(item.note, row);
    note->setFont(textStyle(TextStyle::callout));
    note->setWordWrap(true);
    text->addWidget(note);
    // An item without a size shows no figure, which keeps "not known" apart from a measured 0.
    if (item.size)
        layout->addWidget(sizeLabel(*item.size, row));
    auto *button = new PillButton(item.button, row);
    button->setProminent(item.prominent);
    button->setEnabled(item.enabled && !m_model.busy());
    // Copies the action alone, as `item` ends with this function. An item may come without an
    // action; the check turns a click on it into nothing instead of a call to an empty function.
    connect(button, &QAbstractButton::clicked, &m_model, [action = item.action] {
        if (action)
            action();
    });
    layout->addWidget(button);
    return row;
}

} // namespace kavo
