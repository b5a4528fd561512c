// A detail list reads its rows for its master's new row beside the window: while that read waits
// on a table another computer holds, the window's events run, and one of them may move the master
// on again. The details kept are then those of the row the master stands on at the end, whichever
// read ends last; Cancel leaves the list empty on the new row.
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "Database/ListsReadBeside.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/EngineFixture.h"
#include "Platform/Data/Sql/Query.h"
#include "support/Data/DetailReadsWatched.h"
#include "support/Operator/ProgressBeside.h"
#include "support/TableTaken.h"

namespace {

// Three owners, each with one note, a list of the owners and the list of the current one's notes.
class DetailReadsBeside : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection->execSQL(QStringLiteral("CREATE TABLE owner_note (row_id INTEGER PRIMARY KEY, owner_id INTEGER, note VARCHAR(20))"));
        connection->execSQL(QStringLiteral("INSERT INTO owner_note (row_id, owner_id, note) VALUES (1, 1, 'first'), (2, 2, 'second'), (3, 3, 'third')"));
        owners.setObjectName(QStringLiteral("owners"));
        owners.addFieldDef(QStringLiteral("owner_id"), Data::FieldType::Integer);
        owners.open();
        for (int owner = 1; owner <= 3; ++owner)
            owners.appendRecord({owner});
        owners.first();
        source = std::make_unique<Data::DataSource>(&owners);
        notes.setObjectName(QStringLiteral("notes"));
        notes.setConnection(connection.get());
        notes.updateOptions().readOnly = true;
        notes.setSql(QStringLiteral("SELECT * FROM owner_note WHERE owner_id = :owner_id ORDER BY row_id"));
        notes.setMasterSource(source.get());
        notes.setMasterFields(QStringLiteral("owner_id"));
        notes.open();
        ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    }
    void TearDown() override
    {
        notes.close();
        notes.setMasterSource(nullptr);
        EngineTest::TearDown();
    }
    QStringList shownNotes()
    {
        QStringList shown;
        for (int row = 0; row < notes.recordCount(); ++row)
            shown << notes.valueAt(row, notes.fieldByName(QStringLiteral("note"))).toString();
        return shown;
    }

    Data::MemTable owners;
    std::unique_ptr<Data::DataSource> source;
    Data::Query notes;
    QWidget window;
};

class DetailReadsBesideOnAServer : public DetailReadsBeside {};

TEST_P(DetailReadsBesideOnAServer, TheMasterMovedOnWhileARowsReadWaitedKeepsTheDetailsOfTheRowItStandsOnAtTheEnd)
{
    ASSERT_EQ(shownNotes(), QStringList{"first"});
    const std::unique_ptr<Data::Connection> watcher = OpenSecondSession(*connection);
    TableTakenByAnotherComputer taking(*connection, QStringLiteral("owner_note"), 8000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taking.took(); }, 5000));
    // As a change event of the window does: once the second owner's read waits, the list of
    // owners moves on to the third, whose read waits too; then the table is let go.
    bool movedOn = false;
    QTimer moveOn;
    QObject::connect(&moveOn, &QTimer::timeout, [&] {
        if (movedOn || !TableTakenByAnotherComputer::waits(*watcher, TableTakenByAnotherComputer::Waiting::ARead))
            return;
        movedOn = true;
        owners.next();
    });
    QTimer letGo;
    QObject::connect(&letGo, &QTimer::timeout, [&] {
        if (movedOn && owners.fieldByName(QStringLiteral("owner_id"))->asInteger() == 3)
            taking.letGo();
    });
    moveOn.start(20);
    letGo.start(200);
    owners.next();
    EXPECT_TRUE(movedOn) << "the read of the second owner's notes did not wait";
    EXPECT_EQ(owners.fieldByName(QStringLiteral("owner_id"))->asInteger(), 3);
    EXPECT_EQ(shownNotes(), QStringList{"third"}) << "an earlier row's read took the list";
    EXPECT_TRUE(QTest::qWaitFor([] { return !ShownProgressBeside(); }, 5000));
}

TEST_P(DetailReadsBesideOnAServer, CancelWhileTheReadWaitsLeavesTheListEmptyOnTheNewRow)
{
    TableTakenByAnotherComputer taking(*connection, QStringLiteral("owner_note"), 8000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taking.took(); }, 5000));
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(shown); progress && progress->isVisible())
                if (QPushButton *button = progress->findChild<QPushButton *>())
                    QTest::mouseClick(button, Qt::LeftButton);
    });
    cancel.start(50);
    owners.next();
    cancel.stop();
    taking.letGo();
    EXPECT_EQ(owners.fieldByName(QStringLiteral("owner_id"))->asInteger(), 2);
    EXPECT_TRUE(notes.isActive());
    EXPECT_EQ(shownNotes(), QStringList{}) << "the first owner's notes shown on the second";
    // The next row reads as before once the table is free.
    owners.next();
    EXPECT_EQ(shownNotes(), QStringList{"third"});
}

// A station's list: a read that waits well past the moment a progress window would show shows
// none (nobody stands there to press Cancel), and the list then holds the new row's details.
TEST_P(DetailReadsBesideOnAServer, AStationsListWaitsWithoutAProgressWindow)
{
    ReadDetailsWithoutProgressWindow(notes);
    TableTakenByAnotherComputer taking(*connection, QStringLiteral("owner_note"), 1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taking.took(); }, 5000));
    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { progressShown = progressShown || ShownProgressWindow(); });
    watch.start(20);
    QElapsedTimer waited;
    waited.start();
    owners.next();
    EXPECT_GT(waited.elapsed(), 700) << "the read did not wait for the table";
    EXPECT_FALSE(progressShown);
    EXPECT_EQ(shownNotes(), QStringList{"second"});
}

// The list of owners closes (its window goes, its selection is set anew) while another computer
// holds the notes' table: the notes go with it and nothing is read for an owner that is no more,
// so nothing waits; once the owners open again the first owner's notes are read as before.
TEST_P(DetailReadsBesideOnAServer, ClosingTheMasterReadsNothing)
{
    ASSERT_EQ(shownNotes(), QStringList{"first"});
    TableTakenByAnotherComputer taking(*connection, QStringLiteral("owner_note"), 8000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taking.took(); }, 5000));
    const DetailReadsWatched reads;
    QElapsedTimer closing;
    closing.start();
    owners.close();
    const qint64 closedMs = closing.elapsed();
    EXPECT_LT(closedMs, 1000) << "closing the owners waited on the notes' table";
    EXPECT_TRUE(reads.readForAClosedMaster().isEmpty()) << "read for the closed owners: " << reads.readForAClosedMaster().join(", ").toStdString();
    EXPECT_FALSE(ShownProgressBeside());
    EXPECT_TRUE(notes.isActive());
    EXPECT_EQ(shownNotes(), QStringList{});
    taking.letGo();
    owners.open();
    for (int owner = 1; owner <= 3; ++owner)
        owners.appendRecord({owner});
    owners.first();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNotes() == QStringList{"first"}; }, 10000)) << shownNotes().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, DetailReadsBesideOnAServer, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
