// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CategoryPage.h"

#include "core/Prefs.h"
#include "core/SystemWords.h"
#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/RiskBadge.h"
#include "look/SecondaryLabel.h"
#include "look/SeeThroughScroll.h"
#include "look/Spring.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "space/views/MeasuringCard.h"
#include "window/CategoryContent.h"
#include "window/CategoryLayoutSwitch.h"
#include "window/DuplicatesContent.h"
#include "window/ResultChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The width includes the margins on both sides, so the content itself is at most 820 - 2 * 28 =
// 764 wide.
constexpr int columnWidth = 820;
constexpr int columnMargin = 28;

// Pages not named here, such as leftovers, large files, applications and duplicates, get the
// review badge, so a new page starts with that one until it is given a case.
Risk riskOf(Pane id)
{
    switch (id) {
    case Pane::cache:
    case Pane::trash: return Risk::safe;
    case Pane::appdata: return Risk::inApp;
    default: return Risk::review;
    }
}

QString explanation(Pane id)
{
    switch (id) {
    case Pane::cache:
        return kavo::tr(u"Berkas sementara yang dibuat ulang sendiri. Cache aplikasi yang sedang terbuka dilewati."_s,
                        u"Temporary files that rebuild on their own. Caches of apps that are open are skipped."_s);
    case Pane::leftovers:
        return systemWord(SystemWord::leftoversExplanation);
    case Pane::trash:
        return kavo::tr(u"File di Trash baru membebaskan ruang setelah dikosongkan."_s,
                        u"Files in the Trash only free space once it is emptied."_s);
    case Pane::large:
        return kavo::tr(u"Item terbesar di Downloads. Centang yang ingin ikut dibersihkan saat Clean."_s,
                        u"The largest items in Downloads. Tick the ones to include when you clean."_s);
    case Pane::apps:
        return kavo::tr(u"Aplikasi terbesar. Uninstall ikut membuang data, cache, dan pengaturannya."_s,
                        u"Your largest apps. Uninstalling also removes their data, caches and settings."_s);
    case Pane::duplicates:
        return kavo::tr(u"Salinan file yang sama di folder pribadi Anda, mulai dari yang paling boros. Salinan "
                        u"tertua tetap disimpan; yang dicentang dipindah ke Trash."_s,
                        u"Copies of the same file in your personal folders, the most wasteful first. The oldest "
                        u"copy stays; the ticked ones go to the Trash."_s);
    default:
        return kavo::tr(
            u"Data besar yang aman dirapikan hanya dengan cara tertentu. Setiap tindakan meminta konfirmasi."_s,
            u"Large data that is only safe to tidy in a specific way. Every action asks you first."_s);
    }
}

QFont titleFont()
{
    return textStyle(TextStyle::largeTitle, QFont::Bold);
}

// A missing setting, or a word other than "grid", means the list. The words are the ones
// CategoryLayoutSwitch emits and chooseLayout() stores.
bool storedGrid()
{
    return Prefs::text(Prefs::downloadsLayout, u"list"_s) == u"grid"_s;
}

} // namespace

// m_column and m_stack come first because header() and the cards are made inside them. The header
// has to stay the first item of the stack: showResult() inserts the chip at position 1, just below
// it.
CategoryPage::CategoryPage(Model &model, Pane id, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_id(id)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_column = new QWidget;
    m_stack = new QVBoxLayout(m_column);
    m_stack->setContentsMargins(columnMargin, columnMargin, columnMargin, columnMargin);
    m_stack->setSpacing(16);
    m_stack->addWidget(header());

    if (id == Pane::leftovers) {
        m_measuring = new MeasuringCard(model, m_column);
        m_measuring->setObjectName(u"measuring"_s);
        m_measuring->setVisible(model.scanningSpace());
        m_stack->addWidget(m_measuring);
        // The card is made once and then shown or hidden with the scan, so it keeps its place
        // between header and content.
        connect(&model, &Model::scanningSpaceChanged, this,
                [this] { m_measuring->setVisible(m_model.scanningSpace()); });
    }
    if (id == Pane::duplicates) {
        m_measuring = new MeasuringCard(model, MeasuringCard::Feed::duplicates, m_column);
        m_measuring->setObjectName(u"measuring"_s);
        m_measuring->setVisible(model.searchingDuplicates());
        m_stack->addWidget(m_measuring);
        connect(&model, &Model::searchingDuplicatesChanged, this,
                [this] { m_measuring->setVisible(m_model.searchingDuplicates()); });
        // This page has its own content widget and leaves m_content unset. That is the reason
        // chooseLayout(), which uses m_content, is connected on the large files page alone.
        m_duplicates = new DuplicatesContent(model, m_column);
        m_stack->addWidget(m_duplicates);
    } else {
        m_content = new CategoryContent(model, id, m_column);
        m_content->setGrid(id == Pane::large && storedGrid());
        m_stack->addWidget(m_content);
    }
    m_stack->addStretch(1);
    setSeeThroughContent(this, m_column);

    m_chipMotion = new Spring(0.4, 0.825, this);
    connect(m_chipMotion, &Spring::valueChanged, this, &CategoryPage::unfoldChip);
    connect(&model, &Model::resultChanged, this, &CategoryPage::showResult);
    // Called once by hand, because a result set before the page was opened sends no further
    // signal. The spring must exist by now, since showResult() uses it in both branches.
    showResult();
}

// The Model's own category title is used where there is one, so page and category carry the same
// name. A page without a category falls through to "Applications"; duplicates are answered before
// the search.
QString CategoryPage::title() const
{
    if (m_id == Pane::duplicates)
        return kavo::tr(u"Duplikat"_s, u"Duplicates"_s);
    for (const Category &category : m_model.categories())
        if (category.id == m_id)
            return category.title;
    return kavo::tr(u"Aplikasi"_s, u"Applications"_s);
}

QWidget *CategoryPage::header()
{
    auto *header = new QWidget(m_column);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(titleBlock(), 1);
    if (m_id == Pane::large) {
        // Reads the same stored setting as the constructor does for the content, so the checked
        // button and the arrangement agree when the page opens.
        m_switch = new CategoryLayoutSwitch(storedGrid(), header);
        connect(m_switch, &CategoryLayoutSwitch::chosen, this, &CategoryPage::chooseLayout);
        row->addWidget(m_switch, 0, Qt::AlignTop);
    }
    return header;
}

QWidget *CategoryPage::titleBlock()
{
    auto *block = new QWidget(m_column);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    auto *heading = new PlainLabel(title(), block);
    heading->setObjectName(u"title"_s);
    heading->setFont(titleFont());
    line->addWidget(heading);
    line->addWidget(new RiskBadge(riskOf(m_id), block), 0, Qt::AlignVCenter);
    line->addStretch(1);
    stack->addLayout(line);
    auto *about = new SecondaryLabel(explanation(m_id), block);
    about->setObjectName(u"explanation"_s);
    about->setWordWrap(true);
    stack->addWidget(about);
    return block;
}

// The chip sits between the header and the content, and only while there is a result.
// It unfolds and folds away on a spring, so the content below glides rather than jumps.
void CategoryPage::showResult()
{
    const std::optional<QString> &result = m_model.result();
    // Remembered for unfoldChip(), which runs on later steps of the spring. A result that arrives
    // while the chip is folding away sets this back to true, and the chip is reused instead of
    // removed.
    m_chipWanted = result.has_value();
    if (!result) {
        m_chipMotion->setTarget(0);
        return;
    }
    if (m_chip) {
        m_chip->setText(*result);
    } else {
        m_chip = new ResultChip(m_model, *result, m_column);
        m_chip->setObjectName(u"result"_s);
        // Starting at height 0 keeps the chip from flashing at full size before the first step of
        // the spring.
        m_chip->setMaximumHeight(0);
        m_stack->insertWidget(1, m_chip);
        m_chipMotion->jumpTo(0);
    }
    m_chipMotion->setTarget(1);
}

void CategoryPage::unfoldChip(double fraction)
{
    if (!m_chip)
        return;
    // At a full height of 40, a fraction of 0.5 gives 20. A spring may swing past its target, and
    // -0.05 would give -2; qMax turns that into 0.
    m_chip->setMaximumHeight(qMax(0, qRound(fraction * m_chip->sizeHint().height())));
    // A fraction near 0 is also where unfolding begins, so the height alone cannot decide. The
    // chip goes when it is no longer wanted and is practically closed.
    if (m_chipWanted || fraction > 0.001)
        return;
    // The chip's own close button may have started this: let it finish before it goes.
    m_chip->hide();
    m_chip->setParent(nullptr);
    m_chip->deleteLater();
    // Lets the next result create a new chip, and makes further steps of the spring return at the
    // top.
    m_chip = nullptr;
}

// Stored as well as applied, so the next page that opens starts in the same arrangement.
void CategoryPage::chooseLayout(const QString &layout)
{
    Prefs::set(Prefs::downloadsLayout, layout);
    m_content->setGrid(layout == u"grid"_s);
}

void CategoryPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    centreColumn();
}

// The column stops growing at its reading width and then sits in the middle of the pane.
void CategoryPage::centreColumn()
{
    // A viewport of 1000 gives a side of 90 and margins of 118, leaving 764 for the content. At
    // 700 the difference is negative, the side is 0 and the plain margins of 28 remain.
    const int side = qMax(0, (viewport()->width() - columnWidth) / 2);
    m_stack->setContentsMargins(columnMargin + side, columnMargin, columnMargin + side, columnMargin);
}

} // namespace kavo
