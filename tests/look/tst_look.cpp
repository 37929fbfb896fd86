// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestHome.h"

#include "core/Prefs.h"
#include "look/Avatar.h"
#include "look/IconTile.h"
#include "look/KavoMark.h"
#include "look/MeshGradient.h"
#include "look/PillButton.h"
#include "look/PrimaryButton.h"
#include "look/Ring.h"
#include "look/RiskBadge.h"
#include "look/RollingLabel.h"
#include "look/SectionTitle.h"
#include "look/Skin.h"
#include "look/SkinArt.h"
#include "look/SkinBackground.h"
#include "look/SkinPicker.h"
#include "look/SkinSwatch.h"
#include "look/Spring.h"
#include "look/Symbols.h"
#include "look/TargetIcon.h"
#include "look/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QThreadPool>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

// Every system symbol name the screens of Kavo ask for, as written in their designs.
const QStringList designedSymbols{
    u"arrow.clockwise"_s, u"arrow.clockwise.circle"_s, u"arrow.clockwise.circle.fill"_s,
    u"arrow.down.circle"_s, u"arrow.down.circle.fill"_s, u"arrow.triangle.2.circlepath"_s,
    u"chart.bar.xaxis"_s, u"checkmark.circle.fill"_s, u"chevron.right"_s, u"circle"_s,
    u"circle.lefthalf.filled"_s, u"clock"_s, u"cpu"_s, u"cube"_s, u"doc.badge.clock"_s,
    u"doc.on.doc"_s, u"externaldrive"_s, u"gearshape"_s, u"globe"_s, u"hammer"_s, u"house"_s,
    u"list.bullet"_s, u"macwindow"_s, u"magnifyingglass"_s, u"magnifyingglass.circle.fill"_s,
    u"message"_s, u"moon"_s, u"mug"_s, u"music.note"_s, u"photo"_s, u"power"_s, u"shippingbox"_s, u"sparkles"_s,
    u"sparkles.rectangle.stack"_s, u"square.grid.2x2"_s, u"square.grid.3x3"_s, u"sun.max"_s,
    u"theatermasks"_s, u"trash"_s, u"video"_s, u"xmark"_s,
};

// Sums the channel differences, from 0 for equal colours to 765 for black against white. Alpha is
// ignored, so a caller that cares whether something was drawn at all must look at alpha itself.
int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Renders the widget off screen through grab, so it also works on a widget that is not shown. The
// point is in image pixels, which match widget coordinates at a device pixel ratio of 1.
QColor pixel(QWidget &widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

// How many pixels a symbol darkens when drawn into an empty 32-pixel square.
int inkOf(const QString &symbol)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined bytes; without this fill, leftover alpha would be counted as
    // ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, QRectF(0, 0, 32, 32), symbol, Qt::black);
    // Painting must be finished before the image is read below.
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Faint antialiased edge pixels count in full, so the result is an area between 0 and 1024
        // and not a measure of darkness.
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    }
    return ink;
}

// Fakes the pointer entering near the top left corner. sendEvent delivers before it returns, so
// the caller can check the widget's reaction on the next line without an event loop.
void hover(QWidget &widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &enter);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the test of the same name. With init and cleanup around each row, a row starts
// from a new home with no stored preferences, a light appearance and motion allowed, whatever the
// row before it did. Several slots share a name with a function in the kavo namespace, which hides
// that function inside the class, so calls to it are written with kavo:: in front.
class LookTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void avatarHue_data();
    void avatarHue();
    void avatarSameInitialsSameColours();
    void avatarWrappedNegativeHueIsAColour();

    void skinFromText_data();
    void skinFromText();
    void currentSkinFollowsPreference();
    void unknownSkinLooksSageAndSelectsNothing();
    void pickerStoresTheChosenSkin();
    void skinNamesFollowLanguage();
    void meshLayout_data();
    void meshLayout();
    void meshGradientKeepsItsCorners();
    void artlessSkinArtShowsNothing();

    void scheme_data();
    void scheme();
    void applyAppearance_data();
    void applyAppearance();
    void systemAppearanceFollowsTheDesktop();
    void orangeFollowsAppearance();

    void designedSymbolsAreAllDrawn();
    void unknownSymbolDrawsNothing();

    void ringTop_data();
    void ringTop();
    void ringSweepsInWhenShown();
    void springReachesTarget();
    void springJumpsWithReducedMotion();
    void desktopWithoutAnimationsReducesMotion();
    void backgroundRestsWithReducedMotion();
    void backgroundBreathesOnScreen();
    void mainButtonLabelsReadOnEverySkin_data();
    void mainButtonLabelsReadOnEverySkin();
    // Borrows the skin and appearance table, so a skin added to allSkins is checked for badges as
    // well as for button labels.
    void badgesReadAndDifferOnEverySkin_data() { mainButtonLabelsReadOnEverySkin_data(); }
    void badgesReadAndDifferOnEverySkin();
    void backgroundRestsWhenNotInUse_data();
    void backgroundRestsWhenNotInUse();

    void busyPrimaryButtonKeepsTitle();
    void figuresRollOnlyWhenTheyChange_data();
    void figuresRollOnlyWhenTheyChange();
    void disabledPillIgnoresHover();
    void riskBadge_data();
    void riskBadge();
    void targetIcon_data();
    void targetIcon();
    void kavoMarkIsOneElement();

    void shots();

private:
    // Icons read on workers of this pool; it is waited for before the world of a test goes.
    QThreadPool m_jobs;
    // Lives for one row. Tests reach the pretend desktop and the root folder for installed apps
    // through its platform.
    std::unique_ptr<test::TestHome> m_home;
};

void LookTest::init()
{
    // cleanup has already emptied the pointer, so the new home is not built while an old one still
    // exists.
    m_home = std::make_unique<test::TestHome>();
    qunsetenv("KAVO_REDUCED_MOTION");
    // The palette belongs to the whole application and would otherwise carry over from a row that
    // ended dark. The kavo:: is needed because the test slot of the same name hides the function
    // here.
    kavo::applyAppearance(u"terang"_s);
}

void LookTest::cleanup()
{
    // Must come first: a worker may still be reading an icon below the root of the home that the
    // next line destroys.
    m_jobs.waitForDone();
    m_home.reset();
    // A failed check returns from the test at once, skipping its remaining lines, so the variable
    // is cleared here where that cannot be missed.
    qunsetenv("KAVO_REDUCED_MOTION");
}

// ---- Avatar

void LookTest::avatarHue_data()
{
    QTest::addColumn<QString>("initials");
    QTest::addColumn<double>("hue");
    // Worked by hand: W = 87, A = 65, so 87 × 31 + 65 = 2762 = 7 × 360 + 242.
    QTest::newRow("empty") << QString() << 0.0;
    // A single letter is its own code point, 65, which is already below 360.
    QTest::newRow("one letter") << u"A"_s << 65 / 360.0;
    QTest::newRow("WA") << u"WA"_s << 242 / 360.0;
    // V = 86, M = 77: 86 × 31 + 77 = 2743 = 7 × 360 + 223.
    QTest::newRow("VM") << u"VM"_s << 223 / 360.0;
    // M = 77, S = 83: 77 × 31 + 83 = 2470 = 6 × 360 + 310.
    QTest::newRow("MS") << u"MS"_s << 310 / 360.0;
    QTest::newRow("accented") << u"é"_s << 233 / 360.0;
    // 128512 = 356 × 360 + 352. Hashing the two UTF-16 halves one after the other, 55357 × 31 +
    // 56832, would leave 259 instead, so this row fails if code units are used in place of
    // scalars.
    QTest::newRow("beyond 16 bits") << u"😀"_s << 352 / 360.0; // one scalar, 128512
    // 14 letters wrap past 2^63 to -5123855772550266649, whose remainder is -169.
    QTest::newRow("wrapped") << u"abcdefghijklmn"_s << -169 / 360.0;
}

void LookTest::avatarHue()
{
    QFETCH(QString, initials);
    QFETCH(double, hue);
    QCOMPARE(Avatar::hue(initials), hue);
}

void LookTest::avatarSameInitialsSameColours()
{
    // One string is a literal and the other is joined at run time, so equal colours can only come
    // from the characters and not from a shared buffer.
    QCOMPARE(Avatar::textColor(u"PW"_s), Avatar::textColor(QString(u"P"_s) + u"W"_s));
    QCOMPARE(Avatar::fillColor(u"PW"_s), Avatar::fillColor(u"PW"_s));
    const QColor text = Avatar::textColor(u"WA"_s);
    // QColor keeps its components as 16-bit integers, so they are compared after rounding to whole
    // degrees and percent.
    QCOMPARE(qRound(text.hsvHueF() * 360), 242);
    QCOMPARE(qRound(text.hsvSaturationF() * 100), 45);
    QCOMPARE(qRound(text.valueF() * 100), 45);
    const QColor fill = Avatar::fillColor(u"WA"_s);
    QCOMPARE(qRound(fill.hsvSaturationF() * 100), 18);
    QCOMPARE(qRound(fill.valueF() * 100), 95);
}

void LookTest::avatarWrappedNegativeHueIsAColour()
{
    const QColor fill = Avatar::fillColor(u"abcdefghijklmn"_s);
    QVERIFY(fill.isValid());
    // The raw hue is -169 / 360, and QColor takes a hue from 0 to 1. Adding a full turn gives 360
    // - 169 = 191 degrees, the same place on the colour circle.
    QCOMPARE(qRound(fill.hsvHueF() * 360), 360 - 169);
    QVERIFY(Avatar::textColor(u"abcdefghijklmn"_s).isValid());
}

// ---- Skins

void LookTest::skinFromText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Skin>("skin");
    QTest::newRow("sage") << u"sage"_s << Skin::sage;
    QTest::newRow("ocean") << u"ocean"_s << Skin::ocean;
    QTest::newRow("sunrise") << u"sunrise"_s << Skin::sunrise;
    QTest::newRow("forest") << u"forest"_s << Skin::forest;
    QTest::newRow("graphite") << u"graphite"_s << Skin::graphite;
    // Matching is case sensitive: a capitalised name counts as unknown and falls back to sage.
    QTest::newRow("capitalised") << u"Ocean"_s << Skin::sage;
    QTest::newRow("unknown") << u"purple"_s << Skin::sage;
    QTest::newRow("empty") << QString() << Skin::sage;
}

void LookTest::skinFromText()
{
    QFETCH(QString, stored);
    QFETCH(Skin, skin);
    QCOMPARE(kavo::skinFromText(stored), skin);
    // Falling back is not the same as being known. For "Ocean" the skin is sage, whose raw value
    // differs from the stored text, so isKnownSkin must be false; for "sage" the two agree and it
    // must be true.
    QCOMPARE(isKnownSkin(stored), rawValue(skin) == stored);
}

void LookTest::currentSkinFollowsPreference()
{
    // The new home has no stored skin, which gives the default.
    QCOMPARE(currentSkin(), Skin::sage);
    Prefs::set(Prefs::skin, u"forest"_s);
    QCOMPARE(currentSkin(), Skin::forest);
    SkinPicker picker;
    QCOMPARE(picker.selectedSkinText(), u"forest"_s);
    QCOMPARE(picker.shownName(), u"Forest"_s);
}

void LookTest::unknownSkinLooksSageAndSelectsNothing()
{
    Prefs::set(Prefs::skin, u"purple"_s);
    // An unknown value is handled in two ways: drawing code gets sage so that there are colours to
    // paint with, while the picker below reports an empty selection and does not claim that sage
    // was chosen.
    QCOMPARE(currentSkin(), Skin::sage);
    QCOMPARE(accent(), QColor(0x0E, 0x8F, 0x80));
    QCOMPARE(ring(currentSkin()).second, QColor(0x6C, 0xCB, 0x9F));
    SkinPicker picker;
    QCOMPARE(picker.selectedSkinText(), QString());
    QCOMPARE(picker.shownName(), QString());
}

void LookTest::pickerStoresTheChosenSkin()
{
    SkinPicker picker;
    QSignalSpy chosen(&picker, &SkinPicker::skinChosen);
    // findChildren returns siblings in the order they were added, so index 1 is the second swatch;
    // the tooltip check confirms that before the click depends on it.
    const QList<SkinSwatch *> swatches = picker.findChildren<SkinSwatch *>();
    QCOMPARE(swatches.size(), 5);
    QCOMPARE(swatches.at(1)->toolTip(), u"Ocean"_s);
    QTest::mouseClick(swatches.at(1), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), u"ocean"_s);
    // Nothing in the test writes the preference, so the picker must have stored it while handling
    // the click.
    QCOMPARE(Prefs::text(Prefs::skin), u"ocean"_s);
    QCOMPARE(picker.selectedSkinText(), u"ocean"_s);
    // The first swatch is sage, the default; choosing another skin has to leave it unchecked.
    QVERIFY(!swatches.at(0)->isChecked());
}

void LookTest::skinNamesFollowLanguage()
{
    QCOMPARE(name(Skin::sunrise), u"Sunrise"_s);
    Prefs::set(Prefs::language, u"id"_s);
    QCOMPARE(name(Skin::sunrise), u"Fajar"_s);
    // Sage has the same name in both languages, so this line alone would not show that the
    // language changed; Sunrise becoming Fajar does.
    QCOMPARE(name(Skin::sage), u"Sage"_s);
}

void LookTest::meshLayout_data()
{
    QTest::addColumn<Skin>("skin");
    QTest::addColumn<bool>("dark");
    // Gives a light and a dark row per skin. The skin's raw value goes into the row name, so a
    // failure tells which palette is wrong.
    for (Skin skin : allSkins()) {
        QTest::addRow("%s light", qPrintable(rawValue(skin))) << skin << false;
        QTest::addRow("%s dark", qPrintable(rawValue(skin))) << skin << true;
    }
}

void LookTest::meshLayout()
{
    QFETCH(Skin, skin);
    QFETCH(bool, dark);
    const auto m = mesh(skin, dark);
    const QColor d = m[0], e = m[1], c = m[2];
    // The three base colours must differ, or the pattern check below could pass with colours in
    // swapped places.
    QVERIFY(d != e && e != c && c != d);
    // The nine points are stored row by row: d e c, then e d e, then c e d. Indices 0, 2, 6 and 8
    // are therefore the corners, with d at top left and bottom right and c at the other two.
    const std::array<QColor, 9> expected{d, e, c, e, d, e, c, e, d};
    QCOMPARE(m, expected);
}

void LookTest::meshGradientKeepsItsCorners()
{
    QCOMPARE(mesh(Skin::sage, false)[0], QColor(0xEE, 0xF6, 0xF2));
    QCOMPARE(mesh(Skin::ocean, true)[2], QColor(0x0F, 0x2A, 0x44));
    const QImage image = MeshGradient(mesh(Skin::sunrise, false), SkinBackground::restShift).render({64, 40});
    // A pixel's colour may be mixed slightly with its neighbours' even at the corner, so a total
    // difference of 6 over the three channels is allowed.
    QVERIFY(distance(image.pixelColor(0, 0), mesh(Skin::sunrise, false)[0]) <= 6);
    QVERIFY(distance(image.pixelColor(63, 0), mesh(Skin::sunrise, false)[2]) <= 6);
    // At rest the middle point sits 0.06 left of and 0.06 below the exact centre, in fractions of
    // the area.
    QCOMPARE(MeshGradient::centre(SkinBackground::restShift), QPointF(0.44, 0.56));
    // The size in the second argument does not change the result's size: the picture is still 400
    // by 250, so its bottom corners are at y = 249.
    const QImage spread = MeshGradient(mesh(Skin::sunrise, false), 0.08).render({400, 250}, {48, 30});
    QVERIFY(distance(spread.pixelColor(0, 249), mesh(Skin::sunrise, false)[6]) <= 6);
    QVERIFY(distance(spread.pixelColor(399, 249), mesh(Skin::sunrise, false)[8]) <= 6);
}

void LookTest::artlessSkinArtShowsNothing()
{
    SkinArt art;
    art.setPicture(QImage());
    QVERIFY(!art.hasPicture());
    // Without a picture the widget asks for no room, so a layout does not leave a hole for it.
    QCOMPARE(art.sizeHint(), QSize(0, 0));
    QImage picture(800, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    art.setPicture(picture);
    // The hint does not follow the picture's shape: 800 by 400 is 2:1, while 560 by 360 is not.
    QCOMPARE(art.sizeHint(), QSize(560, 360));
}

// ---- Appearance

void LookTest::scheme_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<bool>>("dark");
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("terang") << u"terang"_s << std::optional<bool>(false) << Appearance::light;
    QTest::newRow("gelap") << u"gelap"_s << std::optional<bool>(true) << Appearance::dark;
    // An empty optional means that no appearance is forced and the desktop decides. Unrecognised
    // text ends up here too, including the English word "dark", because the stored words are
    // "terang" and "gelap".
    QTest::newRow("sistem") << u"sistem"_s << std::optional<bool>() << Appearance::system;
    QTest::newRow("english word") << u"dark"_s << std::optional<bool>() << Appearance::system;
    QTest::newRow("empty") << QString() << std::optional<bool>() << Appearance::system;
}

void LookTest::scheme()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<bool>, dark);
    QFETCH(Appearance, appearance);
    QCOMPARE(kavo::scheme(stored), dark);
    QCOMPARE(appearanceFrom(stored), appearance);
}

void LookTest::applyAppearance_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<ColorScheme>("desktop");
    QTest::addColumn<bool>("dark");
    QTest::newRow("gelap") << u"gelap"_s << ColorScheme::light << true;
    QTest::newRow("terang") << u"terang"_s << ColorScheme::dark << false;
    QTest::newRow("sistem, desktop dark") << u"sistem"_s << ColorScheme::dark << true;
    QTest::newRow("sistem, desktop light") << u"sistem"_s << ColorScheme::light << false;
    // A desktop that states no preference gets the light palette.
    QTest::newRow("sistem, desktop unknown") << u"sistem"_s << ColorScheme::unknown << false;
}

void LookTest::applyAppearance()
{
    QFETCH(QString, stored);
    QFETCH(ColorScheme, desktop);
    QFETCH(bool, dark);
    // Sets the desktop before any appearance is applied, so the "sistem" rows have something to
    // follow. The second argument says whether the desktop asks for reduced motion.
    m_home->platform().setDesktopLook(desktop, false);
    // Starts from the opposite of the expected look, so the call under test is a real change. For
    // the "gelap" row this applies "terang" first, and the spy created afterwards counts just the
    // one switch to dark.
    kavo::applyAppearance(dark ? u"terang"_s : u"gelap"_s);
    QSignalSpy changed(&ThemeNotifier::instance(), &ThemeNotifier::changed);
    kavo::applyAppearance(stored);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(isDark(), dark);
    // Compares two truth values: the window colour must be in the darker half exactly when the row
    // expects dark.
    QCOMPARE(QApplication::palette().color(QPalette::Window).lightnessF() < 0.5, dark);
    QCOMPARE(accent(), accent(Skin::sage, dark));
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), accent(Skin::sage, dark));
}

void LookTest::systemAppearanceFollowsTheDesktop()
{
    QObject app;
    Prefs::set(Prefs::appearance, u"sistem"_s);
    kavo::applyAppearance();
    followDesktopLook(&app);
    // Created after the first applyAppearance, so it counts what the desktop change causes and not
    // the set-up.
    QSignalSpy changed(&ThemeNotifier::instance(), &ThemeNotifier::changed);
    m_home->platform().setDesktopLook(ColorScheme::dark, false);
    QCOMPARE(changed.size(), 1);
    QVERIFY(isDark());
    QCOMPARE(accent(), accent(Skin::sage, true));

    // A forced appearance stays what it is whatever the desktop does.
    Prefs::set(Prefs::appearance, u"gelap"_s);
    kavo::applyAppearance();
    m_home->platform().setDesktopLook(ColorScheme::light, false);
    QVERIFY(isDark());
    // No applyAppearance follows, so the light result at the end depends on the stored preference
    // being respected when the desktop changes.
    Prefs::set(Prefs::appearance, u"sistem"_s);
    // The desktop already stood at light, so it goes to dark first; otherwise the next line would
    // set what was already set.
    m_home->platform().setDesktopLook(ColorScheme::dark, false);
    m_home->platform().setDesktopLook(ColorScheme::light, false);
    QVERIFY(!isDark());
}

void LookTest::orangeFollowsAppearance()
{
    QCOMPARE(colorFor(ColorRole::systemOrange), QColor(0xFF, 0x95, 0x00));
    kavo::applyAppearance(u"gelap"_s);
    QCOMPARE(colorFor(ColorRole::systemOrange), QColor(0xFF, 0x9F, 0x0A));
    QCOMPARE(colorFor(ColorRole::accent), QColor(0x34, 0xB3, 0xA2));
    // The role and the plain function are two ways to the same colour and have to agree after a
    // switch to dark.
    QCOMPARE(colorFor(ColorRole::secondaryText), secondaryText());
}

// ---- Symbols

void LookTest::designedSymbolsAreAllDrawn()
{
    const QFontMetricsF metrics(symbolFont(24));
    for (const QString &name : designedSymbols) {
        QVERIFY2(hasSymbol(name), qPrintable(name));
        QVERIFY2(symbolNames().contains(name), qPrintable(name));
        // A codepoint the font lacks would draw an empty box instead of the icon.
        QVERIFY2(metrics.inFontUcs4(symbolCodepoint(name)), qPrintable(name));
    }
    // Goes through the whole symbol table, so a name that no design lists also needs a glyph in
    // the font.
    for (const QString &name : symbolNames())
        QVERIFY2(metrics.inFontUcs4(symbolCodepoint(name)), qPrintable(name));
}

void LookTest::unknownSymbolDrawsNothing()
{
    QVERIFY(!hasSymbol(u"trash.slash.circle"_s));
    QCOMPARE(symbolCodepoint(u"trash.slash.circle"_s), char32_t(0));
    // Must be set up before the first drawing, and the test fails if the message does not arrive.
    // Since the warning comes once per symbol, the two lookups above must not use it up.
    QTest::ignoreMessage(QtWarningMsg, "Kavo: no icon for the symbol \"trash.slash.circle\"");
    // Drawn twice, warned once: a repaint must not repeat the warning.
    QCOMPARE(inkOf(u"trash.slash.circle"_s), 0);
    QCOMPARE(inkOf(u"trash.slash.circle"_s), 0);
    // A control for inkOf: if it returned 0 for everything, the two checks above would pass
    // without proving anything.
    QVERIFY(inkOf(u"trash"_s) > 20);
}

// ---- Ring, springs and the background

void LookTest::ringTop_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QColor>("expected"); // invalid: no arc there
    // At 0 no arc may show, not even a dot from a rounded line end at the start. The invalid
    // colour makes ringTop check for absence.
    QTest::newRow("empty") << 0.0 << false << QColor();
    QTest::newRow("full") << 1.0 << false << QColor(0x0E, 0x8F, 0x80);
    QTest::newRow("low") << 0.95 << true << QColor(0xFF, 0x3B, 0x30);
}

void LookTest::ringTop()
{
    QFETCH(double, fraction);
    QFETCH(bool, low);
    QFETCH(QColor, expected);
    // Without motion the ring shows its fraction as soon as it is on screen, so the pixel can be
    // read without waiting for the sweep.
    qputenv("KAVO_REDUCED_MOTION", "1");
    Ring ring;
    ring.resize(120, 120);
    ring.setFraction(fraction);
    ring.setLow(low);
    ring.show();
    QCOMPARE(ring.shownFraction(), fraction);
    const QColor top = pixel(ring, QPoint(62, 6)); // just right of the start, mid-line
    // The limits leave a wide gap. The red of the low ring and the sage accent are 241 + 84 + 80 =
    // 405 apart, so a tolerance of 60 cannot mistake one for the other.
    if (expected.isValid())
        QVERIFY2(distance(top, expected) < 60, qPrintable(top.name()));
    else
        QVERIFY2(distance(top, QColor(0x0E, 0x8F, 0x80)) > 200, qPrintable(top.name()));
}

void LookTest::ringSweepsInWhenShown()
{
    Ring ring;
    ring.setFraction(0.7);
    // Until it is shown the ring keeps its target back and draws nothing; the sweep starts from 0
    // when it appears.
    QCOMPARE(ring.shownFraction(), 0.0);
    ring.show();
    QTRY_VERIFY(qAbs(ring.shownFraction() - 0.7) < 0.001);
    // A change on a visible ring moves from the shown value to the new one, here downwards.
    ring.setFraction(0.2);
    QTRY_VERIFY(qAbs(ring.shownFraction() - 0.2) < 0.001);
}

void LookTest::springReachesTarget()
{
    Spring spring(0.6, 0.85);
    QSignalSpy moved(&spring, &Spring::valueChanged);
    spring.setTarget(1);
    QVERIFY(spring.isMoving());
    QTRY_VERIFY(!spring.isMoving());
    // A spring approaches its target ever more slowly, so it has to land on the exact value when
    // it stops and not merely close to it.
    QCOMPARE(spring.value(), 1.0);
    // More than two signals show that the value passed through steps in between and did not jump.
    QVERIFY(moved.size() > 2);
}

void LookTest::springJumpsWithReducedMotion()
{
    qputenv("KAVO_REDUCED_MOTION", "1");
    QVERIFY(reducedMotion());
    Spring spring(1.1, 0.8);
    spring.setTarget(5);
    // Checked without running the event loop: the jump must be complete when setTarget returns.
    QVERIFY(!spring.isMoving());
    QCOMPARE(spring.value(), 5.0);
}

void LookTest::desktopWithoutAnimationsReducesMotion()
{
    QObject app;
    followDesktopLook(&app);
    SkinBackground background;
    background.resize(320, 200);
    background.show();
    background.activateWindow(); // only a window in use drifts
    // Establishes that the background really moves first, so that its rest further down can only
    // come from the desktop setting.
    QTRY_VERIFY(background.isBreathing());
    QVERIFY(!reducedMotion());

    // The true asks for reduced motion. The look stays light, so nothing else about the desktop is
    // involved.
    m_home->platform().setDesktopLook(ColorScheme::light, true);
    QVERIFY(reducedMotion());
    // Read directly, without QTRY: a background that is already moving must stop and return to its
    // resting shift during the call above.
    QVERIFY(!background.isBreathing());
    QCOMPARE(background.centreShift(), SkinBackground::restShift);
    Spring spring(1.1, 0.8);
    spring.setTarget(5);
    QVERIFY(!spring.isMoving());
    QCOMPARE(spring.value(), 5.0);
}

void LookTest::backgroundRestsWithReducedMotion()
{
    qputenv("KAVO_REDUCED_MOTION", "1");
    SkinBackground background;
    background.resize(320, 200);
    background.show();
    QVERIFY(!background.isBreathing());
    QCOMPARE(background.centreShift(), SkinBackground::restShift);
}

void LookTest::backgroundBreathesOnScreen()
{
    SkinBackground background;
    background.resize(320, 200);
    QVERIFY(!background.isBreathing());
    background.show();
    background.activateWindow();
    QTRY_VERIFY(background.isBreathing());
    // The drift starts at the resting shift and first grows, so a larger value proves that frames
    // are arriving.
    QTRY_VERIFY(background.centreShift() > SkinBackground::restShift);
    background.hide();
    // Hiding has to stop the animation at once, before any event is processed.
    QVERIFY(!background.isBreathing());
}

void LookTest::mainButtonLabelsReadOnEverySkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("appearance");
    for (const Skin skin : allSkins())
        for (const char *appearance : {"terang", "gelap"})
            QTest::addRow("%s, %s", qPrintable(rawValue(skin)), appearance) << rawValue(skin) << QString::fromLatin1(appearance);
}

// The main buttons are filled with the accent; their label must read on it (4.5:1).
void LookTest::mainButtonLabelsReadOnEverySkin()
{
    QFETCH(QString, skin);
    QFETCH(QString, appearance);
    Prefs::set(Prefs::skin, skin);
    kavo::applyAppearance(appearance);
    // textOn picks the label colour for a given fill, so this tests that choice for the accent of
    // the row's skin and appearance.
    const double ratio = contrastRatio(textOn(accent()), accent());
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    // Checks the formula at its upper end: (1 + 0.05) / (0 + 0.05) = 21.
    QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
}

// Every badge and the result chip read on their fill (4.5:1), and the three kinds of risk
// differ in hue: two coloured ones far apart, the third grey.
void LookTest::badgesReadAndDifferOnEverySkin()
{
    QFETCH(QString, skin);
    QFETCH(QString, appearance);
    Prefs::set(Prefs::skin, skin);
    kavo::applyAppearance(appearance);
    QHash<Risk, QColor> inks;
    for (const Risk risk : {Risk::safe, Risk::review, Risk::inApp}) {
        // Follows the same steps as a badge: the risk's colour is adapted by badgeColour, then
        // split into an ink and a paler fill.
        const TintColours colours = tintColours(badgeColour(color(risk)));
        const double ratio = contrastRatio(colours.ink, colours.fill);
        QVERIFY2(ratio >= 4.5, qPrintable(label(risk) + u": "_s + QString::number(ratio)));
        inks.insert(risk, colours.ink.toHsl());
    }
    const int apart = std::abs(inks[Risk::safe].hslHue() - inks[Risk::review].hslHue());
    // Hue is a circle, so the shorter way round counts: hues of 10 and 350 differ by 340 but are
    // really 20 apart, which would fail.
    QVERIFY2(std::min(apart, 360 - apart) >= 40, qPrintable(QString::number(apart)));
    // A grey has no hue, and QColor reports -1 for it, which could pass the distance check by
    // accident. Requiring some saturation makes sure the two hues mean something.
    QVERIFY(inks[Risk::safe].hslSaturationF() >= 0.3 && inks[Risk::review].hslSaturationF() >= 0.3);
    QVERIFY(inks[Risk::inApp].hslSaturationF() < 0.2);
    // The result chip uses the ordinary text colour on the accent's tint, so it needs its own
    // check.
    const double chip = contrastRatio(primaryText(), tintColours(accent()).fill);
    QVERIFY2(chip >= 4.5, qPrintable(QString::number(chip)));
    kavo::applyAppearance(u"terang"_s);
}

// An idle Kavo must cost nothing: no frames while nobody can see the window or uses it.
void LookTest::backgroundRestsWhenNotInUse_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("inAWindow"); // as in Kavo, where it lies under the panes
    for (const bool inside : {false, true}) {
        const char *where = inside ? "in a window" : "alone";
        QTest::addRow("minimised, %s", where) << u"minimised"_s << inside;
        QTest::addRow("another window active, %s", where) << u"inactive"_s << inside;
    }
}

void LookTest::backgroundRestsWhenNotInUse()
{
    QFETCH(QString, how);
    QFETCH(bool, inAWindow);
    QWidget frame;
    auto *background = new SkinBackground(inAWindow ? &frame : nullptr);
    // Owns the background when it has no parent. Inside the frame this stays null, because the
    // frame deletes its child and a second owner would delete it twice.
    const std::unique_ptr<SkinBackground> alone(inAWindow ? nullptr : background);
    // This is the frame, or the background itself when it stands alone; the steps below then work
    // for both.
    QWidget *window = background->window();
    window->resize(320, 200);
    // The frame has no layout, so the child must be sized by hand. When the background is alone
    // this repeats the line above.
    background->resize(320, 200);
    window->show();
    window->activateWindow();
    QTRY_VERIFY(background->isBreathing());
    // Declared outside the branch so that it lives to the end of the test; closing early, it could
    // hand the focus back to the first window.
    QWidget other;
    if (how == u"minimised"_s) {
        window->showMinimized();
    } else {
        other.show();
        other.activateWindow();
    }
    QTRY_VERIFY(!background->isBreathing());
    const double still = background->centreShift();
    QTest::qWait(600); // a couple of frames, had any been drawn
    // A flag saying "at rest" is not enough: the shift itself must stay frozen over the wait.
    QCOMPARE(background->centreShift(), still);

    if (how == u"minimised"_s)
        window->showNormal();
    window->activateWindow();
    // Resting must not be final; the movement resumes once the window is in use again.
    QTRY_VERIFY(background->isBreathing());
}

// ---- Controls

void LookTest::busyPrimaryButtonKeepsTitle()
{
    PrimaryButton plain(u"Selesai"_s);
    PrimaryButton button(u"Scan Mac"_s, u"magnifyingglass"_s);
    QVERIFY(plain.sizeHint().width() < button.sizeHint().width());
    const QSize idle = button.sizeHint();
    button.setBusy(true);
    QVERIFY(button.isBusy());
    QCOMPARE(button.text(), u"Scan Mac"_s);
    QCOMPARE(button.sizeHint(), idle); // the spinner takes the symbol's place
    // Busy does not mean disabled here: the button keeps its enabled look, so code that must
    // ignore clicks meanwhile has to ask isBusy.
    QVERIFY(button.isEnabled());
    QVERIFY(!button.isSpinning()); // not on screen yet
    button.show();
    QVERIFY(button.isSpinning());
    // Changes the title while the spinner runs, then lets the window be exposed, so the
    // combination of the two is exercised as well.
    button.setText(u"Scan 2 GB"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.text(), u"Scan 2 GB"_s);
    button.setBusy(false);
    QVERIFY(!button.isSpinning());
}

void LookTest::disabledPillIgnoresHover()
{
    // Without motion the outline takes its final opacity at once and can be read straight after
    // the event.
    qputenv("KAVO_REDUCED_MOTION", "1");
    PillButton enabled(u"Buka aplikasi"_s);
    hover(enabled);
    QCOMPARE(enabled.outlineOpacity(), 0.3);
    PillButton disabled(u"Hapus"_s);
    // Disabled before the pointer enters, so the outline must remain at its resting 0.12 and not
    // rise to the hovered 0.3.
    disabled.setEnabled(false);
    hover(disabled);
    QCOMPARE(disabled.outlineOpacity(), 0.12);
}

void LookTest::riskBadge_data()
{
    QTest::addColumn<Risk>("risk");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("safe en") << Risk::safe << u"en"_s << u"Safe"_s;
    QTest::newRow("review en") << Risk::review << u"en"_s << u"Review"_s;
    QTest::newRow("in app en") << Risk::inApp << u"en"_s << u"In the app"_s;
    QTest::newRow("safe id") << Risk::safe << u"id"_s << u"Aman"_s;
    QTest::newRow("review id") << Risk::review << u"id"_s << u"Periksa dulu"_s;
    QTest::newRow("in app id") << Risk::inApp << u"id"_s << u"Lewat aplikasinya"_s;
}

void LookTest::riskBadge()
{
    QFETCH(Risk, risk);
    QFETCH(QString, language);
    QFETCH(QString, text);
    // Set before the badge is made, because its text is looked up in the current language.
    Prefs::set(Prefs::language, language);
    RiskBadge badge(risk);
    QCOMPARE(badge.text(), text);
    const QFontMetricsF metrics(textStyle(TextStyle::caption, QFont::Medium));
    // The text needs at least 16 pixels of padding in total, or the longer Indonesian labels would
    // touch the rounded ends.
    QVERIFY(badge.sizeHint().width() >= metrics.horizontalAdvance(text) + 16);
}

void LookTest::targetIcon_data()
{
    QTest::addColumn<QString>("installedAt"); // relative to the test root, or empty
    QTest::addColumn<bool>("hasApp");
    QTest::addColumn<bool>("found");
    QTest::newRow("system Applications") << u"Applications"_s << true << true;
    QTest::newRow("own Applications only") << u"home/Applications"_s << true << true;
    QTest::newRow("not installed") << QString() << true << false;
    // The picture is on disk in this row, but the target names no app, so it must not be found by
    // chance.
    QTest::newRow("no app named") << u"Applications"_s << false << false;
}

void LookTest::targetIcon()
{
    QFETCH(QString, installedAt);
    QFETCH(bool, hasApp);
    QFETCH(bool, found);
    const QString root = m_home->platform().root();
    if (!installedAt.isEmpty()) {
        QImage picture(64, 64, QImage::Format_ARGB32);
        // Filled with one strong colour, so scaling from 64 to 28 pixels does not alter the middle
        // and a fallback symbol cannot be taken for it.
        picture.fill(Qt::magenta);
        const QString resources = root + u'/' + installedAt + u"/Arc.app/Contents/Resources"_s;
        QVERIFY(QDir().mkpath(resources));
        QVERIFY(picture.save(resources + u"/AppIcon.png"_s));
    }
    CacheTarget target{u"arc"_s, u"Cache Arc"_s, u"note"_s, u"globe"_s, {}};
    if (hasApp)
        target.app = u"Arc"_s;
    // Finding the path is a direct call, checked apart from the icon, which is read in the
    // background; a failure shows which half broke.
    QCOMPARE(TargetIcon::appPath(target).has_value(), found);
    TargetIcon icon(target, m_jobs);
    QTRY_COMPARE(icon.showsAppIcon(), found); // read on a worker
    icon.resize(28, 28);
    const QColor middle = pixel(icon, QPoint(14, 14));
    if (found)
        QCOMPARE(middle, QColor(Qt::magenta));
    else
        QVERIFY(middle != QColor(Qt::magenta));
}

void LookTest::kavoMarkIsOneElement()
{
    KavoMark mark(26);
    QCOMPARE(mark.accessibleName(), u"Kavo"_s);
    // 26 + 26 × 0.35 = 35.1, so the mark must be wider than its icon plus a gap, leaving room for
    // the word beside it.
    QVERIFY(mark.sizeHint().width() > 26 + 26 * 0.35);
    // At a ratio of 1 the icon is 26 pixels wide and (13, 13) is its middle, which must not be
    // transparent.
    QVERIFY(KavoMark::appIcon(26, 1).toImage().pixelColor(13, 13).alpha() > 0);
}

// ---- Pictures for a person to look at: only with KAVO_SHOTS_DIR set.

namespace {

// Builds one page with the shared controls in their various states. The page owns all its widgets;
// with a null parent the caller has to take over the page, as saveShot does.
QWidget *gallery(QThreadPool &jobs, QWidget *parent)
{
    auto *page = new SkinBackground(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);
    column->addWidget(new KavoMark(28, page));
    column->addWidget(new SectionTitle(u"Shared controls"_s, page));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new PrimaryButton(u"Scan Mac"_s, u"magnifyingglass"_s, page));
    auto *busy = new PrimaryButton(u"Cleaning"_s, u"sparkles"_s, page);
    busy->setBusy(true);
    buttons->addWidget(busy);
    auto *off = new PrimaryButton(u"Clean 0 MB"_s, u"sparkles"_s, page);
    off->setEnabled(false);
    buttons->addWidget(off);
    buttons->addWidget(new PrimaryButton(u"Done"_s, {}, page));
    buttons->addStretch();
    column->addLayout(buttons);

    auto *pills = new QHBoxLayout;
    auto *prominent = new PillButton(u"Open app"_s, page);
    prominent->setProminent(true);
    pills->addWidget(prominent);
    pills->addWidget(new PillButton(u"Delete"_s, page));
    auto *hovered = new PillButton(u"Hovered"_s, page);
    // Leaves the pill in its hovered state for the picture, since no leave event is sent.
    hover(*hovered);
    pills->addWidget(hovered);
    auto *disabled = new PillButton(u"Remove"_s, page);
    disabled->setEnabled(false);
    pills->addWidget(disabled);
    for (Risk risk : {Risk::safe, Risk::review, Risk::inApp})
        pills->addWidget(new RiskBadge(risk, page), 0, Qt::AlignVCenter);
    pills->addStretch();
    column->addLayout(pills);

    auto *rings = new QHBoxLayout;
    // The first entry spells out std::pair so that the list's type can be deduced; the bare braces
    // after it take the same type.
    for (const auto &[fraction, low] : {std::pair{0.0, false}, {0.62, false}, {1.0, false}, {0.93, true}}) {
        auto *ring = new Ring(page);
        ring->setFixedSize(96, 96);
        ring->setLineWidth(10);
        ring->setFraction(fraction);
        ring->setLow(low);
        rings->addWidget(ring);
    }
    for (const QString &initials : {u"WA"_s, u"VM"_s, u"MS"_s, u"AR"_s, u"PW"_s, u"TR"_s})
        rings->addWidget(new Avatar(initials, 32, page));
    rings->addStretch();
    column->addLayout(rings);

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    const QStringList names = symbolNames();
    for (int i = 0; i < names.size(); ++i)
        grid->addWidget(new IconTile(names.at(i), {}, page), i / 15, i % 15);
    // Row 3 is free as long as there are at most 45 symbols, which fill rows 0 to 2. With more,
    // tiles would share these cells.
    grid->addWidget(new TargetIcon(CacheTarget{u"npm"_s, u"npm"_s, {}, u"cube"_s, {}}, jobs, page), 3, 0);
    grid->addWidget(new IconTile(u"trash"_s, systemOrange(), page), 3, 1);
    // An empty column after the fifteen takes up the spare width, keeping the tiles close together
    // on the left.
    grid->setColumnStretch(15, 1);
    column->addLayout(grid);
    column->addWidget(new SkinPicker(page));
    column->addStretch();
    return page;
}

// Stands in for a skin picture: soft hills under a sky, enough to judge blur and fade.
QImage landscape()
{
    QImage picture(840, 480, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(0x9F, 0xC9, 0xE8));
    sky.setColorAt(1, QColor(0xF6, 0xE3, 0xC4));
    painter.fillRect(picture.rect(), sky);
    const QColor hills[] = {QColor(0x7D, 0xA8, 0x8C), QColor(0x4E, 0x86, 0x6E), QColor(0x2F, 0x5E, 0x4E)};
    // Painted from back to front, each hill darker and starting 50 pixels lower at the left edge,
    // at 300, 350 and 400, so the nearer ones cover the farther ones.
    for (int i = 0; i < 3; ++i) {
        QPainterPath hill(QPointF(0, 480));
        hill.lineTo(0, 300 + i * 50);
        hill.cubicTo(260, 200 + i * 60, 520, 380 + i * 20, 840, 260 + i * 50);
        // Ends at the bottom right; filling closes the path along the bottom edge.
        hill.lineTo(840, 480);
        painter.fillPath(hill, hills[i]);
    }
    return picture;
}

QWidget *dial(QWidget *parent)
{
    auto *page = new SkinBackground(parent);
    auto *art = new SkinArt(page);
    art->setPicture(landscape());
    auto *ring = new Ring(page);
    ring->setLineWidth(14);
    ring->setFraction(0.64);
    auto *stack = new QGridLayout(page);
    // Art and ring share one cell so that they overlap. The ring was created later and therefore
    // lies on top.
    stack->addWidget(art, 0, 0, Qt::AlignCenter);
    stack->addWidget(ring, 0, 0, Qt::AlignCenter);
    ring->setFixedSize(220, 220);
    return page;
}

// Takes ownership of the content: it becomes a child of the local window and is deleted with it on
// return, so a page can be used for one shot. A failed QVERIFY leaves this helper and marks the
// test as failed, but the caller carries on.
void saveShot(QWidget *content, QSize size, const QString &path)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(&window);
    layout->addWidget(content);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(path));
}

} // namespace

void LookTest::figuresRollOnlyWhenTheyChange_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void LookTest::figuresRollOnlyWhenTheyChange()
{
    QFETCH(bool, reduced);
    if (reduced)
        qputenv("KAVO_REDUCED_MOTION", "1");
    RollingLabel label;
    label.setText(u"6.6 GB"_s);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // repaint draws immediately, without waiting for the event loop, so the next check sees the
    // label after a paint.
    label.repaint();
    QVERIFY2(!label.isRolling(), "the first figure appears without a roll");
    // Setting the same text again must not count as a change.
    label.setText(u"6.6 GB"_s);
    label.repaint();
    QVERIFY(!label.isRolling());
    label.setText(u"7.1 GB"_s);
    label.repaint();
    // The same step has two outcomes: with motion the new figure must be rolling by now, with
    // reduced motion it must already stand still.
    QCOMPARE(label.isRolling(), !reduced);
    QTRY_VERIFY(!label.isRolling());
    QCOMPARE(label.text(), u"7.1 GB"_s);
    qunsetenv("KAVO_REDUCED_MOTION");
}

void LookTest::shots()
{
    const QString folder = qEnvironmentVariable("KAVO_SHOTS_DIR");
    // Skipped in a normal run; the pictures are for the eye, and apart from exposing and saving
    // nothing about them is checked.
    if (folder.isEmpty())
        QSKIP("set KAVO_SHOTS_DIR to write pictures of the controls");
    QVERIFY(QDir().mkpath(folder));
    // Comes before reduced motion is switched on below, because a roll could not be caught halfway
    // without motion.
    PrimaryButton rolling(u"Clean 1.2 GB"_s, u"sparkles"_s);
    rolling.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rolling));
    rolling.setText(u"Clean 1.8 GB"_s);
    QTest::qWait(110); // a frame in the middle of the roll
    QVERIFY(rolling.grab().save(folder + u"/rolling-title.png"_s));
    // From here on movement is off, so rings and springs stand at their final values and the
    // pictures do not depend on timing.
    qputenv("KAVO_REDUCED_MOTION", "1");
    for (const QString &skin : {u"sage"_s, u"sunrise"_s, u"graphite"_s}) {
        Prefs::set(Prefs::skin, skin);
        for (const QString &appearance : {u"terang"_s, u"gelap"_s}) {
            // Skin and appearance are both set before the pages are built, so the widgets start
            // out with the right colours.
            kavo::applyAppearance(appearance);
            // Gives names such as sage-terang.png and sage-terang-dial.png. Three skins, two
            // appearances and two pages make twelve files, besides the rolling title.
            const QString name = folder + u'/' + skin + u'-' + appearance;
            saveShot(gallery(m_jobs, nullptr), QSize(760, 600), name + u".png"_s);
            saveShot(dial(nullptr), QSize(900, 560), name + u"-dial.png"_s);
        }
    }
}

// Supplies main, creates the application object the widgets need and runs the slots. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(LookTest)
#include "tst_look.moc"
