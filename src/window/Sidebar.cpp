// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Sidebar.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/KavoMark.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "space/views/SpacePane.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Builds the navigation list from plain items whose data roles say what kind of row they are, and
// paints them through a delegate that reads those roles. A selection goes through choose to
// Model::setPane; Model::paneChanged comes back through showPane, which moves the selection only
// when it differs, so the two do not chase each other. The model's size signals rerun
// refreshBadges, which rewrites the badge text of the cleaning rows. The rows must exist before
// badges are filled in.
constexpr int paneRole = Qt::UserRole;
constexpr int symbolRole = Qt::UserRole + 1;
constexpr int badgeRole = Qt::UserRole + 2;
// A pane row carries paneRole, a header carries this one, and the brand row carries neither; the
// delegate and choose tell the rows apart by that alone.
constexpr int headerRole = Qt::UserRole + 3;

// Draws a row as icon, title and, right-aligned, a badge in digits of equal width.
class SidebarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Headers are exactly 30 high, other rows at least that. The brand row keeps its own 38,
    // because the base class returns the item's size hint where one is set.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(headerRole).toBool())
            return {option.rect.width(), 30};
        return QStyledItemDelegate::sizeHint(option, index).expandedTo({0, 30});
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.data(paneRole).isValid() && !index.data(headerRole).toBool())
            return; // the brand mark draws itself
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(8, 1, -8, -1);
        if (index.data(headerRole).toBool()) {
            painter->setPen(secondaryText());
            painter->setFont(textStyle(TextStyle::caption, QFont::DemiBold));
            // Taking 8 off the top moves the centred text down by 4, nearer the rows it heads than
            // the section above.
            painter->drawText(row.adjusted(8, 8, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
            // This path leaves early, so it needs its own restore to balance the save above.
            painter->restore();
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(accent(), 0.16));
            painter->drawRoundedRect(row, 7, 7);
        }
        if (option.state & QStyle::State_HasFocus) { // the list has the keyboard: show where
            painter->setPen(QPen(focusRing(), 1.5));
            // The selection branch may have left its tint as the brush, which would fill the row a
            // second time.
            painter->setBrush(Qt::NoBrush);
            // The inset is half the pen's 1.5, so the stroke stays inside the row's box.
            painter->drawRoundedRect(row.adjusted(0.75, 0.75, -0.75, -0.75), 7, 7);
        }
        const QColor ink = selected ? accent() : primaryText();
        paintSymbol(*painter, QRectF(row.left() + 8, row.center().y() - 9, 18, 18), index.data(symbolRole).toString(), ink);
        // The badge keeps its room; a title too long for what is left gives way in its middle.
        const QString badge = index.data(badgeRole).toString();
        QFont digits = textStyle(TextStyle::caption);
        digits.setStyleHint(QFont::TypeWriter); // equal-width digits: the badge never jitters
        // With a badge 40 wide this is 48: the title ends 58 before the row's right edge, the
        // badge starts at 50, and 8 stay free between them. Without a badge the title runs up to
        // the 10 margin.
        const qreal badgeRoom = badge.isEmpty() ? 0 : QFontMetricsF(digits).horizontalAdvance(badge) + 8;
        const QFont titleFont = textStyle(TextStyle::callout, selected ? QFont::DemiBold : QFont::Normal);
        const QRectF titleRect = row.adjusted(34, 0, -10 - badgeRoom, 0);
        painter->setPen(primaryText());
        painter->setFont(titleFont);
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(titleFont).elidedText(index.data().toString(), Qt::ElideMiddle, titleRect.width()));
        if (!badge.isEmpty()) {
            painter->setFont(digits);
            painter->setPen(secondaryText());
            painter->drawText(row.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, badge);
        }
        painter->restore();
    }
};

} // namespace

Sidebar::Sidebar(Model &model, QWidget *parent) : QListWidget(parent), m_model(model)
{
    // The view does not take ownership of a delegate, so the list is made its parent.
    setItemDelegate(new SidebarDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setMinimumWidth(180);
    setMaximumWidth(260);
    setSelectionMode(QAbstractItemView::SingleSelection);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);

    addBrand();
    addPane(Pane::home, kavo::tr(u"Beranda"_s, u"Home"_s), u"house"_s);
    addHeader(kavo::tr(u"Bersihkan"_s, u"Clean"_s));
    addPane(Pane::cache, u"Cache"_s, u"sparkles"_s);
    addPane(Pane::leftovers, kavo::tr(u"Sisa aplikasi"_s, u"App leftovers"_s), u"shippingbox"_s);
    addPane(Pane::trash, u"Trash"_s, u"trash"_s);
    addHeader(kavo::tr(u"Rapikan"_s, u"Tidy up"_s));
    addPane(Pane::large, kavo::tr(u"File besar"_s, u"Large files"_s), u"doc.on.doc"_s);
    addPane(Pane::apps, kavo::tr(u"Aplikasi"_s, u"Applications"_s), u"square.grid.3x3"_s);
    addPane(Pane::appdata, kavo::tr(u"Data aplikasi"_s, u"App data"_s), u"externaldrive"_s);
    addPane(Pane::duplicates, kavo::tr(u"Duplikat"_s, u"Duplicates"_s), u"square.on.square"_s);
    addHeader(kavo::tr(u"Pahami"_s, u"Understand"_s));
    addPane(Pane::map, SpacePane::title(), u"chart.bar.xaxis"_s);
    addPane(Pane::history, kavo::tr(u"Riwayat"_s, u"History"_s), u"clock"_s);
    // An empty header draws no text and serves as a gap above the settings row.
    addHeader(QString());
    addPane(Pane::settings, kavo::tr(u"Pengaturan"_s, u"Settings"_s), u"gearshape"_s);

    // Has to follow the addPane calls, since refreshBadges uses the rows it looks up without a
    // null check.
    refreshBadges();
    // Runs before choose is connected, so the first selection is not written back to the model.
    showPane();
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { choose(item); });
    connect(&m_model, &Model::paneChanged, this, &Sidebar::showPane);
    // The braced list compiles only while these signals share one signature.
    for (auto signal : {&Model::sizesChanged, &Model::leftoversChanged, &Model::advChanged, &Model::trashBytesChanged})
        connect(&m_model, signal, this, &Sidebar::refreshBadges);
}

void Sidebar::addBrand()
{
    auto *item = new QListWidgetItem(this);
    item->setFlags(Qt::NoItemFlags);
    // The mark's 26 plus the layout's margins of 6 above and below.
    item->setSizeHint({0, 26 + 12});
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(16, 6, 0, 6);
    layout->addWidget(new KavoMark(26));
    layout->addStretch();
    // Hands the holder to the list, which owns it from here on.
    setItemWidget(item, holder);
}

void Sidebar::addHeader(const QString &text)
{
    auto *item = new QListWidgetItem(text, this);
    item->setFlags(Qt::NoItemFlags);
    item->setData(headerRole, true);
}

void Sidebar::addPane(Pane pane, const QString &title, const QString &symbol)
{
    auto *item = new QListWidgetItem(title, this);
    item->setData(paneRole, static_cast<int>(pane));
    item->setData(symbolRole, symbol);
}

QListWidgetItem *Sidebar::itemFor(Pane pane) const
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *candidate = item(row);
        // The validity test matters: a missing role converts to 0 and would match a pane whose
        // value is 0.
        if (candidate->data(paneRole).isValid() && candidate->data(paneRole).toInt() == static_cast<int>(pane))
            return candidate;
    }
    return nullptr;
}

std::optional<qint64> Sidebar::badge(Pane pane) const
{
    // Panes without a branch below stay at 0 and so get no badge.
    qint64 bytes = 0;
    if (pane == Pane::cache)
        bytes = m_model.quickTotal();
    else if (pane == Pane::leftovers)
        bytes = m_model.leftoverTotal();
    else if (pane == Pane::trash)
        bytes = m_model.trashSize();
    if (bytes < 1)
        return std::nullopt;
    return bytes;
}

void Sidebar::refreshBadges()
{
    for (const Pane pane : {Pane::cache, Pane::leftovers, Pane::trash}) {
        const auto bytes = badge(pane);
        // An empty string wipes an earlier badge, and paint then gives the room back to the title.
        itemFor(pane)->setData(badgeRole, bytes ? fmt(*bytes) : QString());
    }
}

void Sidebar::showPane()
{
    QListWidgetItem *item = itemFor(m_model.pane());
    // A pane without a row leaves the selection as it is.
    if (item && currentItem() != item)
        setCurrentItem(item);
}

void Sidebar::choose(QListWidgetItem *item)
{
    // Only pane rows select; anything else puts the selection back on the current pane.
    if (!item || !item->data(paneRole).isValid()) {
        // Moving the selection back can emit currentItemChanged again; choose then runs with a
        // pane row and sets the pane the model already has.
        showPane();
        return;
    }
    m_model.setPane(static_cast<Pane>(item->data(paneRole).toInt()));
}

} // namespace kavo
