// SPDX-License-Identifier: GPL-3.0-or-later
// Every page at the smallest window size, in both languages: no text is wider than its
// room, and nothing is cut at the window's or a scrolled list's edge. Run again at 120 dpi,
// where the fonts grow and the window does not.
#include "core/Prefs.h"
#include "core/Text.h"
#include "core/SpaceItem.h"
#include "support/ModelFixture.h"
#include "update/Updater.h"
#include "window/FileNameLabel.h"
#include "window/MainWindow.h"
#include "window/MiddleElidedLabel.h"
#include "window/TrashList.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextDocument>

using namespace kavo;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(kavo::Pane)
Q_DECLARE_METATYPE(kavo::Phase)

namespace {

constexpr QSize smallestWindow{860, 600};

// Who the widget is, for a failure message.
QString nameOf(const QWidget *widget, const QString &text)
{
    return u"%1 \"%2\""_s.arg(QString::fromLatin1(widget->metaObject()->className()), text.left(60));
}

int textWidth(const QLabel *label)
{
    const QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        return int(std::ceil(document.idealWidth()));
    }
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    return widest;
}

// A label's text is whole in its own room: on its lines when it wraps, on one line when not.
std::optional<QString> labelCut(const QLabel *label)
{
    if (label->text().isEmpty())
        return std::nullopt;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : textWidth(label) <= room.width();
    if (fits)
        return std::nullopt;
    return nameOf(label, label->text()) + u" needs more than %1×%2"_s.arg(room.width()).arg(room.height());
}

// A shortened text is fine only when the whole of it is a tooltip away.
std::optional<QString> elisionCut(QWidget *widget)
{
    if (auto *name = qobject_cast<FileNameLabel *>(widget); name && name->shownText() != name->text() && name->toolTip().isEmpty())
        return nameOf(name, name->text()) + u" is shortened with no tooltip"_s;
    if (auto *middle = dynamic_cast<MiddleElidedLabel *>(widget);
        middle && middle->text() != middle->fullText() && middle->toolTip().isEmpty())
        return nameOf(middle, middle->fullText()) + u" is shortened with no tooltip"_s;
    return std::nullopt;
}

std::optional<QString> buttonCut(const QAbstractButton *button)
{
    if (button->text().isEmpty() || button->width() >= button->minimumSizeHint().width())
        return std::nullopt;
    return nameOf(button, button->text()) + u" is %1 px wide, needs %2"_s.arg(button->width()).arg(button->minimumSizeHint().width());
}

// Whether any ancestor cuts the widget off. A list may run past the bottom of its scroll
// area (it scrolls), never past its sides: there is no sideways scrolling.
std::optional<QString> edgeCut(QWidget *widget, QWidget *window, const QString &text)
{
    QRect rect = widget->rect();
    QWidget *child = widget;
    for (QWidget *parent = widget->parentWidget(); parent && child != window; child = parent, parent = parent->parentWidget()) {
        rect.translate(child->pos());
        const auto *scroll = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
        const bool scrolls = scroll && scroll->viewport() == parent;
        const QRect room = parent->rect();
        const int sideways = std::max(room.left() - rect.left(), rect.right() - room.right());
        const int downwards = scrolls ? 0 : std::max(room.top() - rect.top(), rect.bottom() - room.bottom());
        if (sideways > 0 || downwards > 0)
            return u"%1 is cut by %2 (%3 px at the side, %4 px at the top or bottom)"_s
                .arg(nameOf(widget, text), QString::fromLatin1(parent->metaObject()->className()))
                .arg(std::max(sideways, 0))
                .arg(std::max(downwards, 0));
        if (scrolls) { // only what shows in the scroll area goes on to be judged
            rect = rect.intersected(QRect(rect.left(), room.top(), rect.width(), room.height()));
            if (rect.isEmpty())
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The text a widget shows, for messages.
QString textOf(QWidget *widget)
{
    if (const auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().isEmpty() ? button->accessibleName() : button->text();
    if (const auto *name = qobject_cast<FileNameLabel *>(widget))
        return name->text();
    return widget->accessibleName();
}

bool showsText(QWidget *widget)
{
    return qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) || qobject_cast<FileNameLabel *>(widget);
}

// Where every shown text sits (a symbol may bounce for ever): the same twice in a row once entrances and lists that
// fill in from a worker have come to rest.
QString layoutOf(QWidget *window)
{
    QString layout;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(window) && showsText(widget)) {
            const QRect at(widget->mapTo(window, QPoint()), widget->size());
            layout += u"%1 %2,%3 %4x%5;"_s.arg(QString::fromLatin1(widget->metaObject()->className()))
                          .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        }
    }
    return layout;
}

// True once the layout was the same twice, 150 ms apart; false after ten seconds of change.
bool cameToRest(QWidget *window)
{
    QString before = layoutOf(window);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10'000) {
        QTest::qWait(150);
        const QString now = layoutOf(window);
        if (now == before)
            return true;
        before = now;
    }
    return false;
}

QStringList cutTexts(QWidget *window)
{
    QStringList cuts;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || widget->width() <= 0)
            continue;
        std::optional<QString> cut;
        if (auto *label = qobject_cast<QLabel *>(widget); label && !dynamic_cast<MiddleElidedLabel *>(widget))
            cut = labelCut(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            cut = buttonCut(button);
        if (!cut)
            cut = elisionCut(widget);
        if (!cut && showsText(widget))
            cut = edgeCut(widget, window, textOf(widget));
        if (cut)
            cuts.append(*cut);
    }
    return cuts;
}

// What a home holds after a scan, with the longest texts each page shows.
void fillWithResults(Model &model, FakePlatform &platform)
{
    const QString home = platform.homeDir();
    const QDateTime now = QDateTime::currentDateTime();
    model.setFree(548'880'000'000);
    model.setTotal(1'000'000'000'000);
    model.setSizes({{u"chrome"_s, 748'000'000}, {u"npm"_s, 1'300'000'000}, {u"pip"_s, 436'000'000},
                    {u"build"_s, 547'000'000}, {u"brew"_s, 543'000'000}, {u"clang"_s, 812'000'000}});
    model.setStatuses({{u"chrome"_s, kavo::tr(u"Dilewati, Google Chrome sedang terbuka"_s, u"Skipped, Google Chrome is open"_s)}});
    model.setAdv({{u"huggingface"_s, 14'200'000'000}, {u"gradle"_s, 3'100'000'000}, {u"playwright"_s, 201'000'000}});
    model.setSwapBytes(4'830'000'000);
    model.setBootDate(now.addSecs(-(19 * 86'400 + 23 * 3'600)));
    const QString download = home + u"/Downloads/Recording of the quarterly planning meeting with the whole team.mp4"_s;
    test::allocateFile(download, 200'000);
    model.setDownloads({FileItem(download, 381'000'000, now.addDays(-120))});
    model.setPhase(Phase::results);
    SpaceItem editor{home + u"/.config/Visual Studio Code - Insiders"_s, 2'400'000'000, u"Visual Studio Code - Insiders"_s,
                     u"~/.config"_s};
    editor.reasonIndonesian = u"Tidak ada program terpasang bernama Visual Studio Code - Insiders; terakhir diubah 212 hari lalu"_s;
    editor.reasonEnglish = u"No installed program is called Visual Studio Code - Insiders; last changed 212 days ago"_s;
    model.setLeftovers({editor});
    model.setSpace({editor});
    model.setSpaceScannedAt(now);

    const QString appImage = home + u"/Applications/Kdenlive-24.08.3-x86_64-with-a-long-build-name.AppImage"_s;
    test::allocateFile(appImage, 120'000);
    FileItem flatpak(platform.systemPath(u"/var/lib/flatpak/app/org.libreoffice.LibreOffice"_s), 1'200'000'000,
                     now);
    flatpak.title = u"LibreOffice Productivity Suite"_s;
    model.setApps({FileItem(appImage, 120'000, now), flatpak});

    const QString trashed = home + u"/Documents/Quarterly report for the board of directors, final draft (3).odt"_s;
    test::allocateFile(trashed, 300'000);
    platform.moveToTrash(trashed);
}

// The update check failed (nothing listens on the discard port), so Settings shows why.
void failUpdateCheck()
{
    Prefs::set(Prefs::updateFeed, u"http://127.0.0.1:9/version.json"_s);
    Updater::shared().check(false);
}

} // namespace

class FitsTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageFitsTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<Phase>("phase");
        for (const char *language : {"en", "id"}) {
            const QString words = QString::fromLatin1(language);
            for (const Pane pane : allPanes)
                QTest::addRow("%s, pane %d", language, int(pane)) << words << pane << Phase::results;
            // Home before a scan (the dial) and after a clean (the done screen).
            QTest::addRow("%s, home before a scan", language) << words << Pane::home << Phase::idle;
            QTest::addRow("%s, home after a clean", language) << words << Pane::home << Phase::done;
        }
    }

    void everyPageFitsTheSmallestWindow()
    {
        QFETCH(QString, language);
        QFETCH(Pane, pane);
        QFETCH(Phase, phase);
        test::ModelFixture fixture;
        Prefs::set(Prefs::language, language);
        Model &model = fixture.startSettled();
        fillWithResults(model, fixture.home.platform());
        failUpdateCheck();
        QTRY_VERIFY(!Updater::shared().checking());
        QVERIFY(Updater::shared().status());
        MainWindow window(model);
        window.resize(smallestWindow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), smallestWindow);
        model.setPhase(phase);
        if (phase == Phase::done) {
            model.setLastFreed(11'890'000'000);
            model.setLastMoved(2'780'000'000);
        }
        model.setPane(pane);
        if (pane == Pane::trash) {
            auto *list = window.findChild<TrashList *>();
            QVERIFY(list);
            QTRY_COMPARE(list->names().size(), 1);
        }
        QVERIFY(cameToRest(&window));
        QTRY_VERIFY2_WITH_TIMEOUT(cutTexts(&window).isEmpty(), qPrintable(cutTexts(&window).join(u"\n"_s)), 3000);
    }
};

QTEST_MAIN(FitsTest)
#include "tst_fits.moc"
