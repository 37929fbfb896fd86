// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/SpacePane.h"

#include "core/Clock.h"
#include "core/RelativeTime.h"
#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/SeeThroughScroll.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "space/views/MeasuringCard.h"
#include "space/views/MapCrumbs.h"
#include "space/views/SpaceList.h"
#include "space/views/SpaceRow.h"
#include "space/views/Treemap.h"
#include "window/ResultChip.h"

#include "core/NativePath.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
// Builds the page as one scrolled column and ties its parts together through the Model: clicks and
// shortcuts call the Model, and its change signals come back to update the switch, the picture,
// the result chip and the card. The list comes first in that chain, because updatePicture reads
// the rows the list has just rebuilt; it must therefore be constructed before the page connects to
// the same signals. What belongs only to the map is made in addWayDown. On the leftovers page
// those pointers stay null, and m_treemap serves as the test for that.
constexpr int chipIndex = 2; // after the title and the introduction
constexpr int treemapHeight = 260;
// More would be too small to see inside a block.
constexpr int entriesInsideBlock = 40;
} // namespace

SpacePane::SpacePane(Model &model, bool leftovers, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_leftovers(leftovers)
{
    // The skin's background shows through the page, as behind every other pane.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_content = new QWidget;
    m_stack = new QVBoxLayout(m_content);
    m_stack->setContentsMargins(24, 24, 24, 24);
    m_stack->setSpacing(16);

    // The heading and the introduction are hidden on the leftovers page but still added to the
    // column, so chipIndex means the same place on both pages.
    auto *heading = new PlainLabel(title(), m_content);
    heading->setObjectName(u"title"_s);
    heading->setFont(textStyle(TextStyle::largeTitle, QFont::Bold));
    heading->setVisible(!leftovers);
    m_stack->addWidget(heading);

    auto *intro = new SecondaryLabel(
        kavo::tr(u"Folder terbesar di home Anda, termasuk data yang tidak dihapus otomatis. Rapikan lewat aplikasinya masing-masing bila memungkinkan."_s,
                 u"The largest folders in your home, including data Kavo never deletes on its own. Tidy them up in their own apps where you can."_s),
        m_content);
    intro->setWordWrap(true);
    intro->setVisible(!leftovers);
    m_stack->addWidget(intro);

    m_card = new MeasuringCard(model, m_content);
    m_stack->addWidget(m_card);
    // Made before addWayDown, which connects to it, but placed in the column afterwards, so the
    // switch, the crumbs and the picture sit above the rows.
    m_list = new SpaceList(model, leftovers, m_content);
    if (!leftovers)
        addWayDown();
    m_stack->addWidget(m_list);
    m_stack->addStretch();
    setSeeThroughContent(this, m_content);

    // Called once directly to take over a result or a scan that is already there; the signals tell
    // only of later changes.
    updateResult();
    updateCard();
    connect(&m_model, &Model::resultChanged, this, &SpacePane::updateResult);
    connect(&m_model, &Model::scanningSpaceChanged, this, &SpacePane::updateCard);
    connect(&m_model, &Model::measuringLevelChanged, this, &SpacePane::updateCard);
}

void SpacePane::addViewSwitch()
{
    auto *bar = new QWidget(m_content);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // A button group is exclusive by default, so checking one choice clears the other.
    auto *group = new QButtonGroup(bar);
    const auto addChoice = [&](const QString &text, MapView view) {
        auto *button = new QToolButton(bar);
        button->setText(text);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        row->addWidget(button);
        // setChecked does not send clicked, so updateView can set the buttons without ending up
        // here again.
        connect(button, &QToolButton::clicked, &m_model, [this, view] { m_model.setMapView(view); });
        return button;
    };
    m_foldersButton = addChoice(kavo::tr(u"Folder"_s, u"Folders"_s), MapView::folders);
    m_largestButton = addChoice(kavo::tr(u"Berkas terbesar"_s, u"Largest files"_s), MapView::largestFiles);
    row->addStretch();
    m_measured = new SecondaryLabel({}, bar);
    m_measured->setFont(textStyle(TextStyle::caption));
    row->addWidget(m_measured);
    m_stack->addWidget(bar);
    connect(&m_model, &Model::mapViewChanged, this, &SpacePane::updateView);
    connect(&m_model, &Model::spaceScannedAtChanged, this, &SpacePane::updateMeasured);
    // "3 minutes ago" grows older while the page is open.
    auto *clock = new QTimer(this);
    clock->setInterval(std::chrono::seconds(30));
    connect(clock, &QTimer::timeout, this, &SpacePane::updateMeasured);
    clock->start();
    updateMeasured();
}

QString SpacePane::measuredText() const
{
    // The label exists only on the map page.
    return m_measured ? m_measured->text() : QString();
}

// A scan within ten minutes reuses the last walk, so how old the figures are is worth saying.
void SpacePane::updateMeasured()
{
    const std::optional<QDateTime> &when = m_model.spaceScannedAt();
    m_measured->setText(when ? kavo::tr(u"Diukur %1"_s, u"Measured %1"_s).arg(relativeWhen(*when, Clock::now()))
                             : QString());
}

// The largest files have no levels: no crumbs and no picture, only the list.
void SpacePane::updateView()
{
    const bool folders = m_model.mapView() == MapView::folders;
    // In an exclusive group, unchecking the checked button is ignored, while checking the other
    // one clears it. So the pair of calls ends right in both directions, even when the first of
    // them has no effect.
    m_foldersButton->setChecked(folders);
    m_largestButton->setChecked(!folders);
    m_crumbs->setVisible(folders);
    // The picture depends on the view as well, and this is its only path from mapViewChanged.
    updatePicture();
}

void SpacePane::showBlockActions(const QString &key, const QPoint &globalPos)
{
    // The hash holds the entries of the picture made last, inner blocks included. A key that is
    // not in it is ignored.
    const auto entry = m_blockEntries.constFind(key);
    if (entry != m_blockEntries.cend())
        m_list->showActions(*entry, globalPos);
}

void SpacePane::addWayDown()
{
    addViewSwitch();
    m_crumbs = new MapCrumbs(m_model, m_content);
    m_stack->addWidget(m_crumbs);
    m_treemap = new Treemap(m_content);
    m_treemap->setFixedHeight(treemapHeight);
    m_stack->addWidget(m_treemap);

    connect(m_treemap, &Treemap::activated, &m_model, &Model::openMapFolder);
    connect(m_treemap, &Treemap::actionsRequested, this, &SpacePane::showBlockActions);
    // The focus goes to the row as well, if the block has one, so the arrow keys carry on from
    // there.
    connect(m_treemap, &Treemap::selected, this, [this](const QString &key) { m_list->setCurrent(key, true); });
    connect(m_list, &SpaceList::currentChanged, this, [this](const QString &path) {
        m_treemap->setSelectedKey(path);
        // Scrolls only to a row with the focus, so a rebuild that picks a row while the focus is
        // elsewhere leaves the page where it is.
        for (SpaceRow *row : m_list->rows()) {
            if (row->item().url == path && row->hasFocus())
                ensureWidgetVisible(row, 0, 24);
        }
    });
    connect(&m_model, &Model::mapLevelChanged, this, &SpacePane::updatePicture);
    connect(&m_model, &Model::spaceChanged, this, &SpacePane::updatePicture);
    // This first call has to wait until the crumbs and the picture exist, as updateView uses both
    // without a check.
    updateView();

    for (const QKeySequence &keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)}) {
        auto *shortcut = new QShortcut(keys, this, this, &SpacePane::goUp);
        // Active only while the focus is within this page, so Backspace typed elsewhere in the
        // window is left alone.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    }
    // The back button of a mouse reaches the page through whichever child is under it.
    viewport()->installEventFilter(this);
    m_content->installEventFilter(this);
}

// The level's entries as blocks, each folder with its largest kept folders inside.
void SpacePane::updatePicture()
{
    QList<TreemapBlock> blocks;
    m_blockEntries.clear();
    const auto addBlock = [&](const MapEntry &entry, const QString &name) {
        // A block's key is its path, the same text that identifies a row, so list and picture can
        // name each other's items directly.
        TreemapBlock block{entry.path, name, entry.size, entry.opens(), {}};
        m_blockEntries.insert(entry.path, entry);
        if (entry.opens()) {
            // One level deeper and no further: the inner blocks get no children of their own.
            for (const MapEntry &inside : m_model.keptEntriesIn(entry.path, entriesInsideBlock)) {
                block.children.append({inside.path, displayPath(inside.name()), inside.size, inside.opens(), {}});
                m_blockEntries.insert(inside.path, inside);
            }
        }
        blocks.append(block);
    };
    const MapLevel &level = m_model.mapLevel();
    if (m_model.mapView() == MapView::largestFiles) {
        // The list alone: the largest files lie all over the home.
    } else if (level.folder.isEmpty()) {
        // Taken from the rows and not from the Model, so that blocks and rows match; the list must
        // have rebuilt by now.
        for (const SpaceRow *row : m_list->rows())
            addBlock(m_list->entryOf(row->item().url), row->item().name);
    } else {
        // The same cut as in the list, so each outer block has its row. mid() takes what there is
        // when there are fewer entries.
        for (const MapEntry &entry : level.entries.mid(0, SpaceList::maxRows))
            addBlock(entry, displayPath(entry.name()));
    }
    m_treemap->setBlocks(blocks);
    m_treemap->setVisible(!blocks.isEmpty());
    // Set again for the new blocks: during its rebuild the list announced the current row while
    // the picture still held the old ones.
    m_treemap->setSelectedKey(m_list->current());
}

void SpacePane::goUp()
{
    // At the top level there is no parent to open, and the key or button does nothing.
    if (!m_model.mapLevel().folder.isEmpty())
        m_model.openMapParent();
}

bool SpacePane::eventFilter(QObject *watched, QEvent *event)
{
    // Rows pass on releases of buttons other than the left one, and these rise from child to
    // parent until they meet the filter. The leftovers page has no levels, so it leaves them
    // alone.
    if (m_treemap && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
        goUp();
        // Ends the event here. Let through by the content, it would rise to the viewport, whose
        // filter would go up a second level.
        return true;
    }
    // QScrollArea also watches its content through this method, to follow its size, so all other
    // events must reach it.
    return QScrollArea::eventFilter(watched, event);
}

QString SpacePane::title()
{
    return kavo::tr(u"Peta ruang"_s, u"Space map"_s);
}

void SpacePane::updateResult()
{
    const std::optional<QString> &result = m_model.result();
    if (!result) {
        // The pointer is cleared too, since the next result tests it to choose between a new chip
        // and a new text in the old one.
        delete m_chip;
        m_chip = nullptr;
        return;
    }
    if (m_chip) {
        m_chip->setText(*result);
        return;
    }
    m_chip = new ResultChip(m_model, *result, m_content);
    m_stack->insertWidget(chipIndex, m_chip);
}

void SpacePane::updateCard()
{
    // A scan shows the card on both pages, the measuring of a single level only on the map page.
    m_card->setVisible(m_model.scanningSpace() || (m_treemap && m_model.measuringLevel()));
}

} // namespace kavo
