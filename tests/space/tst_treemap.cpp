// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestHome.h"

#include "core/Format.h"
#include "core/Prefs.h"
#include "look/Skin.h"
#include "look/Theme.h"
#include "space/Squarify.h"
#include "space/views/Treemap.h"
#include "space/views/TreemapLook.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <numeric>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// In units of length, for comparing edges. Checks of areas scale their own limits by the size of
// the area instead.
constexpr double tolerance = 1e-9;
// Decimal, a thousand million bytes, and 64 bits wide, since 40 * GB would not fit an int.
constexpr qint64 GB = 1'000'000'000;

double areaOf(const QRectF &rect)
{
    return rect.width() * rect.height();
}

// The longer side over the shorter, so 1 is a square and the value does not depend on which way
// the rectangle lies. Both sides must be above zero.
double aspectOf(const QRectF &rect)
{
    return std::max(rect.width() / rect.height(), rect.height() / rect.width());
}

// Every edge may lie outside by the tolerance, so rounding in the division of the area does not
// count as leaving it.
bool inside(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance
           && inner.right() <= outer.right() + tolerance && inner.bottom() <= outer.bottom() + tolerance;
}

// Rectangles that only share an edge give 0: with (0, 0, 3, 2) and (0, 2, 3, 2) the common height
// is 2 - 2 = 0. The check on both signs also keeps two negative lengths from multiplying to a
// positive area.
double overlap(const QRectF &a, const QRectF &b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > 0 && h > 0 ? w * h : 0;
}

// The key is a path made from the label, so two blocks on one level need different labels to be
// told apart.
TreemapBlock block(const QString &label, qint64 size, bool drillable = false, QList<TreemapBlock> children = {})
{
    return {u"/home/ana/.local/share/"_s + label, label, size, drillable, std::move(children)};
}

// Builds its key on that of the parent, so the parent has to exist first. localShare() therefore
// creates each folder and then fills in its children.
TreemapBlock child(const TreemapBlock &parent, const QString &label, qint64 size, bool drillable = false)
{
    return {parent.key + u'/' + label, label, size, drillable, {}};
}

// A level of ~/.local/share as it really looks: one folder far larger than the rest, a few
// middling folders, and a handful of files.
QList<TreemapBlock> localShare()
{
    // Tests address these blocks by position: 0 is Steam, 1 flatpak and 3 the first plain file,
    // and the fourth child of Steam is a file inside a folder. The level adds up to 50.23 GB, so
    // Steam takes about 80 percent of the map and notes.db about 215 of its 180,000 pixels.
    // Changing the order or the sizes changes what those tests look at.
    TreemapBlock steam = block(u"Steam"_s, 40 * GB, true);
    steam.children = {child(steam, u"steamapps"_s, 38 * GB, true), child(steam, u"ubuntu12_32"_s, 900'000'000, true),
                      child(steam, u"logs"_s, 400'000'000, true), child(steam, u"config.vdf"_s, 120'000'000)};
    TreemapBlock flatpak = block(u"flatpak"_s, 6 * GB, true);
    flatpak.children = {child(flatpak, u"runtime"_s, 3'600'000'000, true), child(flatpak, u"app"_s, 2'100'000'000, true),
                        child(flatpak, u"repo"_s, 300'000'000, true)};
    TreemapBlock trash = block(u"Trash"_s, 2 * GB, true);
    trash.children = {child(trash, u"files"_s, 1'950'000'000, true), child(trash, u"info"_s, 50'000'000, true)};
    return {steam,
            flatpak,
            trash,
            block(u"recently-used.xbel"_s, 900'000'000),
            block(u"gnome-shell"_s, 700'000'000, true),
            block(u"backup.tar.zst"_s, 450'000'000),
            block(u"keyrings"_s, 120'000'000, true),
            block(u"notes.db"_s, 60'000'000)};
}

} // namespace

// The tests of squarify() are plain geometry and leave the widget alone; the others work on the
// map that init() fills with localShare(), through its rectangles, mouse events and rendered
// pixels.
class TreemapTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void squarifyTiles_data();
    void squarifyTiles();
    void squarifyKeepsThePapersRatios();
    void squarifyGivesNothingToEmptySizes();

    void blocksCoverTheWidgetBySize();
    void pointsFindTheDeepestBlock();
    void clickOpensTheDeepestFolder();
    void clickOnAFileSelectsItsEntry();
    void settingTheSelectionIsSilent();
    void emptyLevelPaints();
    void longNamesStayInsideTheirBlocks();
    void labelsShowOnlyWhatFits_data();
    void labelsShowOnlyWhatFits();
    void labelsKeepTheirContrast_data();
    void labelsKeepTheirContrast();
    void tooltipNamesTheBlockAndItsSize();
    void hoverLightensTheBlockAndPointsAtFolders();
    void accessibleDescriptionNamesTheLargest();

private:
    // Lives for the whole run, unlike the map, which init() replaces before every test and data
    // row.
    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<Treemap> m_map;
};

void TreemapTest::initTestCase()
{
    m_home = std::make_unique<test::TestHome>();
    // Sets one known appearance before any pixel or colour is looked at. labelsKeepTheirContrast()
    // changes it and has to put it back.
    applyAppearance(u"terang"_s);
}

void TreemapTest::init()
{
    m_map = std::make_unique<Treemap>();
    // The area checks and the pixel positions in the tests count on exactly 600 by 300.
    m_map->setFixedSize(600, 300);
    m_map->setBlocks(localShare());
    m_map->show();
    // Mouse events and repaints need a window that is really on screen, so the tests wait for it
    // here.
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
}

void TreemapTest::cleanup()
{
    m_map.reset();
}

void TreemapTest::squarifyTiles_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<QRectF>("area");

    QTest::newRow("one item") << QList<qint64>{7} << QRectF(10, 20, 300, 100);
    QTest::newRow("two equal") << QList<qint64>{5, 5} << QRectF(0, 0, 200, 100);
    QTest::newRow("tall area") << QList<qint64>{9, 4, 4, 1} << QRectF(0, 0, 50, 400);
    // The second item's share is 180,000 / 1,000,000,000,000, about 0.00000018 square pixels. Its
    // rectangle must still have a width and a height above zero.
    QTest::newRow("huge and tiny") << QList<qint64>{1'000'000'000'000, 1} << QRectF(0, 0, 600, 300);
    QList<qint64> random;
    // A fixed seed gives the same sizes on every run, so a failure can be repeated.
    QRandomGenerator generator(20261216);
    // Every seventh size, nine of the sixty, is multiplied by 1000, which mixes a few large items
    // with many small ones. The largest possible product, 999,999,000, still fits an int.
    for (int i = 0; i < 60; ++i)
        random.append(generator.bounded(1, 1'000'000) * (i % 7 == 0 ? 1000 : 1));
    std::sort(random.begin(), random.end(), std::greater<>());
    QTest::newRow("random") << random << QRectF(3.5, 7.25, 613, 287);
}

// Every positive size gets a rectangle of its share of the area, inside it, and the
// rectangles neither overlap nor leave room uncovered.
void TreemapTest::squarifyTiles()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(QRectF, area);
    const QList<QRectF> rects = squarify(sizes, area);
    QCOMPARE(rects.size(), sizes.size());
    // The start value 0.0 makes the sum a double, so large sizes are not added up in an int.
    const double total = std::accumulate(sizes.cbegin(), sizes.cend(), 0.0);
    double covered = 0;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QVERIFY2(rects[i].width() > 0 && rects[i].height() > 0, qPrintable(QString::number(i)));
        QVERIFY(inside(area, rects[i]));
        const double expected = double(sizes[i]) / total * areaOf(area);
        QVERIFY2(qAbs(areaOf(rects[i]) - expected) <= 1e-6 * areaOf(area), qPrintable(QString::number(i)));
        covered += areaOf(rects[i]);
        // Every pair is looked at once. With no overlap and each rectangle inside the area, the
        // sum of areas checked after the loop can match only if no gap is left.
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            QVERIFY(overlap(rects[i], rects[j]) <= 1e-9 * areaOf(area));
    }
    QVERIFY(qAbs(covered - areaOf(area)) <= 1e-9 * areaOf(area));
    if (sizes.size() == 1)
        QCOMPARE(rects.first(), area);
    if (sizes.size() == 2 && sizes[0] == sizes[1])
        QCOMPARE(areaOf(rects[0]), areaOf(rects[1]));
}

// The worked example of the paper: 6, 6, 4, 3, 2, 2, 1 on a 6 by 4 area.
void TreemapTest::squarifyKeepsThePapersRatios()
{
    // The sizes add up to 24, the area of 6 by 4, so each size is its own area. Both sixes share a
    // column 12 / 4 = 3 wide and are 3 by 2 each. On the remaining 3 by 4, the items 4 and 3 form
    // a row 7/3 high, 12/7 and 9/7 wide, giving 49/36 and 49/27. The last three stand side by side
    // at height 5/3.
    const QList<QRectF> rects = squarify({6, 6, 4, 3, 2, 2, 1}, QRectF(0, 0, 6, 4));
    const QList<double> ratios{3.0 / 2, 3.0 / 2, 49.0 / 36, 49.0 / 27, 25.0 / 18, 25.0 / 18, 25.0 / 9};
    QCOMPARE(rects.size(), ratios.size());
    for (qsizetype i = 0; i < rects.size(); ++i)
        QVERIFY2(qAbs(aspectOf(rects[i]) - ratios[i]) < 1e-9, qPrintable(u"%1: %2"_s.arg(i).arg(aspectOf(rects[i]))));
    // The first row runs down the shorter side.
    QCOMPARE(rects[0], QRectF(0, 0, 3, 2));
    QCOMPARE(rects[1], QRectF(0, 2, 3, 2));
}

void TreemapTest::squarifyGivesNothingToEmptySizes()
{
    // The result keeps one rectangle per size, in place, so callers can match them by index. Zero
    // and negative sizes get an empty one and do not enter the total: 10 and 5 share the 2700 as
    // 1800 and 900.
    const QList<QRectF> rects = squarify({10, 0, 5, -3}, QRectF(0, 0, 90, 30));
    QVERIFY(rects[1].isEmpty());
    QVERIFY(rects[3].isEmpty());
    QCOMPARE(areaOf(rects[0]) + areaOf(rects[2]), 90.0 * 30);
    // Here the total is zero, so no share can be worked out, and empty rectangles are the answer.
    for (const QRectF &rect : squarify({0, 0}, QRectF(0, 0, 90, 30)))
        QVERIFY(rect.isEmpty());
    for (const QRectF &rect : squarify({4, 2}, QRectF()))
        QVERIFY(rect.isEmpty());
}

// Pixel snapping moves each edge by at most half a pixel.
void TreemapTest::blocksCoverTheWidgetBySize()
{
    const QList<TreemapBlock> blocks = m_map->blocks();
    qint64 total = 0;
    for (const TreemapBlock &b : blocks)
        total += b.size;
    const double widgetArea = 600.0 * 300;
    double covered = 0;
    for (const TreemapBlock &b : blocks) {
        const QRectF rect = m_map->blockRect(b.key);
        QVERIFY2(!rect.isEmpty(), qPrintable(b.label));
        QVERIFY(QRectF(0, 0, 600, 300).contains(rect));
        // With each edge moved by half a pixel at most, width and height change by up to 1 each,
        // and (w + 1)(h + 1) - wh = w + h + 1.
        const double slack = rect.width() + rect.height() + 1;
        QVERIFY2(qAbs(areaOf(rect) - widgetArea * double(b.size) / double(total)) <= slack, qPrintable(b.label));
        covered += areaOf(rect);
    }
    // Exact despite the snapping: neighbours must snap their common edge to the same pixel, or a
    // gap or an overlap would show in the sum.
    QCOMPARE(covered, widgetArea);
}

void TreemapTest::pointsFindTheDeepestBlock()
{
    const QString steam = m_map->blocks().first().key;
    const QString steamapps = m_map->blocks().first().children.first().key;
    const QRectF inner = m_map->blockRect(steamapps);
    QVERIFY(!inner.isEmpty());
    QVERIFY(m_map->blockRect(steam).contains(inner));
    QCOMPARE(m_map->keyAt(inner.center()), steamapps);
    // The same point has two answers: keyAt() goes down to the child, topKeyAt() stops at the
    // block of the current level.
    QCOMPARE(m_map->topKeyAt(inner.center()), steam);
    // The header strip belongs to the folder itself.
    const QPointF header = m_map->blockRect(steam).topLeft() + QPointF(20, 6);
    QCOMPARE(m_map->keyAt(header), steam);
    // A point outside the widget hits no block and gives an empty key.
    QCOMPARE(m_map->keyAt(QPointF(-5, -5)), QString());
}

void TreemapTest::clickOpensTheDeepestFolder()
{
    QSignalSpy activated(m_map.get(), &Treemap::activated);
    QSignalSpy selected(m_map.get(), &Treemap::selected);
    const TreemapBlock steam = m_map->blocks().first();
    QTest::mouseClick(m_map.get(), Qt::LeftButton, {}, m_map->blockRect(steam.children[0].key).center().toPoint());
    QCOMPARE(activated.size(), 1);
    // takeFirst() empties the spy, so the count after the second click covers that click alone.
    // The click only emits the signal and leaves the blocks in place, so the same map can be
    // clicked again.
    QCOMPARE(activated.takeFirst().at(0).toString(), steam.children[0].key);
    // A file shown inside a folder opens the folder that holds it.
    const QRectF file = m_map->blockRect(steam.children[3].key);
    // A child too small to be drawn would have an empty rectangle, and the click would land
    // somewhere else.
    QVERIFY(!file.isEmpty());
    QTest::mouseClick(m_map.get(), Qt::LeftButton, {}, file.center().toPoint());
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.takeFirst().at(0).toString(), steam.key);
    QCOMPARE(selected.size(), 0);
}

void TreemapTest::clickOnAFileSelectsItsEntry()
{
    QSignalSpy activated(m_map.get(), &Treemap::activated);
    QSignalSpy selected(m_map.get(), &Treemap::selected);
    // A file of the top level has no folder around it within the map, so the click selects it
    // instead of opening anything.
    const QString file = m_map->blocks()[3].key;
    QTest::mouseClick(m_map.get(), Qt::LeftButton, {}, m_map->blockRect(file).center().toPoint());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(0).toString(), file);
    QCOMPARE(m_map->selectedKey(), file);
    QCOMPARE(activated.size(), 0);
}

void TreemapTest::settingTheSelectionIsSilent()
{
    QSignalSpy selected(m_map.get(), &Treemap::selected);
    const QString flatpak = m_map->blocks()[1].key;
    // Taken before the selection is set, to prove that the call repaints although it sends no
    // signal.
    const QImage before = m_map->grab().toImage();
    m_map->setSelectedKey(flatpak);
    QCOMPARE(m_map->selectedKey(), flatpak);
    QCOMPARE(selected.size(), 0);
    QVERIFY(m_map->grab().toImage() != before); // the ring shows
}

void TreemapTest::emptyLevelPaints()
{
    m_map->setBlocks({});
    QVERIFY(!m_map->grab().isNull());
    QCOMPARE(m_map->keyAt(QPointF(300, 150)), QString());
    // A level can have entries and still a total of zero. It must paint without dividing by that
    // total, and its blocks get no rectangle.
    m_map->setBlocks({block(u"empty"_s, 0, true), block(u"also empty"_s, 0)});
    QVERIFY(!m_map->grab().isNull());
    QCOMPARE(m_map->blockRect(u"/home/ana/.local/share/empty"_s), QRectF());
}

// A name far wider than its block is elided or left out, and no text reaches past the
// block: the separator around every top-level block stays clear.
void TreemapTest::longNamesStayInsideTheirBlocks()
{
    // Eight times 45 characters, 360 in all, so the name is wider than any block of the map could
    // show.
    const QString longName = u"a-very-long-file-name-that-no-block-can-hold-"_s.repeated(8);
    // Only lends its key to the children; the block put into the map on the next line is built
    // with the same label and so has the same key.
    const TreemapBlock wide = block(u"wide"_s, 70, true);
    m_map->setBlocks({block(u"wide"_s, 70, true, {child(wide, longName, 60), child(wide, longName + u'1', 4)}),
                      block(longName, 20), block(longName + u'2', 9), block(longName + u'3', 1)});
    QImage image(m_map->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren leaves out the window background, so pixels that no block paints keep the
    // transparent fill and can be told by their alpha.
    m_map->render(&image, {}, {}, QWidget::DrawChildren);
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Tests the middle of the pixel, since a corner would lie exactly on the edge between
            // two blocks.
            const QPointF centre(x + 0.5, y + 0.5);
            const QRectF block = m_map->blockRect(m_map->topKeyAt(centre));
            // Each block has to leave a rim of one pixel free, which makes two pixels between
            // neighbours. Whatever lies inside the rim may be painted and is skipped.
            if (block.adjusted(1, 1, -1, -1).contains(centre))
                continue;
            QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(u"%1,%2"_s.arg(x).arg(y)));
            ++clear;
        }
    }
    // Makes sure that the loop has checked something: the outer rim of a 600 by 300 image alone
    // has 1,796 pixels.
    QVERIFY(clear > 1000);
}

// The widths close in on the point where a shortened name is still worth drawing: 46 pixels are
// enough, 30 are not. The last row is wide enough but too low.
void TreemapTest::labelsShowOnlyWhatFits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("roomy") << 200 << 60 << true;
    QTest::newRow("a few characters") << 46 << 40 << true;
    QTest::newRow("only the ellipsis") << 24 << 40 << false;
    QTest::newRow("one character") << 30 << 40 << false;
    QTest::newRow("too low for a line") << 200 << 9 << false;
}

// A name is elided only while a few of its characters stay readable; below that, and where
// not even one line fits, the block shows no text at all rather than a stray "…".
void TreemapTest::labelsShowOnlyWhatFits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, drawn);
    const QColor fill(40, 90, 80);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    // A copy that stays as it is: QImage shares its data until one side is written to, and the
    // painter then detaches the other image.
    QImage blank = image;
    {
        // The inner block ends the painter before the images are compared, so all drawing is
        // finished by then.
        QPainter painter(&image);
        treemap::paintLabel(painter, QRectF(image.rect()), u"Steam library folders"_s, 40 * GB, fill, false);
    }
    QCOMPARE(image != blank, drawn);
}

void TreemapTest::labelsKeepTheirContrast_data()
{
    QTest::addColumn<QString>("appearance");
    QTest::addColumn<QString>("skin");
    // One row for each pair of appearance and skin. The raw value of the skin serves both in the
    // row's name and as the value stored in the preferences.
    for (const QString &appearance : {u"terang"_s, u"gelap"_s}) {
        for (const Skin skin : allSkins())
            QTest::newRow(qPrintable(appearance + u' ' + rawValue(skin))) << appearance << rawValue(skin);
    }
}

// Every tint a block can take, folder or file, at either level, carries readable text.
void TreemapTest::labelsKeepTheirContrast()
{
    QFETCH(QString, appearance);
    QFETCH(QString, skin);
    // The skin is stored first and the appearance applied after it, so that the colours read below
    // belong to both.
    Prefs::set(Prefs::skin, skin);
    applyAppearance(appearance);
    // Each rank gives a folder and a file fill, each with twelve child fills derived from it: 10 *
    // 2 * 13 = 260 colours per row.
    for (int rank = 0; rank < 10; ++rank) {
        for (const bool folder : {true, false}) {
            const QColor top = treemap::topFill(*m_map, rank, folder);
            QList<QColor> fills{top};
            for (int index = 0; index < 6; ++index)
                fills << treemap::childFill(*m_map, top, index, true) << treemap::childFill(*m_map, top, index, false);
            for (const QColor &fill : std::as_const(fills)) {
                const double contrast = contrastRatio(textOn(fill), fill);
                QVERIFY2(contrast >= 4.5, qPrintable(u"%1 on %2: %3"_s.arg(textOn(fill).name(), fill.name()).arg(contrast)));
            }
        }
    }
    // Puts the colours back for the tests that follow, since the preferences and the appearance
    // outlive the map.
    Prefs::set(Prefs::skin, u"sage"_s);
    applyAppearance(u"terang"_s);
}

void TreemapTest::tooltipNamesTheBlockAndItsSize()
{
    const TreemapBlock flatpak = m_map->blocks()[1];
    // A point in the header strip of the folder; further down it would hit a child, and the
    // tooltip would name that one.
    const QPoint at = m_map->blockRect(flatpak.key).topLeft().toPoint() + QPoint(30, 8);
    QHelpEvent help(QEvent::ToolTip, at, m_map->mapToGlobal(at));
    // Sent directly, so the test does not depend on the pointer resting for the tooltip delay.
    QApplication::sendEvent(m_map.get(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(u"flatpak"_s), qPrintable(QToolTip::text()));
    // The expected size goes through the same formatter as the rest of the program, so the test
    // does not tie itself to one way of writing numbers.
    QVERIFY2(QToolTip::text().contains(fmt(6 * GB)), qPrintable(QToolTip::text()));
}

void TreemapTest::hoverLightensTheBlockAndPointsAtFolders()
{
    const QRectF file = m_map->blockRect(m_map->blocks()[3].key);
    const QRectF folder = m_map->blockRect(m_map->blocks()[1].children[0].key);
    // Four pixels in from the corner is inside the fill, clear of the rim, so only a change of the
    // block's colour can alter it.
    const QPoint quiet = file.bottomRight().toPoint() - QPoint(4, 4); // away from the label
    const QColor before = m_map->grab().toImage().pixelColor(quiet);
    QTest::mouseMove(m_map.get(), file.center().toPoint());
    // Retried, because the move and the repaint pass through the event loop and may not have taken
    // effect at once.
    QTRY_VERIFY(m_map->grab().toImage().pixelColor(quiet).lightnessF() > before.lightnessF());
    QCOMPARE(m_map->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(m_map.get(), folder.center().toPoint());
    QTRY_COMPARE(m_map->cursor().shape(), Qt::PointingHandCursor);
    // Moving on to the folder has to take the highlight off the file again, down to the exact
    // colour it had before.
    QCOMPARE(m_map->grab().toImage().pixelColor(quiet), before);
}

void TreemapTest::accessibleDescriptionNamesTheLargest()
{
    QCOMPARE(m_map->focusPolicy(), Qt::NoFocus);
    QVERIFY(!m_map->accessibleName().isEmpty());
    const QString description = m_map->accessibleDescription();
    for (const QString &name : {u"Steam"_s, u"flatpak"_s, u"Trash"_s})
        QVERIFY2(description.contains(name), qPrintable(description));
    QVERIFY(description.contains(fmt(40 * GB)));
    // Only the three largest are named; recently-used.xbel is the fourth in size and marks where
    // the list has to end.
    QVERIFY(!description.contains(u"recently-used"_s));
}

// Unlike the scan test this one needs a full QApplication, as it shows widgets, tooltips and
// cursors.
QTEST_MAIN(TreemapTest)
#include "tst_treemap.moc"
