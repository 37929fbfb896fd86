// SPDX-License-Identifier: GPL-3.0-or-later
// The Duplicates page: a search of the personal folders, the oldest copy kept, a group never
// emptied.
#include "look/PrimaryButton.h"
#include "support/ModelFixture.h"
#include "window/CategoryPage.h"
#include "window/CheckRow.h"
#include "window/DuplicatesContent.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kavo;

namespace {

const QByteArray photo(1'500'000, 'p');

void writeCopy(test::ModelFixture &fixture, const QString &relative, int daysOld)
{
    const QString path = fixture.home.path(relative);
    test::writeFile(path, photo);
    test::setModified(path, QDateTime::currentDateTime().addDays(-daysOld));
}

// One group of two copies: the older one in Pictures, which stays, and a newer one in Music.
void writeOneGroup(test::ModelFixture &fixture)
{
    writeCopy(fixture, u"Pictures/a.jpg"_s, 30);
    writeCopy(fixture, u"Music/a.jpg"_s, 3);
}

// A second content of the same size, so two groups are found.
void writeOther(test::ModelFixture &fixture, const QString &relative, int daysOld)
{
    const QString path = fixture.home.path(relative);
    test::writeFile(path, QByteArray(photo.size(), 'v'));
    test::setModified(path, QDateTime::currentDateTime().addDays(-daysOld));
}

} // namespace

class DuplicatesPageTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_numbers = std::make_unique<test::EnglishNumbers>();
        m_fixture = std::make_unique<test::ModelFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_numbers.reset();
    }

    // Copies in the personal folders are listed, the oldest unticked; copies in hidden
    // folders, the data areas and the caches are never offered.
    void findsCopiesAndKeepsTheOldest()
    {
        writeCopy(*m_fixture, u"Pictures/trip.jpg"_s, 300);
        writeCopy(*m_fixture, u"Documents/trip.jpg"_s, 20);
        writeCopy(*m_fixture, u"Downloads/trip (1).jpg"_s, 2);
        writeCopy(*m_fixture, u".secret/trip.jpg"_s, 400);
        writeCopy(*m_fixture, u".config/app/trip.jpg"_s, 400);
        writeCopy(*m_fixture, u".cache/thumbs/trip.jpg"_s, 400);
        Model &model = m_fixture->startSettled();
        CategoryPage page(model, Pane::duplicates);
        DuplicatesContent *content = page.duplicates();
        QVERIFY(content);
        QVERIFY(content->searchButton());
        content->searchButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(content->rowFor(m_fixture->home.path(u"Pictures/trip.jpg"_s)), 20000);

        QCOMPARE(model.duplicates().size(), 1);
        QCOMPARE(model.duplicates().first().copies.size(), 3);
        const CheckRow *kept = content->rowFor(m_fixture->home.path(u"Pictures/trip.jpg"_s));
        QVERIFY(!kept->isOn());
        QVERIFY(content->rowFor(m_fixture->home.path(u"Documents/trip.jpg"_s))->isOn());
        QVERIFY(content->rowFor(m_fixture->home.path(u"Downloads/trip (1).jpg"_s))->isOn());
        QVERIFY(kept->openButton());
        QCOMPARE(kept->content().subtitle.section(u" · "_s, 0, 0), u"~/Pictures"_s);
        QVERIFY(content->trashButton()->isEnabled());
        QCOMPARE(content->trashButton()->text(), u"Move 2 files (3 MB) to Trash"_s);
    }

    // Ticking the last unticked copy is refused: the row unticks itself back and the group
    // says why; once another copy is unticked, it may be ticked.
    void aGroupIsNeverEmptied()
    {
        writeOneGroup(*m_fixture);
        Model &model = m_fixture->startSettled();
        CategoryPage page(model, Pane::duplicates);
        DuplicatesContent *content = page.duplicates();
        model.findDuplicates();
        const QString older = m_fixture->home.path(u"Pictures/a.jpg"_s);
        const QString newer = m_fixture->home.path(u"Music/a.jpg"_s);
        QTRY_VERIFY_WITH_TIMEOUT(content->rowFor(older), 20000);

        content->rowFor(older)->tickBox()->click();
        QVERIFY(!content->rowFor(older)->isOn());
        QVERIFY(content->rowFor(newer)->isOn());
        QVERIFY(content->noteFor(older)->isVisibleTo(&page));
        QCOMPARE(model.duplicateTicked(), QSet<QString>{newer});

        content->rowFor(newer)->tickBox()->click();
        QVERIFY(!content->rowFor(newer)->isOn());
        QVERIFY(!content->noteFor(older)->isVisibleTo(&page));
        QVERIFY(!content->trashButton()->isEnabled());

        content->rowFor(older)->tickBox()->click();
        QVERIFY(content->rowFor(older)->isOn());
        QCOMPARE(model.duplicateTicked(), QSet<QString>{older});
        QVERIFY(!model.tickDuplicate(newer, true));
        QCOMPARE(model.duplicateTicked(), QSet<QString>{older});
    }

    // While the search runs the measuring card shows, and the search cannot start twice.
    // Move to Trash asks first, naming how many copies and how much, then moves the ticked
    // copies through the removal pipeline; the kept copy stays and the group goes.
    void movesTheTickedCopiesToTheTrash()
    {
        writeCopy(*m_fixture, u"Pictures/trip.jpg"_s, 300);
        writeCopy(*m_fixture, u"Documents/trip.jpg"_s, 20);
        writeCopy(*m_fixture, u"Downloads/trip (1).jpg"_s, 2);
        Model &model = m_fixture->startSettled();
        CategoryPage page(model, Pane::duplicates);
        model.findDuplicates();
        QTRY_VERIFY_WITH_TIMEOUT(page.duplicates()->trashButton(), 20000);

        m_fixture->prompt->answer = 1; // cancel: nothing moves
        page.duplicates()->trashButton()->click();
        QCOMPARE(m_fixture->prompt->asked.size(), 1);
        QCOMPARE(m_fixture->prompt->asked.first().title, u"Move 2 copies (3 MB) to the Trash?"_s);
        QVERIFY(QFile::exists(m_fixture->home.path(u"Documents/trip.jpg"_s)));

        m_fixture->prompt->answer = 0;
        page.duplicates()->trashButton()->click();
        KAVO_WAIT_SETTLED(model);
        QTRY_VERIFY(model.duplicates().isEmpty());
        QVERIFY(QFile::exists(m_fixture->home.path(u"Pictures/trip.jpg"_s)));
        QVERIFY(!QFile::exists(m_fixture->home.path(u"Documents/trip.jpg"_s)));
        QVERIFY(!QFile::exists(m_fixture->home.path(u"Downloads/trip (1).jpg"_s)));
        QCOMPARE(QDir(m_fixture->home.platform().trashFilesDir()).entryList(QDir::Files).size(), 2);
        QVERIFY(model.result() && model.result()->startsWith(u"2 copies (3 MB) moved to the Trash"_s));
        QVERIFY(model.duplicateTicked().isEmpty());
        QTRY_VERIFY(!page.duplicates()->trashButton()); // the list gave way to its empty state
    }

    void aGroupWhoseKeptCopyWentKeepsItsCopies_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("kept copy gone") << false;
        QTest::newRow("kept copy edited to the same size") << true;
    }

    // The copy kept went or was edited (even to the same size) since the search: its group's
    // ticked copies stay where they are.
    void aGroupWhoseKeptCopyWentKeepsItsCopies()
    {
        QFETCH(bool, edited);
        writeOneGroup(*m_fixture);
        writeOther(*m_fixture, u"Videos/b.mov"_s, 30);
        writeOther(*m_fixture, u"Backup/b.mov"_s, 3);
        Model &model = m_fixture->startSettled();
        model.findDuplicates();
        QTRY_VERIFY_WITH_TIMEOUT(model.duplicates().size() == 2, 20000);
        const QString kept = m_fixture->home.path(u"Pictures/a.jpg"_s);
        if (edited)
            test::writeFile(kept, QByteArray(photo.size(), 'e')); // same size, modified now
        else
            QVERIFY(QFile::remove(kept));
        model.trashDuplicates();
        KAVO_WAIT_SETTLED(model);
        QVERIFY(QFile::exists(m_fixture->home.path(u"Music/a.jpg"_s)));
        QVERIFY(!QFile::exists(m_fixture->home.path(u"Backup/b.mov"_s)));
        QVERIFY2(model.result() && model.result()->contains(u"1 copy stays"_s), qPrintable(model.result().value_or(QString())));
    }

    // Stopped, the search ends at once and the groups found before stay.
    void aSearchCanBeStopped()
    {
        writeOneGroup(*m_fixture);
        Model &model = m_fixture->startSettled();
        model.findDuplicates();
        QTRY_VERIFY_WITH_TIMEOUT(!model.searchingDuplicates(), 20000);
        const QList<DuplicateGroup> found = model.duplicates();
        QCOMPARE(found.size(), 1);
        writeCopy(*m_fixture, u"Videos/a.jpg"_s, 1);
        model.findDuplicates();
        model.stopDuplicateSearch();
        QTRY_VERIFY_WITH_TIMEOUT(!model.searchingDuplicates(), 20000);
        QCOMPARE(model.duplicates(), found);
    }

    void showsTheMeasuringCardWhileSearching()
    {
        writeOneGroup(*m_fixture);
        Model &model = m_fixture->startSettled();
        CategoryPage page(model, Pane::duplicates);
        auto *card = page.findChild<QWidget *>(u"measuring"_s);
        QVERIFY(card);
        QVERIFY(!card->isVisibleTo(&page));
        QSignalSpy searching(&model, &Model::searchingDuplicatesChanged);
        model.findDuplicates();
        QVERIFY(model.searchingDuplicates());
        QVERIFY(card->isVisibleTo(&page));
        QVERIFY(!page.duplicates()->searchButton()->isEnabled());
        QVERIFY(page.duplicates()->findChild<QAbstractButton *>(u"stop"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!model.searchingDuplicates(), 20000);
        QVERIFY(!card->isVisibleTo(&page));
        QCOMPARE(searching.size(), 2);
        QCOMPARE(model.duplicateProgress().step, Engine::DuplicateProgress::Step::done);
    }

    // A search that ends with the same groups keeps their rows (and the keyboard's place in
    // them); the buttons follow the search.
    void aSearchKeepsTheRowsOfUnchangedGroups()
    {
        writeOneGroup(*m_fixture);
        Model &model = m_fixture->startSettled();
        CategoryPage page(model, Pane::duplicates);
        DuplicatesContent *content = page.duplicates();
        model.findDuplicates();
        const QString older = m_fixture->home.path(u"Pictures/a.jpg"_s);
        QTRY_VERIFY_WITH_TIMEOUT(content->rowFor(older), 20000);
        QTRY_VERIFY(content->searchButton()->isEnabled());
        const QPointer<CheckRow> row = content->rowFor(older);
        const QPointer<QAbstractButton> stop = content->findChild<QAbstractButton *>(u"stop"_s);
        QVERIFY(stop && !stop->isVisibleTo(&page));

        model.findDuplicates();
        QVERIFY(!content->searchButton()->isEnabled());
        QVERIFY(!content->trashButton()->isEnabled());
        QVERIFY(stop->isVisibleTo(&page));
        QTRY_VERIFY_WITH_TIMEOUT(content->searchButton()->isEnabled(), 20000);
        QVERIFY(stop && !stop->isVisibleTo(&page));
        QVERIFY(content->trashButton()->isEnabled());
        QVERIFY(row);
        QCOMPARE(content->rowFor(older), row.data());
    }

    // A home that cannot be opened is a failed search, never "no duplicate files". (Made a
    // file rather than unreadable: the tests may run as root.)
    void anUnopenableHomeIsAFailure()
    {
        Model &model = m_fixture->startSettled();
        CategoryPage page(model, Pane::duplicates);
        const QString home = m_fixture->home.home();
        QVERIFY(QDir(home).removeRecursively());
        test::writeFile(home, "not a folder");
        model.findDuplicates();
        QTRY_VERIFY_WITH_TIMEOUT(!model.searchingDuplicates(), 20000);
        QVERIFY2(model.result() && model.result()->contains(u"could not read ~"_s),
                 qPrintable(model.result().value_or(QString())));
        QVERIFY(!model.duplicatesSearchedAt());
        const auto *empty = page.duplicates()->findChild<QLabel *>(u"emptyText"_s);
        QVERIFY(empty);
        QTRY_VERIFY(!empty->text().contains(u"No duplicate files"_s));
        QTRY_VERIFY(page.duplicates()->searchButton()->isEnabled());
    }

private:
    std::unique_ptr<test::EnglishNumbers> m_numbers;
    std::unique_ptr<test::ModelFixture> m_fixture;
};

QTEST_MAIN(DuplicatesPageTest)
#include "tst_duplicates_page.moc"
