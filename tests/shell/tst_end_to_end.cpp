// SPDX-License-Identifier: GPL-3.0-or-later
// Kavo from its entry point to a cleaned disk: the real Linux platform in a throw-away home
// (HOME and the XDG folders point into a temporary folder before Qt starts), the question
// dialog answered as a user would, and the files checked on disk afterwards.
//
// The test also watches every folder the interface thread opens below that home while the
// scans run: a scan that measured on the interface thread would freeze the window, so any
// such folder fails the test.
#include "core/Format.h"
#include "core/Prefs.h"
#include "engine/Engine.h"
#include "model/Model.h"
#include "shell/Identity.h"
#include "shell/KavoApp.h"
#include "support/ModelFixture.h"
#include "support/TestHome.h"
#include "window/CategoryContent.h"
#include "window/CategoryPage.h"
#include "window/CheckRow.h"
#include "window/HomeView.h"
#include "window/MainView.h"
#include "window/MainWindow.h"
#include "window/Sidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kavo;
using namespace Qt::StringLiterals;

// ---- Folders opened by the interface thread -------------------------------------------

namespace watch {

std::atomic<bool> active{false};
pthread_t interfaceThread;
std::string home; // with a trailing slash
std::string config; // the preferences and the login item: read on the interface thread by design
std::mutex lock;
std::vector<std::string> opened;

// A folder opened by a relative name under a descriptor: only a walk does that.
void note(const char *path, bool relativeToDescriptor)
{
    if (!active.load() || !pthread_equal(pthread_self(), interfaceThread) || !path)
        return;
    if (!relativeToDescriptor
        && (std::strncmp(path, home.c_str(), home.size()) != 0 || std::strncmp(path, config.c_str(), config.size()) == 0))
        return;
    const std::lock_guard guard(lock);
    opened.emplace_back(relativeToDescriptor ? std::string("(walk) ") + path : std::string(path));
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace watch

// The test's own definitions come before the C library's for every library the process
// loads (the executable is linked with -rdynamic), so each opening of a folder passes here.
extern "C" {

#define KAVO_WATCH_OPEN(name)                                                                                        \
    int name(const char *path, int flags, ...)                                                                      \
    {                                                                                                                \
        va_list arguments;                                                                                           \
        va_start(arguments, flags);                                                                                  \
        const mode_t mode = watch::modeArgument(flags, arguments);                                                   \
        va_end(arguments);                                                                                           \
        static const auto next = watch::real<int (*)(const char *, int, ...)>(#name);                               \
        const int fd = next(path, flags, mode);                                                                      \
        if (fd >= 0 && (flags & O_DIRECTORY))                                                                        \
            watch::note(path, false);                                                                                \
        return fd;                                                                                                   \
    }

#define KAVO_WATCH_OPENAT(name)                                                                                      \
    int name(int dirfd, const char *path, int flags, ...)                                                           \
    {                                                                                                                \
        va_list arguments;                                                                                           \
        va_start(arguments, flags);                                                                                  \
        const mode_t mode = watch::modeArgument(flags, arguments);                                                   \
        va_end(arguments);                                                                                           \
        static const auto next = watch::real<int (*)(int, const char *, int, ...)>(#name);                          \
        const int fd = next(dirfd, path, flags, mode);                                                               \
        if (fd >= 0 && (flags & O_DIRECTORY))                                                                        \
            watch::note(path, dirfd != AT_FDCWD && path[0] != '/');                                          \
        return fd;                                                                                                   \
    }

KAVO_WATCH_OPEN(open)
KAVO_WATCH_OPEN(open64)
KAVO_WATCH_OPENAT(openat)
KAVO_WATCH_OPENAT(openat64)

DIR *opendir(const char *path)
{
    static const auto next = watch::real<DIR *(*)(const char *)>("opendir");
    DIR *dir = next(path);
    if (dir)
        watch::note(path, false);
    return dir;
}

} // extern "C"

// ---- The test ---------------------------------------------------------------------------

namespace {

QString homePath;

QString inHome(const QString &relative)
{
    return homePath + u'/' + relative;
}

// The Trash as the desktop keeps it, from the XDG data folder the test set.
QString trashDir()
{
    return inHome(u".local/share/Trash"_s);
}

// The original path recorded for a trashed item, or nothing when it is not in the Trash.
QString trashedFrom(const QString &name)
{
    QSettings info(trashDir() + u"/info/"_s + name + u".trashinfo"_s, QSettings::IniFormat);
    if (!QFileInfo::exists(trashDir() + u"/files/"_s + name))
        return {};
    return QUrl::fromPercentEncoding(info.value(u"Trash Info/Path"_s).toString().toUtf8());
}

// Answers the next question with its confirming (destructive) choice once it is on screen,
// and keeps its title.
void confirmNextQuestion(QObject *context, QString *title)
{
    auto *poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context, [poll, title] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                *title = box->text();
                poll->deleteLater();
                button->click();
            }
        }
    });
    poll->start();
}

template <typename T>
T *visibleChild(QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

using test::settled;

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scanTickCleanAndRestore();
    void cleanupTestCase();

private:
    void buildHome();
    void clickSidebar(Pane pane);
    MainView *mainView() const;

    std::unique_ptr<KavoApp> m_app;
    QString m_download, m_leftover;
    qint64 m_cacheBytes = 0, m_downloadBytes = 0, m_leftoverBytes = 0;
};

void EndToEndTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    buildHome();
    Prefs::set(Prefs::autoUpdateCheck, false); // no network here
    watch::interfaceThread = pthread_self();
    watch::active = true; // the first refresh starts with the application
    KavoApp::setUpLoginItemOnce();
    m_app = std::make_unique<KavoApp>(false);
    QVERIFY(m_app->mainWindow());
    QVERIFY(QTest::qWaitForWindowExposed(m_app->mainWindow()));
    QTRY_VERIFY_WITH_TIMEOUT(settled(m_app->model()), 30000);
}

// A home with two caches, an untouched leftover of a removed application, two downloads
// and a document that nothing may touch.
void EndToEndTest::buildHome()
{
    test::writeFileOfSize(inHome(u".cache/Homebrew/downloads/bottle.tar.gz"_s), 2'000'000);
    test::writeFileOfSize(inHome(u".npm/_cacache/content-v2/sha512/blob"_s), 1'000'000);

    m_leftover = inHome(u".config/com.example.Gone"_s);
    test::allocateFile(m_leftover + u"/library.db"_s, 120'000'000);
    test::setModified(m_leftover, QDateTime::currentDateTime().addDays(-40));

    m_download = inHome(u"Downloads/movie.mkv"_s);
    test::allocateFile(m_download, 3'000'000);
    test::allocateFile(inHome(u"Downloads/notes.txt"_s), 100'000);

    test::writeFile(inHome(u"Documents/report.txt"_s), "keep me");
    // Written data may still gain blocks (the file system's own bookkeeping) once it reaches
    // the disk; after this the sizes measured here are the ones the clean will find.
    ::sync();
    m_cacheBytes = Engine::size(inHome(u".cache/Homebrew"_s)) + Engine::size(inHome(u".npm/_cacache"_s));
    m_leftoverBytes = Engine::size(m_leftover);
    m_downloadBytes = Engine::size(m_download);
}

MainView *EndToEndTest::mainView() const
{
    return m_app->mainWindow()->findChild<MainView *>();
}

void EndToEndTest::clickSidebar(Pane pane)
{
    Sidebar *sidebar = mainView()->sidebar();
    const QRect row = sidebar->visualItemRect(sidebar->itemFor(pane));
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, row.center());
}

void EndToEndTest::scanTickCleanAndRestore()
{
    Model &model = m_app->model();
    auto *home = qobject_cast<HomeView *>(mainView()->currentPage());
    QVERIFY(home);

    // Scan.
    auto *scan = visibleChild<QPushButton>(home, u"scanButton"_s);
    QVERIFY(scan);
    QCOMPARE(scan->text(), u"Scan computer"_s);
    QTest::mouseClick(scan, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::results, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(settled(model), 30000);
    QCOMPARE(model.leftovers().size(), 1);
    QCOMPARE(model.leftovers().first().url, m_leftover);

    // Tick the large download on its page, then go back Home.
    QTRY_VERIFY(visibleChild<QWidget>(home, u"categoryRowLarge"_s));
    auto *open = visibleChild<QWidget>(home, u"categoryRowLarge"_s)->findChild<QToolButton *>(u"categoryOpen"_s);
    QVERIFY(open);
    QTest::mouseClick(open, Qt::LeftButton);
    auto *page = qobject_cast<CategoryPage *>(mainView()->currentPage());
    QVERIFY(page);
    CheckRow *movie = nullptr;
    for (CheckRow *row : page->content()->findChildren<CheckRow *>())
        movie = row->content().title == u"movie.mkv"_s ? row : movie;
    QVERIFY(movie);
    QVERIFY(!movie->isOn());
    QTest::mouseClick(movie->tickBox(), Qt::LeftButton);
    QCOMPARE(model.largeChosen(), QSet<QString>{m_download});
    clickSidebar(Pane::home);
    QCOMPARE(mainView()->currentPage(), home);

    // Clean, answering the question.
    auto *clean = visibleChild<QPushButton>(home, u"cleanButton"_s);
    QVERIFY(clean);
    const qint64 selected = m_cacheBytes + m_leftoverBytes + m_downloadBytes;
    QCOMPARE(model.selectedTotal(), selected);
    QTRY_COMPARE(clean->text(), u"Clean "_s + fmt(selected));
    QString question;
    confirmNextQuestion(this, &question);
    // The two readings of the disk the clean compares: before it, and when it is done.
    const qint64 freeBefore = model.free();
    qint64 freeWhenDone = -1;
    const auto doneReading = connect(&model, &Model::phaseChanged, this, [&model, &freeWhenDone] {
        if (model.phase() == Phase::done)
            freeWhenDone = model.free();
    });
    QTest::mouseClick(clean, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::done, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(settled(model), 30000);
    disconnect(doneReading);
    watch::active = false;
    QCOMPARE(question, u"Clean %1?"_s.arg(fmt(selected)));
    QVERIFY(freeWhenDone >= 0);
    // What came back is what the disk says came back (it also counts the freed folders, and
    // whatever else ran on the machine meanwhile: other tests under ctest -j), and never
    // less than the caches measured before the clean.
    const qint64 freed = std::max(freeWhenDone - freeBefore, m_cacheBytes);

    // The disk: caches gone, leftover and download in the Trash under their own paths,
    // everything else where it was.
    QVERIFY(!QFileInfo::exists(inHome(u".cache/Homebrew/downloads/bottle.tar.gz"_s)));
    QVERIFY(!QFileInfo::exists(inHome(u".npm/_cacache/content-v2/sha512/blob"_s)));
    QVERIFY(!QFileInfo::exists(m_leftover));
    QVERIFY(!QFileInfo::exists(m_download));
    QCOMPARE(trashedFrom(u"com.example.Gone"_s), m_leftover);
    QCOMPARE(trashedFrom(u"movie.mkv"_s), m_download);
    QVERIFY(QFileInfo::exists(inHome(u"Downloads/notes.txt"_s)));
    QVERIFY(QFileInfo::exists(inHome(u"Documents/report.txt"_s)));

    // The desktop's own tools can restore them: trash-cli lists both under their paths.
    QProcess list;
    list.start(QStandardPaths::findExecutable(u"trash-list"_s), {});
    QVERIFY2(list.waitForFinished(30000), "trash-list comes with trash-cli");
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(listed.contains(m_leftover) && listed.contains(m_download), qPrintable(listed));

    // The log.
    const QStringList log = test::logMessages();
    QVERIFY2(log.contains(u"sisa aplikasi: trash "_s + m_leftover), qPrintable(log.join(u'\n')));
    QVERIFY2(log.contains(u"clean: trash "_s + m_download), qPrintable(log.join(u'\n')));
    QCOMPARE(log.last(), u"clean: dibebaskan %1, ke Trash %2"_s.arg(fmt(freed), fmt(m_leftoverBytes + m_downloadBytes)));

    // The done screen's figures.
    QCOMPARE(model.lastFreed(), freed);
    QCOMPARE(model.lastMoved(), m_leftoverBytes + m_downloadBytes);
    QTRY_VERIFY(visibleChild<QLabel>(home, u"doneTitle"_s) && visibleChild<QLabel>(home, u"doneSentence"_s));
    auto *title = visibleChild<QLabel>(home, u"doneTitle"_s);
    auto *sentence = visibleChild<QLabel>(home, u"doneSentence"_s);
    QCOMPARE(title->text(), u"%1 cleaned up"_s.arg(fmt(freed + m_leftoverBytes + m_downloadBytes)));
    QCOMPARE(sentence->text(), u"%1 back right away, %2 moved to the Trash. %3 free now."_s.arg(
                                   fmt(freed), fmt(m_leftoverBytes + m_downloadBytes), fmt(model.free())));

    // No scan measured anything on the interface thread.
    const std::lock_guard guard(watch::lock);
    QStringList opened;
    for (const std::string &path : watch::opened)
        opened.append(QString::fromStdString(path));
    QVERIFY2(opened.isEmpty(), qPrintable(u"folders opened on the interface thread:\n"_s + opened.join(u'\n')));
}

void EndToEndTest::cleanupTestCase()
{
    watch::active = false;
    m_app.reset();
}

// The environment must be in place before Qt and GLib read it, so this test has its own
// entry point: the same start as Kavo's, in a home of its own.
int main(int argc, char *argv[])
{
    QTemporaryDir world;
    if (!world.isValid())
        return 1;
    homePath = world.path() + u"/home"_s;
    QDir().mkpath(homePath);
    const auto set = [](const char *name, const QString &value) { qputenv(name, QFile::encodeName(value)); };
    set("HOME", homePath);
    set("XDG_CONFIG_HOME", homePath + u"/.config"_s);
    set("XDG_DATA_HOME", homePath + u"/.local/share"_s);
    set("XDG_STATE_HOME", homePath + u"/.local/state"_s);
    set("XDG_CACHE_HOME", homePath + u"/.cache"_s);
    qunsetenv("XDG_DOWNLOAD_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    watch::home = QFile::encodeName(homePath).toStdString() + '/';
    watch::config = watch::home + ".config/";

    QApplication app(argc, argv);
    describeApplication();
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_end_to_end.moc"
