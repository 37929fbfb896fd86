// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MenuBarPanel.h"

#include "care/views/RestartCard.h"
#include "core/Format.h"
#include "core/Text.h"
#include "look/KavoMark.h"
#include "look/PillButton.h"
#include "look/PrimaryButton.h"
#include "look/Ring.h"
#include "look/RollingLabel.h"
#include "look/SecondaryLabel.h"
#include "look/ShownTicker.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "model/Model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
// Builds the tray panel's widgets once, then keeps them current by re-reading the Model in small
// update functions, which the constructor runs once and the matching signals run again. Updates
// that show or hide a line finish in fitHeight(), and recolour() reapplies colours after a theme
// or disk change. Clicks act on the Model, leave as signals for the owner, or do both. The update
// functions use the widget pointers unchecked, so every row must exist before the first of them
// runs.
constexpr qreal cornerRadius = 12;
constexpr int ringSide = 44;
constexpr int cleanHeight = 40;

// The free-space figure: large, bold and rounded, the one number the panel is opened for.
QFont figureFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(23); // 20 points on macOS; Linux faces draw smaller at the same size
    font.setWeight(QFont::Bold);
    return font;
}
} // namespace

// Qt::Popup is only the starting window type: the owner may replace the flags before showing the
// panel, so changeEvent() tests the type in force.
MenuBarPanel::MenuBarPanel(Model &model, QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_model(model)
{
    // The corners outside the rounded box that paintEvent() draws stay see-through; without this
    // they would be filled in.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(panelWidth);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);

    stack->addWidget(new KavoMark(22, this), 0, Qt::AlignLeft);
    stack->addLayout(diskRow());

    m_restart = new RestartCard(model, true, this);
    stack->addWidget(m_restart);

    // The text is left empty here because updateClean() writes it, size included, before the
    // constructor ends.
    m_clean = new PrimaryButton({}, u"sparkles"_s, this);
    m_clean->setMinimumHeight(cleanHeight);
    m_clean->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_clean, &QAbstractButton::clicked, this, [this] { m_model.cleanQuick(); });
    stack->addWidget(m_clean);

    m_result = new SecondaryLabel({}, this);
    m_result->setFont(textStyle(TextStyle::caption));
    m_result->setWordWrap(true);
    stack->addWidget(m_result);

    auto *scan = new QPushButton(kavo::tr(u"Scan lengkap di Kavo"_s, u"Full scan in Kavo"_s), this);
    scan->setFlat(true);
    scan->setCursor(Qt::PointingHandCursor);
    scan->setFont(textStyle(TextStyle::callout));
    connect(scan, &QAbstractButton::clicked, this, &MenuBarPanel::fullScan);
    m_fullScan = scan;
    stack->addWidget(scan, 0, Qt::AlignLeft);

    // This widget only reserves a row one pixel high; paintEvent() draws the line at its geometry.
    m_divider = new QWidget(this);
    m_divider->setFixedHeight(1);
    stack->addWidget(m_divider);
    stack->addLayout(footerRow());

    // The signals connected below report changes only, so the first values have to be fetched by
    // hand.
    updateDisk();
    updateClean();
    updateResult();
    updateRestart();
    recolour();
    for (auto changed : {&Model::freeChanged, &Model::totalChanged})
        connect(&m_model, changed, this, &MenuBarPanel::updateDisk);
    for (auto changed : {&Model::sizesChanged, &Model::busyChanged, &Model::scanningChanged})
        connect(&m_model, changed, this, &MenuBarPanel::updateClean);
    connect(&m_model, &Model::resultChanged, this, &MenuBarPanel::updateResult);
    connect(&m_model, &Model::swapBytesChanged, this, &MenuBarPanel::updateRestart);
    connect(&m_model, &Model::bootDateChanged, this, &MenuBarPanel::updateRestart);
    // The uptime grows without a signal; each opening and each minute open looks again.
    refreshWhileShown(this, [this] { updateRestart(); });
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &MenuBarPanel::recolour);
}

// The layout is returned without a parent and the constructor's addLayout() takes ownership of it;
// the widgets in it are children of the panel from the start.
QLayout *MenuBarPanel::diskRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    m_ring = new Ring(this);
    m_ring->setLineWidth(6);
    m_ring->setFixedSize(ringSide, ringSide);
    row->addWidget(m_ring);

    auto *figures = new QVBoxLayout;
    figures->setSpacing(0);
    m_free = new RollingLabel(this);
    m_free->setFont(figureFont());
    figures->addWidget(m_free);
    m_freeOf = new SecondaryLabel({}, this);
    m_freeOf->setFont(textStyle(TextStyle::caption));
    figures->addWidget(m_freeOf);
    row->addLayout(figures, 1);
    return row;
}

QLayout *MenuBarPanel::footerRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *open = new PillButton(kavo::tr(u"Buka Kavo"_s, u"Open Kavo"_s), this);
    connect(open, &QAbstractButton::clicked, this, &MenuBarPanel::openWindowRequested);
    m_open = open;
    row->addWidget(open);
    row->addStretch();
    m_settings = iconButton(u"gearshape"_s, kavo::tr(u"Pengaturan"_s, u"Settings"_s));
    connect(m_settings, &QAbstractButton::clicked, this, &MenuBarPanel::openSettings);
    row->addWidget(m_settings);
    m_quit = iconButton(u"power"_s, kavo::tr(u"Keluar"_s, u"Quit"_s));
    connect(m_quit, &QAbstractButton::clicked, this, &MenuBarPanel::quitRequested);
    row->addWidget(m_quit);
    return row;
}

// The button has no icon until recolour() runs: the symbol's name is kept as a property so that
// the icon can be drawn again in each new theme colour. The tip is also the accessible name, as
// the button shows no text.
QAbstractButton *MenuBarPanel::iconButton(const QString &symbol, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIconSize(QSize(18, 18));
    button->setProperty("symbol", symbol);
    return button;
}

QString MenuBarPanel::freeText() const
{
    return m_free->text();
}

QString MenuBarPanel::resultText() const
{
    return m_model.result() ? m_result->text() : QString();
}

// The pane is chosen before the window is asked for. A directly connected slot runs inside the
// emit, so the window is already open when the scan starts.
void MenuBarPanel::fullScan()
{
    m_model.setPane(Pane::home);
    emit openWindowRequested();
    m_model.startScan();
}

void MenuBarPanel::openSettings()
{
    m_model.setPane(Pane::settings);
    emit openWindowRequested();
}

void MenuBarPanel::updateDisk()
{
    m_ring->setFraction(m_model.usedFraction());
    m_ring->setLow(m_model.isLow());
    m_free->setText(fmt(m_model.free()));
    m_freeOf->setText(kavo::tr(u"kosong dari {total}"_s, u"free of {total}"_s).replace(u"{total}"_s, fmt(m_model.total())));
    // The figure's colour depends on the low-space state, which may have flipped with the new
    // numbers.
    recolour();
}

void MenuBarPanel::updateClean()
{
    const bool busy = m_model.busy();
    m_clean->setBusy(busy);
    m_clean->setText(busy ? kavo::tr(u"Membersihkan"_s, u"Cleaning"_s)
                          : kavo::tr(u"Bersihkan {size}"_s, u"Clean {size}"_s).replace(u"{size}"_s, fmt(m_model.quickTotal())));
    // A clean needs something to remove and no clean or scan under way. During a scan the button
    // still shows its size but cannot be pressed.
    m_clean->setEnabled(!busy && !m_model.scanning() && m_model.quickTotal() != 0);
}

void MenuBarPanel::updateResult()
{
    const std::optional<QString> &result = m_model.result();
    m_result->setText(result.value_or(QString()));
    // Visibility follows whether a result exists, not whether its text is empty.
    m_result->setVisible(result.has_value());
    fitHeight();
}

void MenuBarPanel::updateRestart()
{
    m_restart->setVisible(m_model.suggestRestart());
    fitHeight();
}

void MenuBarPanel::fitHeight()
{
    // A popup keeps the size it was given; let it grow and shrink with the lines it shows,
    // wrapped ones included (their height depends on the panel's fixed width).
    if (QLayout *stack = layout())
        stack->activate();
    adjustSize();
    // Wrapped text can need more height than adjustSize() gave, so the larger value wins: at 300
    // given and 318 needed, the panel becomes 320 by 318.
    if (hasHeightForWidth())
        resize(panelWidth, std::max(height(), heightForWidth(panelWidth)));
}

// Each palette is copied, changed in one role and set back, which keeps its other colours. Icons
// are drawn in a fixed colour, so they must be made again rather than tinted.
void MenuBarPanel::recolour()
{
    QPalette figure = m_free->palette();
    figure.setColor(QPalette::WindowText, m_model.isLow() ? systemRed() : primaryText());
    m_free->setPalette(figure);

    QPalette link = m_fullScan->palette();
    link.setColor(QPalette::ButtonText, accent());
    m_fullScan->setPalette(link);
    m_fullScan->setIcon(symbolIcon(u"magnifyingglass"_s, accent(), 16));
    for (QAbstractButton *button : {m_settings, m_quit})
        button->setIcon(symbolIcon(button->property("symbol").toString(), secondaryText(), 18));
    // The border and divider take their colours at paint time, so a repaint is enough for them.
    update();
}

void MenuBarPanel::keyPressEvent(QKeyEvent *event)
{
    // QWidget closes itself on this key only when it is a popup; a panel shown as an ordinary
    // window needs it done here.
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void MenuBarPanel::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Activation changes arrive on gaining focus as well as on losing it, so only a visible panel
    // that is no longer active closes. Popups are left out because Qt dismisses them itself on a
    // click outside.
    if (event->type() == QEvent::ActivationChange && windowType() != Qt::Popup && isVisible() && !isActiveWindow())
        close();
}

void MenuBarPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide straddles its path, so the box is inset by half a pixel. At 320 wide
    // the sides run at 0.5 and 319.5, and the stroke fills whole pixels inside the panel instead
    // of being cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(primaryText(), 0.12), 1));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawRoundedRect(box, cornerRadius, cornerRadius);
    // The divider is a direct child, so its geometry is already in the panel's coordinates.
    const QRect line = m_divider->geometry();
    painter.fillRect(line, withOpacity(primaryText(), 0.1));
}

} // namespace kavo
