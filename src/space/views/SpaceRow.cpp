// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/SpaceRow.h"

#include "core/SystemWords.h"
#include "core/Format.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Shows one entry as a row and turns mouse and keyboard input into two signals, activated and
// actionsRequested, whose effect is up to the listener; only reveal goes straight to the Platform.
// RowLook decides which parts are created, whether the row opens and which icon it has. The parts
// are child widgets in a horizontal layout, but the icon and the highlight are painted by the row
// itself. Hover and focus both lead to updateButtons and a repaint, a theme change leads to
// recolour. Parts that were not asked for stay null, so code that runs for every row tests them
// first.
constexpr int sizeColumnWidth = 70;
constexpr int shareColumnWidth = 40;

QIcon themeIcon(const QString &path, const RowLook &look)
{
    // Names given by the caller win; without them the Platform supplies some from the path. The
    // first one the icon theme knows is used. If it knows none, the null icon makes paintEvent
    // draw the symbol instead.
    const QStringList names = look.iconNames.isEmpty() ? Platform::current().iconNames(path) : look.iconNames;
    for (const QString &name : names) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}

// The name over the size bar over the place, painted in one go so the name can be
// shortened in the middle: the start and the end of a folder name tell it apart best.
class RowText : public QWidget {
public:
    RowText(const SpaceItem &item, qint64 maxSize, QWidget *parent)
        : QWidget(parent)
        , m_item(item)
        , m_maxSize(maxSize)
    {
        // Fixed in height, so sizeHint alone decides how tall the text is, while its width is
        // whatever the row has left.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return QSize(120, int(nameHeight() + bar() + placeHeight())); }
    // The small minimum lets a narrow page shorten the names instead of forcing the row wider.
    QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = this->width();
        painter.setFont(font());
        painter.setPen(primaryText());
        const QString name = fontMetrics().elidedText(m_item.name, Qt::ElideMiddle, int(width));
        painter.drawText(QRectF(0, 0, width, nameHeight()), Qt::AlignLeft | Qt::AlignVCenter, name);
        qreal y = nameHeight();
        // Without a largest size there is nothing to compare with: the bar is left out, and a
        // single gap separates name and place.
        if (m_maxSize >= 1) {
            y += spacing;
            const qreal filled = SpaceRow::barWidth(m_item.size, m_maxSize, width);
            const qreal radius = SpaceRow::barHeight / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(accent(), 0.8));
            painter.drawRoundedRect(QRectF(0, y, filled, SpaceRow::barHeight), radius, radius);
            y += SpaceRow::barHeight;
        }
        y += spacing;
        const QFont caption = textStyle(TextStyle::caption);
        painter.setFont(caption);
        painter.setPen(secondaryText());
        const QString place = QFontMetrics(caption).elidedText(m_item.place, Qt::ElideRight, int(width));
        painter.drawText(QRectF(0, y, width, placeHeight()), Qt::AlignLeft | Qt::AlignVCenter, place);
    }

private:
    static constexpr qreal spacing = 3;
    qreal nameHeight() const { return fontMetrics().height(); }
    qreal placeHeight() const { return QFontMetrics(textStyle(TextStyle::caption)).height(); }
    // Everything between name and place: a gap of 3 on either side of the bar, or one gap alone
    // when there is no bar. It must match the steps y takes in paintEvent, or the place is cut off
    // or leaves a hole.
    qreal bar() const { return m_maxSize >= 1 ? 2 * spacing + SpaceRow::barHeight : spacing; }

    SpaceItem m_item;
    qint64 m_maxSize;
};

} // namespace

SpaceRow::SpaceRow(const SpaceItem &item, qint64 maxSize, QWidget *parent)
    : SpaceRow(item, maxSize, RowLook{}, parent)
{
}

SpaceRow::SpaceRow(const SpaceItem &item, qint64 maxSize, const RowLook &look, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_maxSize(maxSize)
    , m_look(look)
    , m_icon(themeIcon(item.url, look))
{
    if (look.opens)
        setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);

    // An empty widget that only keeps the place free in the layout; paintEvent draws the icon
    // within its rectangle.
    m_iconSlot = new QWidget(this);
    m_iconSlot->setFixedSize(int(iconSide), int(iconSide));
    row->addWidget(m_iconSlot);
    row->addWidget(new RowText(item, maxSize, this), 1);

    m_reveal = new QToolButton(this);
    m_reveal->setAutoRaise(true);
    m_reveal->setCursor(Qt::PointingHandCursor);
    m_reveal->setToolTip(systemWord(SystemWord::showInFileManager));
    m_reveal->setAccessibleName(m_reveal->toolTip());
    // A hidden widget takes no room in the layout, so the text gives up some width when the button
    // appears.
    m_reveal->setVisible(false);
    connect(m_reveal, &QToolButton::clicked, this, &SpaceRow::reveal);
    row->addWidget(m_reveal);

    if (look.acts) {
        m_actions = new QToolButton(this);
        m_actions->setAutoRaise(true);
        m_actions->setCursor(Qt::PointingHandCursor);
        m_actions->setFocusPolicy(Qt::NoFocus); // the row has the keyboard: Menu or Shift+F10
        m_actions->setToolTip(kavo::tr(u"Tindakan (Shift+F10)"_s, u"Actions (Shift+F10)"_s));
        m_actions->setAccessibleName(kavo::tr(u"Tindakan"_s, u"Actions"_s));
        m_actions->setVisible(false);
        // The position handed on is the lower left corner of the button, in screen coordinates, so
        // a menu opens right beneath it.
        connect(m_actions, &QToolButton::clicked, this,
                [this] { emit actionsRequested(m_actions->mapToGlobal(QPoint(0, m_actions->height()))); });
        row->addWidget(m_actions);
    }
    // A negative share means that none is known, and the column is left out. That differs from a
    // share of 0, which is shown.
    if (look.share >= 0) {
        m_share = new SecondaryLabel(shareOf(look.share), this);
        m_share->setFont(textStyle(TextStyle::caption));
        m_share->setMinimumWidth(shareColumnWidth);
        m_share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_share);
    }

    m_size = new PlainLabel(fmt(item.size), this);
    m_size->setMinimumWidth(sizeColumnWidth);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_size);
    if (look.opens) {
        // A quiet chevron says the row leads further, as in a file manager's sidebar.
        m_chevron = new QLabel(this);
        m_chevron->setFixedSize(14, 14);
        row->addWidget(m_chevron);
    }

    setAccessibleName(item.name);
    setAccessibleDescription(item.place.isEmpty() ? fmt(item.size) : fmt(item.size) + u", "_s + item.place);
    // This has to come after the parts are made: recolour uses m_reveal and m_size without a check
    // and gives the optional buttons and the chevron their icons.
    recolour();
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &SpaceRow::recolour);
}

QString SpaceRow::sizeText() const
{
    return m_size->text();
}

QString SpaceRow::shareText() const
{
    return m_share ? m_share->text() : QString();
}

QString SpaceRow::shareOf(double share)
{
    // A share of 0.003 gives "<1 %", so a small entry does not look like nothing, while 0.005
    // already rounds up to "1 %". Exactly 0 gives "0 %", and anything above 1 is cut to "100 %".
    if (share > 0 && share < 0.005)
        return u"<1 %"_s;
    return u"%1 %"_s.arg(qRound(qBound(0.0, share, 1.0) * 100));
}

qreal SpaceRow::barWidth(qint64 size, qint64 maxSize, qreal available)
{
    if (maxSize < 1)
        return 0;
    // A size of 50 against a largest of 200 is a share of 0.25, or 75 of 300 available pixels. The
    // bounds keep the bar inside the row even if the size exceeds maxSize.
    const qreal share = qBound(0.0, double(size) / double(maxSize), 1.0);
    // At least as wide as it is high, so the rounded ends keep their shape and even a size of 0
    // leaves a dot.
    return std::max(barHeight, share * available);
}

void SpaceRow::mouseReleaseEvent(QMouseEvent *event)
{
    // It counts as a click only if the left button is let go over the row, so dragging off cancels
    // it. Other releases go to QWidget, which ignores them, and so they rise to the page, where
    // the back button is handled.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Focus comes before opening, so the list has made this row current by the time activated is
    // sent. Rows without a focus policy, such as the leftovers, are not given any.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (m_look.opens)
        emit activated();
}

void SpaceRow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return on a row that does not open, like the menu key on a row without actions, falls
    // through to QWidget and from there to the parent.
    if (enter && m_look.opens) {
        emit activated();
        return;
    }
    // The modifiers must be exactly Shift: F10 alone, or with Ctrl held as well, is passed on.
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && m_look.acts) {
        // A key has no pointer position to go by, so the menu is placed under the row, at the
        // right edge of the icon.
        emit actionsRequested(mapToGlobal(QPoint(int(iconRect().right()), height())));
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpaceRow::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu keys are answered in keyPressEvent. Answering the context menu event they can also
    // raise would ask for the same menu twice.
    if (!m_look.acts || event->reason() == QContextMenuEvent::Keyboard)
        return QWidget::contextMenuEvent(event);
    emit actionsRequested(event->globalPos());
}

void SpaceRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The actions button and the outline both depend on the focus, so each change of it needs this
    // call and a repaint.
    updateButtons();
    update();
}

void SpaceRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    updateButtons();
    update();
}

void SpaceRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void SpaceRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void SpaceRow::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    updateButtons();
    update();
}

// Quiet until wanted: shown on the row under the pointer, and the actions on the current row.
void SpaceRow::updateButtons()
{
    m_reveal->setVisible(m_hovered);
    if (m_actions)
        m_actions->setVisible(m_hovered || hasFocus());
}

void SpaceRow::reveal()
{
    Platform::current().reveal({m_item.url});
}

void SpaceRow::recolour()
{
    // These icons are made for one given colour, so they have to be made anew whenever the theme
    // changes.
    m_reveal->setIcon(symbolIcon(u"magnifyingglass"_s, secondaryText(), 16));
    if (m_actions)
        m_actions->setIcon(symbolIcon(u"ellipsis"_s, secondaryText(), 16));
    if (m_chevron)
        m_chevron->setPixmap(symbolIcon(u"chevron.right"_s, secondaryText(), 14).pixmap(14, 14));
    // Changes one role in a copy of the label's palette, so its other colours stay as they were.
    QPalette colours = m_size->palette();
    colours.setColor(QPalette::WindowText, secondaryText());
    m_size->setPalette(colours);
}

QRectF SpaceRow::iconRect() const
{
    // The slot is a direct child, so its geometry is already in the row's coordinates; it is right
    // only once the layout has placed it.
    return QRectF(m_iconSlot->geometry());
}

void SpaceRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset and rounded, so the highlights stay clear of the list's rounded border.
    const QRectF highlight = QRectF(rect()).adjusted(4, 3, -4, -3);
    // Focus wins over hover: a row with both gets the accent outline and a fill of 0.10, one that
    // is merely hovered a fill of 0.05 in the text colour and no outline.
    if (m_hovered || hasFocus()) {
        painter.setPen(hasFocus() ? QPen(withOpacity(accent(), 0.9), 1.5) : Qt::NoPen);
        painter.setBrush(withOpacity(hasFocus() ? accent() : primaryText(), hasFocus() ? 0.10 : 0.05));
        painter.drawRoundedRect(highlight, 9, 9);
    }
    const QRectF icon = iconRect();
    if (!m_icon.isNull()) {
        m_icon.paint(&painter, icon.toRect());
        return;
    }
    // Without an icon theme the folder gets the accent's folder glyph, like the tiles elsewhere.
    paintSymbol(painter, icon, m_look.symbol, accent());
}

} // namespace kavo
