// SPDX-License-Identifier: GPL-3.0-or-later
// Renders Kavo's screens in demonstration mode into PNG files, to look at them:
//   kavo-shots OUTDIR
// Every pane in light and dark, and the Home pane in every skin. It runs in a throw-away
// world (preferences and home folder in a temporary folder), so it changes nothing of yours;
// run it with QT_QPA_PLATFORM=offscreen where there is no display.
#include "core/Prefs.h"
#include "engine/platform/fake/FakePlatform.h"
#include "look/Skin.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace kavo;
using namespace Qt::StringLiterals;

namespace {

constexpr std::pair<Pane, const char *> panes[] = {
    {Pane::home, "home"},   {Pane::cache, "cache"}, {Pane::leftovers, "leftovers"}, {Pane::trash, "trash"},
    {Pane::large, "large"}, {Pane::apps, "apps"},   {Pane::appdata, "appdata"},     {Pane::map, "map"},
    {Pane::history, "history"}, {Pane::settings, "settings"},
};

// Declines every question: the screenshots must never start a removal.
class DecliningPrompt : public Prompt {
public:
    int choose(const PromptRequest &request) override { return int(request.buttons.size()) - 1; }
};

void save(QWidget &window, const QString &path)
{
    QTest::qWait(400); // let entrance animations settle
    if (!window.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kavo-shots OUTDIR\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir world;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, world.path() + u"/config"_s);
    FakePlatform::installAt(world.path());
    // Demonstration mode lists the sample applications that exist; give it their bundles.
    for (const char *app : {"Safari", "Xcode", "Keynote", "Numbers", "Pages"})
        QDir().mkpath(world.path() + u"/Applications/%1.app/Contents"_s.arg(QLatin1StringView(app)));
    Prefs::set(Prefs::demo, true);
    Prefs::set(Prefs::autoUpdateCheck, false);

    Model model(std::make_unique<DecliningPrompt>());
    MainWindow window(model);
    window.resize(1100, 720);
    window.show();
    for (const char *appearance : {"terang", "gelap"}) {
        Prefs::set(Prefs::appearance, QString::fromLatin1(appearance));
        applyAppearance(QString::fromLatin1(appearance));
        window.rebuild();
        for (const auto &[pane, name] : panes) {
            model.setPane(pane);
            save(window, u"%1/%2-%3.png"_s.arg(out, QLatin1StringView(name), QLatin1StringView(appearance)));
        }
    }
    model.setPane(Pane::home);
    for (const Skin skin : allSkins()) {
        Prefs::set(Prefs::skin, rawValue(skin));
        window.rebuild();
        save(window, u"%1/skin-%2.png"_s.arg(out, rawValue(skin)));
    }
    return 0;
}
