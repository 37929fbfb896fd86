// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CategoryRow.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/IconTile.h"
#include "look/PlainLabel.h"
#include "look/RiskBadge.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/TickBox.h"
#include "model/Model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// App data is tidied in the apps themselves, and Large files only once something is
// chosen on its page: neither gets a tick box here.
bool hasTickBox(const Category &category)
{
    // This test comes first, so App data goes without a tick box whatever its checkable says.
    if (category.id == Pane::appdata)
        return false;
    // For ids other than large the left side is already true and checkable is not looked at. Large
    // files get a box only while checkable is set.
    return category.id != Pane::large || category.checkable;
}

// Builds the end of the row's object name, so the words stay untranslated while the visible title
// may change with the language. A pane without a case of its own gets its enum number as text.
QString paneKey(Pane pane)
{
    switch (pane) {
    case Pane::cache: return u"Cache"_s;
    case Pane::leftovers: return u"Leftovers"_s;
    case Pane::large: return u"Large"_s;
    case Pane::trash: return u"Trash"_s;
    case Pane::appdata: return u"AppData"_s;
    default: return QString::number(static_cast<int>(pane));
    }
}

} // namespace

// The child widgets are made first and mostly empty; display() then fills them. It uses m_icon,
// m_title, m_risk, m_detail, m_size and m_tick without null checks, so it must not run before all
// of them exist.
CategoryRow::CategoryRow(Model &model, const Category &category, QWidget *parent)
    : QWidget(parent), m_model(model), m_category(category)
{
    setObjectName(u"categoryRow"_s + paneKey(category.id));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 11, 16, 11);
    row->setSpacing(12);
    row->addWidget(makeLeading());
    m_icon = new IconTile(category.symbol, {}, this);
    row->addWidget(m_icon);
    row->addWidget(makeTexts(), 1);

    m_size = new SecondaryLabel({}, this);
    m_size->setObjectName(u"categorySize"_s);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_size->setFont(textStyle(TextStyle::headline, QFont::Normal));
    row->addWidget(m_size);
    row->addWidget(makeChevron());

    display(category);
    // Each signal leads to the same full reread(), so none has to say which category changed. The
    // braced list needs one common pointer type: a signal with another signature has to be
    // connected separately.
    for (auto changed : {&Model::sizesChanged, &Model::statusesChanged, &Model::advChanged, &Model::trashBytesChanged,
                         &Model::leftoversChanged,
                         &Model::leftoverSkipChanged, &Model::downloadsChanged, &Model::largeChosenChanged,
                         &Model::checkedChanged})
        connect(&m_model, changed, this, &CategoryRow::reread);
}

QWidget *CategoryRow::makeLeading()
{
    // Without a tick box the empty column keeps the icons of all rows in one line.
    auto *leading = new QWidget(this);
    auto *stack = new QHBoxLayout(leading);
    stack->setContentsMargins(0, 0, 0, 0);
    m_tick = new TickBox(leading);
    // A hidden widget takes no room in a layout, so the width is fixed here from the tick box's
    // size hint instead of being left to the layout.
    leading->setFixedWidth(m_tick->sizeHint().width());
    m_tick->setObjectName(u"categoryTick"_s);
    m_tick->setAccessibleName(m_category.title);
    // toggled is emitted for a click, for the toggle() in mouseReleaseEvent() and for
    // setChecked(). The first two have to reach the Model; display() blocks the third.
    connect(m_tick, &QAbstractButton::toggled, this,
            [this](bool on) { m_model.setCategoryChecked(m_category.id, on); });
    stack->addWidget(m_tick);
    return leading;
}

QWidget *CategoryRow::makeTexts()
{
    auto *texts = new QWidget(this);
    auto *stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = new PlainLabel(texts);
    m_title->setFont(textStyle(TextStyle::headline, QFont::Medium));
    titleRow->addWidget(m_title);
    m_risk = new RiskBadge(m_category.risk, texts);
    titleRow->addWidget(m_risk);
    titleRow->addStretch();
    stack->addLayout(titleRow);

    m_detail = new SecondaryLabel({}, texts);
    m_detail->setFont(textStyle(TextStyle::callout));
    stack->addWidget(m_detail);
    return texts;
}

QToolButton *CategoryRow::makeChevron()
{
    auto *chevron = new QToolButton(this);
    chevron->setObjectName(u"categoryOpen"_s);
    chevron->setAutoRaise(true);
    chevron->setCursor(Qt::PointingHandCursor);
    chevron->setToolTip(kavo::tr(u"Lihat rinciannya"_s, u"See the details"_s));
    chevron->setAccessibleName(chevron->toolTip());
    // The icon is made with the text colour of the moment, so a theme change has to make it again.
    // The chevron is also the connection's context, which ends the connection when the button it
    // captures is destroyed.
    const auto paintIcon = [chevron] { chevron->setIcon(symbolIcon(u"chevron.right"_s, secondaryText(), 16)); };
    paintIcon();
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, chevron, paintIcon);
    connect(chevron, &QToolButton::clicked, this, [this] { m_model.setPane(m_category.id); });
    return chevron;
}

// Looks the category up by id, as the list's order or contents may differ from last time. If the
// id is not found, the row keeps showing its last values.
void CategoryRow::reread()
{
    for (const Category &category : m_model.categories()) {
        if (category.id == m_category.id) {
            display(category);
            return;
        }
    }
}

void CategoryRow::display(const Category &category)
{
    m_category = category;
    m_icon->setSymbol(category.symbol);
    m_title->setText(category.title);
    m_risk->setRisk(category.risk);
    m_detail->setText(category.detail);
    m_size->setText(fmt(category.size));
    m_tick->setVisible(hasTickBox(category));
    // The tick shows what the Model holds even when it cannot be changed, so an empty
    // category that was ticked before still reads as ticked.
    const QSignalBlocker quiet(m_tick);
    // With the signals blocked, showing the Model's state does not call setCategoryChecked() and
    // write that state back to the Model.
    m_tick->setChecked(m_model.checked().contains(category.id));
    // A category of size 0 cannot be toggled by clicking the row either, because
    // mouseReleaseEvent() asks for an enabled box.
    m_tick->setEnabled(category.size > 0);
}

void CategoryRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The position test lets the user cancel by dragging off the row before letting go.
    // isVisibleTo(this) leaves out rows whose box display() has hidden.
    if (event->button() == Qt::LeftButton && m_tick->isVisibleTo(this) && m_tick->isEnabled() && rect().contains(event->position().toPoint()))
        m_tick->toggle();
    QWidget::mouseReleaseEvent(event);
}

} // namespace kavo
