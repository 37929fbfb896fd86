// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HomeView.h"
#include "window/StopButton.h"

#include "care/Restart.h"
#include "core/Clock.h"
#include "core/SystemWords.h"
#include "core/Format.h"
#include "core/NativePath.h"
#include "core/Prefs.h"
#include "core/RelativeTime.h"
#include "core/Text.h"
#include "look/PillButton.h"
#include "look/PlainLabel.h"
#include "look/PrimaryButton.h"
#include "look/RoundedBox.h"
#include "look/SecondaryLabel.h"
#include "look/ShownTicker.h"
#include "look/SeeThroughScroll.h"
#include "look/SkinArt.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "update/RemoteVersion.h"
#include "update/Updater.h"
#include "update/views/UpdateBanner.h"
#include "window/BouncingSymbol.h"
#include "window/CategoryRow.h"
#include "window/HomeParts.h"
#include "window/LiveRow.h"
#include "window/MiddleElidedLabel.h"
#include "window/ResultChip.h"
#include "window/SpaceDial.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kavo {

using namespace home;

namespace {

// Shows one screen for the Model's phase inside a centred, scrolling column. showPhase runs on
// each phaseChanged: it ends a fade still under way, builds the new screen, adds it to the column
// and lets crossFade replace the old one. Screens are built afresh and not kept, so what must
// outlast them lives in the Model or in Prefs. Their parts mostly stay current through follow(),
// which runs a refresh at once and again on the named Model signals, with a widget of the screen
// as context, so the connections end when the screen is deleted. Clicks go back to the Model, and
// a phase it changes comes round again through showPhase.
constexpr int columnWidth = 620;

// A stored "lastFreed" is a floating-point number; anything that is not a usable byte
// count reads as nothing freed.
qint64 wholeBytes(double stored)
{
    // The upper bound lies just under the largest qint64, about 9.22e18, since casting a double
    // beyond the range is undefined. NaN, -1 and 1e19 give 0, while 1536.7 gives 1536.
    if (!std::isfinite(stored) || stored < 0 || stored >= 9.2e18)
        return 0;
    return static_cast<qint64>(stored);
}

// A rounded box with one row per category, divided by hairlines.
template <typename MakeRow>
QWidget *categoryBox(const Model &model, const QString &name, QWidget *parent, MakeRow makeRow)
{
    auto *panel = new RoundedBox(14, parent);
    panel->setObjectName(name);
    auto *stack = column(panel, 0);
    // Dividers go before every row but the first, so three categories get two and no line touches
    // the box's edge.
    bool first = true;
    for (const Category &category : model.categories()) {
        if (!first)
            stack->addWidget(new RowDivider(panel));
        first = false;
        stack->addWidget(makeRow(category, panel));
    }
    return panel;
}

} // namespace

HomeView::HomeView(Model &model, QWidget *parent) : QScrollArea(parent), m_model(model)
{
    setObjectName(u"homeView"_s);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *content = new QWidget;
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(32, 36, 32, 36);
    auto *columnBox = new QWidget(content);
    columnBox->setMaximumWidth(columnWidth);
    m_column = column(columnBox, 24, Qt::AlignTop);
    // The column takes all the width it may; the sides share what is left, which centres it.
    centring->addStretch(1);
    // The stretch of 1000 against 1 on either side gives the column nearly all the width until its
    // maximum stops it. With 936 inside the margins it gets 620 and the sides about 158 each; with
    // 500 the sides shrink to almost nothing.
    centring->addWidget(columnBox, 1000);
    centring->addStretch(1);
    // The skin's background shows through the page.
    setSeeThroughContent(this, content);

    m_fade.setDuration(fadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    // A fade that runs to its end cleans up through the same method that cuts one short.
    connect(&m_fade, &QVariantAnimation::finished, this, &HomeView::endFade);

    // Called directly for the phase the Model is already in, as no signal will announce that one.
    // There is no previous screen yet, so it appears without a fade.
    showPhase();
    connect(&m_model, &Model::phaseChanged, this, &HomeView::showPhase);
}

void HomeView::showPhase()
{
    // Must come first: if the phase changes in mid-fade, the current screen still has its opacity
    // effect, and the picture crossFade takes of it would be half transparent. It also removes the
    // earlier leaving picture.
    endFade();
    QWidget *previous = m_screen;
    m_shownPhase = m_model.phase();
    switch (m_shownPhase) {
    case Phase::idle: m_screen = buildIdle(); break;
    case Phase::scanning: m_screen = buildScanning(); break;
    case Phase::results: m_screen = buildResults(); break;
    case Phase::done: m_screen = buildDone(); break;
    }
    // The build methods return widgets without a parent; adding one to the column gives it to the
    // column's widget, which then owns it.
    m_column->addWidget(m_screen);
    // A layout would only show it on the next pass of the event loop; Return and the
    // tests must find it on screen at once.
    m_screen->show();
    crossFade(previous);
}

// The old screen leaves as a picture of itself, so its widgets (and their shortcuts) are
// gone at once while it still fades out over the new one.
void HomeView::crossFade(QWidget *previous)
{
    // Without a previous screen on show there is nothing to fade from, and reduced motion asks for
    // a plain swap. The old screen is still removed below in either case.
    const bool animate = previous && previous->isVisible() && !reducedMotion();
    if (animate) {
        m_leaving = new PlainLabel(widget());
        // The picture and its position are taken while the old screen is still shown and laid out,
        // before it is hidden below. The position is mapped to the scrolled content, which is the
        // label's parent.
        m_leaving->setPixmap(previous->grab());
        m_leaving->setGeometry(QRect(previous->mapTo(widget(), QPoint()), previous->size()));
        // The picture lies on top of the new screen until the fade ends; without this it would
        // catch clicks meant for the buttons beneath.
        m_leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *leavingOpacity = new QGraphicsOpacityEffect(m_leaving);
        m_leaving->setGraphicsEffect(leavingOpacity);
        m_leaving->show();
        m_leaving->raise();
        auto *arriving = new QGraphicsOpacityEffect(m_screen);
        // Starts invisible, so the new screen cannot flash at full strength before the first step
        // of the animation.
        arriving->setOpacity(0);
        m_screen->setGraphicsEffect(arriving);
        // The two opacities add up to 1: at a value of 0.25 the new screen is at 0.25 and the
        // picture at 0.75. The new screen's effect is the context, so this connection goes when
        // that effect is deleted.
        connect(&m_fade, &QVariantAnimation::valueChanged, arriving, [arriving, leavingOpacity](const QVariant &value) {
            arriving->setOpacity(value.toReal());
            leavingOpacity->setOpacity(1 - value.toReal());
        });
    }
    if (previous) {
        // Hidden now so that it leaves the layout and its Return shortcut stops, but deleted
        // later: the phase may have been changed from a click on one of its own buttons, as with
        // doneButton, and that button's code is still running.
        previous->hide();
        previous->deleteLater();
    }
    if (animate)
        m_fade.start();
}

// Effects cost a paint through an off-screen buffer, so the screen drops its own once in.
void HomeView::endFade()
{
    // Stopping early does not emit finished, so this does not call itself again.
    m_fade.stop();
    // Drops the connection crossFade made for this one fade, before the effects its lambda points
    // to are deleted. The connection to finished is a different signal and stays.
    disconnect(&m_fade, &QVariantAnimation::valueChanged, nullptr, nullptr);
    // Clearing the effect also deletes it, as the widget owns it.
    if (m_screen)
        m_screen->setGraphicsEffect(nullptr);
    delete m_leaving;
}

QWidget *HomeView::buildIdle()
{
    auto *screen = new QWidget;
    screen->setObjectName(u"idleScreen"_s);
    auto *stack = column(screen, 22);
    stack->addWidget(dialOnArt(screen), 0, Qt::AlignHCenter);
    stack->addWidget(criticalWarning(screen));

    auto *scan = new PrimaryButton(systemWord(SystemWord::scanComputer), u"magnifyingglass"_s, screen);
    scan->setObjectName(u"scanButton"_s);
    connect(scan, &QPushButton::clicked, &m_model, &Model::startScan);
    makeDefaultAction(scan, screen);
    stack->addWidget(scan, 0, Qt::AlignHCenter);

    // Null when no usable date is stored. The line is worked out once, while the idle screen is
    // being built, and does not follow later changes.
    if (QLabel *lastCleaned = lastCleanedLine(screen))
        stack->addWidget(lastCleaned, 0, Qt::AlignHCenter);
    stack->addWidget(restartLine(screen));
    stack->addWidget(resultSlot(screen));

    stack->addWidget(new UpdateBanner(Updater::shared(), screen));

    stack->addWidget(versionCaption(screen), 0, Qt::AlignHCenter);
    return screen;
}

QWidget *HomeView::buildScanning()
{
    auto *screen = new QWidget;
    screen->setObjectName(u"scanningScreen"_s);
    auto *stack = column(screen, 22);
    stack->addWidget(new SpaceDial(m_model, true, screen), 0, Qt::AlignHCenter);
    stack->addWidget(scanningStatus(screen));
    stack->addWidget(liveList(screen));
    return screen;
}

QWidget *HomeView::buildResults()
{
    auto *screen = new QWidget;
    screen->setObjectName(u"resultsScreen"_s);
    auto *stack = column(screen, 20);
    stack->addWidget(resultsHeader(screen));
    stack->addWidget(resultsList(screen));
    stack->addWidget(restartLine(screen));
    stack->addWidget(resultSlot(screen));
    stack->addWidget(cleanRow(screen));
    return screen;
}

QWidget *HomeView::buildDone()
{
    auto *screen = new QWidget;
    screen->setObjectName(u"doneScreen"_s);
    auto *stack = column(screen, 18);
    stack->addWidget(new BouncingSymbol(u"checkmark.circle.fill"_s, 64, screen), 0, Qt::AlignHCenter);

    auto *total = new PlainLabel(screen);
    total->setObjectName(u"doneTitle"_s);
    total->setFont(roundedFigure(30));
    total->setAlignment(Qt::AlignCenter);
    auto *sentence = new SecondaryLabel({}, screen);
    sentence->setObjectName(u"doneSentence"_s);
    sentence->setAlignment(Qt::AlignCenter);
    sentence->setWordWrap(true);
    sentence->setFont(bodyFont());
    // Three signals feed the two labels, and each run rewrites both, so the total and the sentence
    // always come from the same reading. With 3 GB freed and 1 GB moved, the title says 4 GB and
    // the sentence names the two parts.
    follow(m_model, {&Model::lastFreedChanged, &Model::lastMovedChanged, &Model::freeChanged}, screen,
           [this, total, sentence] {
               const QString sum = fmt(m_model.lastFreed() + m_model.lastMoved());
               total->setText(kavo::tr(u"%1 dibereskan"_s.arg(sum), u"%1 cleaned up"_s.arg(sum)));
               const QString free = fmt(m_model.free()), freed = fmt(m_model.lastFreed()), moved = fmt(m_model.lastMoved());
               // With nothing moved to the Trash the split would only repeat the title, so the
               // sentence gives just the free space. In the longer form the values go into one
               // arg() call, which fills the markers in a single pass and never looks for markers
               // inside a value already put in.
               sentence->setText(m_model.lastMoved() < 1
                   ? kavo::tr(u"Sekarang %1 kosong"_s.arg(free), u"%1 free now"_s.arg(free))
                   : kavo::tr(u"%1 langsung kembali, %2 dipindah ke Trash. Sekarang %3 kosong."_s.arg(freed, moved, free),
                              u"%1 back right away, %2 moved to the Trash. %3 free now."_s.arg(freed, moved, free)));
           });
    stack->addWidget(total);
    stack->addWidget(sentence);
    stack->addWidget(failuresLine(screen));
    stack->addWidget(trashPanel(screen));
    stack->addWidget(appDataPanel(screen));

    auto *done = new PrimaryButton(kavo::tr(u"Selesai"_s, u"Done"_s), {}, screen);
    done->setObjectName(u"doneButton"_s);
    connect(done, &QPushButton::clicked, this, [this] {
        // The result goes first, so the idle screen does not flash it on its way in.
        m_model.setResult(std::nullopt);
        m_model.setPhase(Phase::idle);
    });
    stack->addWidget(done, 0, Qt::AlignHCenter);
    return screen;
}

// The dial sits on the skin's picture; without one the picture takes no room.
QWidget *HomeView::dialOnArt(QWidget *parent)
{
    auto *layers = new QWidget(parent);
    auto *grid = new QGridLayout(layers);
    grid->setContentsMargins(0, 0, 0, 0);
    // Both widgets share grid cell 0, 0 and so overlap. Siblings created later are drawn on top,
    // so the art has to be made before the dial.
    grid->addWidget(new SkinArt(layers), 0, 0, Qt::AlignCenter);
    grid->addWidget(new SpaceDial(m_model, false, layers), 0, 0, Qt::AlignCenter);
    return layers;
}

QLabel *HomeView::criticalWarning(QWidget *parent)
{
    auto *warning = new PlainLabel(kavo::tr(u"Disk hampir penuh. Scan untuk menemukan ruang."_s,
                                        u"Your disk is almost full. Scan to find space."_s), parent);
    warning->setObjectName(u"criticalWarning"_s);
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    warning->setFont(bodyFont());
    // The label is always built and then shown or hidden, so the warning can come and go while the
    // idle screen stays up. While hidden it takes no room in the column.
    follow(m_model, {&Model::freeChanged, &Model::totalChanged}, warning, [this, warning] {
        setColour(warning, systemRed());
        warning->setVisible(m_model.isCritical());
    });
    return warning;
}

QLabel *HomeView::lastCleanedLine(QWidget *parent)
{
    const std::optional<QDateTime> when = Prefs::date(Prefs::lastCleaned);
    // A missing date and one that cannot be read are treated alike: no line at all, which
    // buildIdle has to allow for.
    if (!when || !when->isValid())
        return nullptr;
    const QString relative = relativeWhen(*when, Clock::now());
    const QString freed = fmt(wholeBytes(Prefs::number(Prefs::lastFreed)));
    auto *line = new SecondaryLabel(kavo::tr(u"Terakhir dibersihkan %1 · %2"_s.arg(relative, freed),
                                             u"Last cleaned %1 · %2"_s.arg(relative, freed)), parent);
    line->setObjectName(u"lastCleaned"_s);
    line->setFont(textStyle(TextStyle::callout));
    return line;
}

QWidget *HomeView::restartLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(u"restartLine"_s);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(symbolLabel(u"arrow.clockwise.circle"_s, systemOrange, 18, line));
    auto *text = new PlainLabel(line);
    text->setObjectName(u"restartText"_s);
    text->setFont(textStyle(TextStyle::callout));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto *restart = linkButton(u"Restart"_s, u"restartButton"_s, line);
    connect(restart, &QPushButton::clicked, &m_model, &Model::restartMac);
    row->addWidget(restart);
    // Kept in a variable because it has two triggers, the Model's signals and the repeated look
    // while the screen is shown. Text and visibility are set together, so the line never appears
    // with an old uptime.
    const auto refresh = [this, line, text] {
        const QString uptime = uptimeText(m_model.uptime()), swap = fmt(m_model.swapBytes());
        text->setText(systemWord(SystemWord::computerOnForSwap).arg(uptime, swap));
        line->setVisible(m_model.suggestRestart());
    };
    follow(m_model, {&Model::swapBytesChanged, &Model::bootDateChanged}, line, refresh);
    // The uptime grows without a signal: look again while Home is on screen.
    refreshWhileShown(parent, refresh);
    return line;
}

// Holds a ResultChip while the Model has a result; the chip goes as soon as it is cleared.
QWidget *HomeView::resultSlot(QWidget *parent)
{
    auto *slot = new QWidget(parent);
    slot->setObjectName(u"resultSlot"_s);
    auto *layout = column(slot, 0);
    auto *chip = new ResultChip(m_model, {}, slot);
    layout->addWidget(chip);
    follow(m_model, {&Model::resultChanged}, slot, [this, slot, chip] {
        const std::optional<QString> &result = m_model.result();
        // A cleared result leaves the old text in the chip, but the slot around it is hidden in
        // the same run. An empty string still counts as a result and keeps the slot visible.
        if (result)
            chip->setText(*result);
        slot->setVisible(result.has_value());
    });
    return slot;
}

QWidget *HomeView::versionCaption(QWidget *parent)
{
    auto *caption = new PlainLabel(u"Kavo "_s + appVersion(), parent);
    caption->setObjectName(u"versionCaption"_s);
    caption->setFont(textStyle(TextStyle::caption));
    // The tertiary label colour: fainter than secondary text.
    const auto paint = [caption] { setColour(caption, withOpacity(primaryText(), 0.3)); };
    paint();
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, caption, paint);
    return caption;
}

QWidget *HomeView::scanningStatus(QWidget *parent)
{
    auto *status = new MiddleElidedLabel(parent);
    status->setObjectName(u"scanStatus"_s);
    status->setFont(textStyle(TextStyle::callout));
    status->setAlignment(Qt::AlignCenter);
    follow(m_model, {&Model::spaceCurrentChanged}, status, [this, status] {
        // Empty means that no single place is named at the moment; the general wording then stands
        // in for it.
        const QString &current = m_model.spaceCurrent();
        status->setFullText(current.isEmpty()
            ? kavo::tr(u"Mengukur cache dan data besar"_s, u"Measuring caches and large data"_s)
            : kavo::tr(u"Mengukur %1"_s.arg(current), u"Measuring %1"_s.arg(current)));
        // The label may draw a shortened text, so screen readers are given the full one, renewed
        // with each change.
        status->setAccessibleName(status->fullText());
    });
    return status;
}

// The scan's categories, one row each; a row shows its size once it is measured.
QWidget *HomeView::liveList(QWidget *parent)
{
    return categoryBox(m_model, u"liveList"_s, parent, [this](const Category &category, QWidget *panel) -> QWidget * {
        return new LiveRow(m_model, category.id, panel);
    });
}

QWidget *HomeView::resultsHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *stack = column(header, 4);
    auto *title = new PlainLabel(header);
    title->setObjectName(u"resultsTitle"_s);
    title->setFont(roundedFigure(28));
    auto *subtitle = new PlainLabel(header);
    subtitle->setObjectName(u"resultsSubtitle"_s);
    subtitle->setWordWrap(true);
    subtitle->setFont(bodyFont());
    stack->addWidget(title);
    stack->addWidget(subtitle);
    // Differs from categorySignals on purpose of content: free space, disk total and Trash size
    // are added, while statusesChanged and checkedChanged are absent, so neither of those alone
    // rewrites the header.
    const auto changes = {&Model::freeChanged, &Model::totalChanged, &Model::sizesChanged, &Model::advChanged,
                    &Model::trashBytesChanged, &Model::leftoversChanged, &Model::leftoverSkipChanged, &Model::downloadsChanged,
                    &Model::largeChosenChanged};
    follow(m_model, changes, header, [this, title, subtitle] {
        const QString found = fmt(m_model.foundTotal()), free = fmt(m_model.free());
        title->setText(kavo::tr(u"Kavo menemukan %1"_s.arg(found), u"Kavo found %1"_s.arg(found)));
        subtitle->setText(kavo::tr(u"%1 kosong sekarang. Centang yang ingin dibersihkan."_s.arg(free),
                                   u"%1 free now. Tick what you want to clean."_s.arg(free)));
        // Chosen again on each run, so the subtitle turns red, or back to the secondary colour, as
        // the free space changes while the results are on show.
        setColour(subtitle, m_model.isCritical() ? systemRed() : secondaryText());
    });
    return header;
}

QWidget *HomeView::resultsList(QWidget *parent)
{
    return categoryBox(m_model, u"resultsList"_s, parent, [this](const Category &category, QWidget *panel) -> QWidget * {
        return new CategoryRow(m_model, category, panel);
    });
}

QWidget *HomeView::cleanRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *clean = new PrimaryButton({}, u"sparkles"_s, row);
    clean->setObjectName(u"cleanButton"_s);
    connect(clean, &QPushButton::clicked, &m_model, &Model::cleanSelected);
    // The shortcut goes on the whole results screen, passed in as parent, and not on this row.
    makeDefaultAction(clean, parent);
    const auto refresh = [this, clean] {
        const QString selected = fmt(m_model.selectedTotal());
        clean->setText(kavo::tr(u"Bersihkan %1"_s.arg(selected), u"Clean %1"_s.arg(selected)));
        clean->setBusy(m_model.busy());
        // Disabled with nothing selected and during work. This also blocks the Return key, since
        // makeDefaultAction checks isEnabled before it clicks.
        clean->setEnabled(!m_model.busy() && m_model.selectedTotal() > 0);
    };
    follow(m_model, categorySignals, clean, refresh);
    // busyChanged is not among categorySignals; without this connection the button would not
    // change when work starts or ends. follow() has already run the refresh once, so a plain
    // connect is enough.
    connect(&m_model, &Model::busyChanged, clean, refresh);
    layout->addWidget(clean);
    layout->addWidget(new StopButton(m_model, row));
    // The stretch takes the spare width, which keeps the clean and stop buttons on the left and
    // the map link at the right edge.
    layout->addStretch();
    auto *map = linkButton(kavo::tr(u"Peta ruang"_s, u"Space map"_s), u"spaceMapButton"_s, row);
    connect(map, &QPushButton::clicked, this, [this] { m_model.setPane(Pane::map); });
    layout->addWidget(map);
    return row;
}

QWidget *HomeView::trashPanel(QWidget *parent)
{
    auto *panel = new RoundedBox(12, parent, [] { return withOpacity(accent(), 0.08); });
    panel->setObjectName(u"trashPanel"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(symbolLabel(u"trash"_s, [] { return accent(); }, 20, panel));
    auto *text = new PlainLabel(panel);
    text->setFont(bodyFont());
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto *empty = new PrimaryButton(kavo::tr(u"Kosongkan Trash"_s, u"Empty Trash"_s), {}, panel);
    empty->setObjectName(u"emptyTrashButton"_s);
    connect(empty, &QPushButton::clicked, &m_model, &Model::emptyTrash);
    row->addWidget(empty);
    follow(m_model, {&Model::trashBytesChanged}, panel, [this, panel, text] {
        const QString trash = fmt(m_model.trashSize());
        text->setText(kavo::tr(
            u"Kosongkan Trash supaya %1 kembali jadi ruang kosong. Setelah itu tidak bisa dikembalikan."_s.arg(trash),
            u"Empty the Trash to turn %1 back into free space. It cannot be restored after that."_s.arg(trash)));
        // Shown from one byte upwards. When emptying brings the size to 0, the next
        // trashBytesChanged hides the panel, button included.
        panel->setVisible(m_model.trashSize() >= 1);
    });
    return panel;
}

QWidget *HomeView::failuresLine(QWidget *parent)
{
    constexpr int shownFailures = 5;
    auto *label = new PlainLabel(parent);
    label->setObjectName(u"doneFailures"_s);
    label->setWordWrap(true);
    label->setFont(bodyFont());
    follow(m_model, {&Model::lastFailuresChanged}, label, [this, label] {
        const QList<Engine::EntryReport> &failures = m_model.lastFailures();
        QStringList lines{kavo::tr(u"Tidak bisa dihapus:"_s, u"Could not be removed:"_s)};
        // mid() copes with a shorter list, so three failures give three lines. Eight give five,
        // and the line below adds "…and 3 more".
        for (const Engine::EntryReport &failure : failures.mid(0, shownFailures))
            lines.append(u"• %1: %2"_s.arg(displayPath(failure.path), failure.reason));
        // With five failures or fewer the difference is zero or negative, and no closing line is
        // added.
        if (const qsizetype more = failures.size() - shownFailures; more > 0)
            lines.append(kavo::tr(u"…dan %1 lainnya"_s.arg(more), u"…and %1 more"_s.arg(more)));
        label->setText(lines.join(u'\n'));
        label->setVisible(!failures.isEmpty());
    });
    return label;
}

QWidget *HomeView::appDataPanel(QWidget *parent)
{
    auto *panel = new RoundedBox(12, parent);
    panel->setObjectName(u"appDataPanel"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 14, 14, 14);
    auto *text = new PlainLabel(panel);
    text->setFont(bodyFont());
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto *view = new PillButton(kavo::tr(u"Lihat"_s, u"View"_s), panel);
    view->setObjectName(u"appDataButton"_s);
    connect(view, &QPushButton::clicked, this, [this] { m_model.setPane(Pane::appdata); });
    row->addWidget(view);
    follow(m_model, {&Model::advChanged}, panel, [this, panel, text] {
        qint64 total = 0;
        // An item without a size yet counts as 0, so the sum may start too low and grow with later
        // advChanged signals. The panel stays hidden until the sum reaches one byte.
        for (const AdvItem &item : m_model.appDataItems())
            total += item.size.value_or(0);
        const QString size = fmt(total);
        text->setText(kavo::tr(u"%1 di Data aplikasi hanya bisa dirapikan lewat aplikasinya."_s.arg(size),
                               u"%1 in App data can only be tidied in the apps themselves."_s.arg(size)));
        panel->setVisible(total >= 1);
    });
    return panel;
}

} // namespace kavo
