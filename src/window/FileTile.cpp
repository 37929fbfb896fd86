// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileTile.h"

#include "core/SystemWords.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "window/FileGlyphButton.h"
#include "window/FileIcon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QFileInfo>
#include <QTextDocument>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Draws one file as a card and runs its two actions, reveal and moveToTrash, from buttons, keys or
// a context menu. Pointer, focus and enabled-state events meet in setHovered, which shows or hides
// the buttons and runs m_hover between 0 and 1. Its value gives lift(), from which cardRect() is
// worked out; painting and placeButtons() both start from that rectangle, so the buttons travel
// with the card. The tile is disabled while the Model is busy, which also ends the hover state.
constexpr qreal maxLift = 2;
constexpr qreal margin = 16;
constexpr qreal iconSide = 36;
constexpr qreal plateSide = iconSide + 2 * 8;
constexpr int buttonSide = 24;

QString revealText()
{
    return systemWord(SystemWord::showInFileManager);
}

QString moveText()
{
    return kavo::tr(u"Pindahkan ke Trash"_s, u"Move to Trash"_s);
}

QFont nameFont()
{
    return textStyle(TextStyle::callout, QFont::Medium);
}

} // namespace

FileTile::FileTile(Model &model, const FileItem &item, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_item(item)
    , m_icon(fileIcon(item.url))
{
    // A tooltip guesses markup: a name that could pass for it is handed over escaped.
    setToolTip(Qt::mightBeRichText(name()) ? Qt::convertFromPlainText(name(), Qt::WhiteSpaceNoWrap) : name());
    setAccessibleName(name());
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_reveal = new FileGlyphButton(u"magnifyingglass"_s, revealText(), this);
    m_move = new FileGlyphButton(u"trash"_s, moveText(), this);
    for (QAbstractButton *button : {m_reveal, m_move})
        button->hide();
    connect(m_reveal, &QAbstractButton::clicked, this, &FileTile::reveal);
    connect(m_move, &QAbstractButton::clicked, this, &FileTile::moveToTrash);

    m_hover.setDuration(reducedMotion() ? 0 : 150);
    m_hover.setEasingCurve(QEasingCurve::OutCubic);
    // A resting value of 0 at both ends, because lift() and setHovered() read the animation's
    // current value before the first hover has started it.
    m_hover.setStartValue(0.0);
    m_hover.setEndValue(0.0);
    // The card is painted but the buttons are child widgets, so a repaint alone would leave them
    // behind; they are moved on each step as well.
    connect(&m_hover, &QVariantAnimation::valueChanged, this, [this] {
        placeButtons();
        update();
    });

    setEnabled(!model.busy());
    connect(&model, &Model::busyChanged, this, [this] { setEnabled(!m_model.busy()); });
    // Reachable by Tab: focus shows the buttons as hovering does, Return or Space shows the
    // item in the file manager, Delete moves it, and the Menu key opens the context menu.
    setFocusPolicy(Qt::StrongFocus);
    for (QAbstractButton *button : {m_reveal, m_move})
        button->setFocusPolicy(Qt::TabFocus);
}

bool FileTile::focusWithin() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void FileTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: reveal(); return;
    case Qt::Key_Delete: moveToTrash(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void FileTile::focusInEvent(QFocusEvent *event)
{
    setHovered(isEnabled());
    QWidget::focusInEvent(event);
}

void FileTile::focusOutEvent(QFocusEvent *event)
{
    // Tabbing on to the tile's own buttons keeps them shown.
    QTimer::singleShot(0, this, [this] {
        // Checked on the next turn of the event loop, when focus has settled on its new widget.
        // With the tile as context, the call is dropped if the tile is deleted first.
        if (!focusWithin() && !underMouse())
            setHovered(false);
    });
    QWidget::focusOutEvent(event);
}

QString FileTile::name() const
{
    return displayPath(QFileInfo(m_item.url).fileName());
}

qreal FileTile::lift() const
{
    return m_hover.currentValue().toReal() * maxLift;
}

void FileTile::reveal()
{
    Platform::current().reveal({m_item.url});
}

void FileTile::moveToTrash()
{
    m_model.trash(m_item);
}

QSize FileTile::sizeHint() const
{
    // Two text lines, name and size, with 2 between them. These heights mirror paintContent: the
    // fixed parts are 2 + 32 + 52 + 10 = 96, so a line height of 16 gives 96 + 34 = 130. Change
    // both together or the size line is cut off.
    const int text = QFontMetrics(nameFont()).height() * 2 + 2;
    return {150, int(maxLift + 2 * margin + plateSide + 10 + text)};
}

QSize FileTile::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void FileTile::setHovered(bool hovered)
{
    // Enter, focus and leave events may ask for the state already held; returning here keeps them
    // from restarting the animation.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    for (QAbstractButton *button : {m_reveal, m_move})
        button->setVisible(hovered);
    m_hover.stop();
    // Starts from wherever the last run stopped, so a quick change of direction does not jump:
    // leaving at 0.4 runs from 0.4 down to 0.
    m_hover.setStartValue(m_hover.currentValue());
    m_hover.setEndValue(hovered ? 1.0 : 0.0);
    m_hover.start();
    update();
}

// The card leaves room above itself for the lift, so lifting never clips its top edge.
QRectF FileTile::cardRect() const
{
    // At rest the top is at 2, fully lifted at 0, while the height stays the same. The half-pixel
    // inset puts the 1-wide outline on pixel centres, which keeps it sharp.
    return QRectF(0, maxLift - lift(), width(), height() - maxLift).adjusted(0.5, 0.5, -0.5, -0.5);
}

void FileTile::placeButtons()
{
    const QRectF card = cardRect();
    // Works from the right edge inwards: in a tile 150 wide the card ends at 149.5, so m_move sits
    // at 149 - 6 - 24 = 119 and m_reveal at 119 - 26 = 93.
    int x = int(card.right()) - 6 - buttonSide;
    const int y = int(card.top()) + 6;
    m_move->setGeometry(x, y, buttonSide, buttonSide);
    x -= 2 + buttonSide;
    m_reveal->setGeometry(x, y, buttonSide, buttonSide);
}

void FileTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    paintCard(painter, card);
    paintContent(painter, card);
}

void FileTile::paintCard(QPainter &painter, const QRectF &card)
{
    if (m_hovered) {
        // A faint shadow under the lifted card sells the lift without a heavy drop shadow.
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, isDark() ? 0.25 : 0.06));
        // The lift cancels out of the shadow's position: its top stays near 3 while the card's
        // goes from 2 to 0, so the gap between them widens as the card rises.
        painter.drawRoundedRect(card.translated(0, lift() + 1), 14, 14);
    }
    painter.setBrush(controlBackground());
    painter.setPen(QPen(withOpacity(primaryText(), m_hovered ? 0.2 : 0.08), 1));
    painter.drawRoundedRect(card, 14, 14);
    if (hasFocus()) { // the keyboard's place, as the tick boxes show it
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent(), 2));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), 13, 13);
    }
}

void FileTile::paintContent(QPainter &painter, const QRectF &card)
{
    // Set after paintCard has run, so a disabled tile fades its plate, icon and text but keeps the
    // card at full strength.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF plate(card.center().x() - plateSide / 2, card.top() + margin, plateSide, plateSide);
    painter.setBrush(isDark() ? QColor(30, 30, 30) : QColor(Qt::white));
    painter.setPen(QPen(withOpacity(primaryText(), 0.08), 1));
    painter.drawRoundedRect(plate, 12, 12);
    const QRectF iconRect = plate.adjusted(8, 8, -8, -8);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(iconRect.topLeft(), iconPixmap(m_icon, int(iconRect.width()), devicePixelRatioF()));

    const QFontMetrics metrics(nameFont());
    const QRectF text(card.left() + margin, plate.bottom() + 10, card.width() - 2 * margin, metrics.height());
    painter.setFont(nameFont());
    painter.setPen(primaryText());
    painter.drawText(text, Qt::AlignCenter, metrics.elidedText(name(), Qt::ElideMiddle, int(text.width())));
    painter.setFont(textStyle(TextStyle::callout));
    painter.setPen(secondaryText());
    painter.drawText(text.translated(0, metrics.height() + 2), Qt::AlignCenter, fmt(m_item.size));
}

void FileTile::resizeEvent(QResizeEvent *event)
{
    placeButtons();
    QWidget::resizeEvent(event);
}

void FileTile::enterEvent(QEnterEvent *event)
{
    setHovered(isEnabled());
    QWidget::enterEvent(event);
}

void FileTile::leaveEvent(QEvent *event)
{
    // The pointer leaving does not end the hover state while the tile or one of its buttons has
    // the keyboard focus.
    setHovered(focusWithin());
    QWidget::leaveEvent(event);
}

void FileTile::changeEvent(QEvent *event)
{
    // Hides the buttons as soon as the Model becomes busy. Enabling the tile again does not bring
    // them back; the next enter or focus event does.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHovered(false);
    QWidget::changeEvent(event);
}

void FileTile::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isEnabled())
        return;
    QMenu menu(this);
    menu.addAction(revealText(), this, &FileTile::reveal);
    menu.addAction(moveText(), this, &FileTile::moveToTrash);
    menu.exec(event->globalPos());
}

} // namespace kavo
