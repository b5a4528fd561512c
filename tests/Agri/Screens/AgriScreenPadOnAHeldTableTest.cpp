// The grain screen opened while another computer holds the ticket table its loads go to. Held
// whole (on a server an upgrade altering it or a table lock, on SQLite another program in the
// middle of writing the file): the window answers, the operator is told once, the load's boxes
// take no typing and the ticket's side says why; once the other computer lets go the load begins
// by itself, the words go, and what the operator then types is the ticket stored. A part of it
// held (a ticket another computer is changing; on SQLite a write under way that reads still pass)
// keeps nothing from the load: it begins at once, without a word.
#include <QPlainTextEdit>

#include "AgriScreenCompleteFixture.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SqliteFileLock.h"

namespace {

class AgriScreenPadOnAHeldTable : public AtTheSiteLockWait<AgriScreenComplete> {
protected:
    void SetUp() override
    {
        AtTheSiteLockWait<AgriScreenComplete>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('G7', 'TRUCK', 12000, 90000, 1)");
        // The ticket another computer is changing.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, parent_serial_number, truck_id, gross) VALUES (:u, -2, 'T9', 20000)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces)});
        heldTicket = stored(QStringLiteral("SELECT serial_number FROM grain_a WHERE truck_id = 'T9'")).toInt();
    }
    void TearDown() override
    {
        letGo();
        AtTheSiteLockWait<AgriScreenComplete>::TearDown();
    }

    bool onSqlite() const { return GetParam() == TicketEngine::SQLite; }
    void holdTheTable()
    {
        if (onSqlite()) {
            file = std::make_unique<SqliteFileLock>(db()->params().value(QStringLiteral("Database")));
            ASSERT_TRUE(file->held());
            return;
        }
        other = OpenSecondSession(*db());
        TableTakenByAnotherComputer::takeOver(*other, QStringLiteral("grain_a"));
    }
    void holdARow()
    {
        if (onSqlite()) {
            file = std::make_unique<SqliteFileLock>(db()->params().value(QStringLiteral("Database")), SqliteFileLock::Holds::Writes);
            ASSERT_TRUE(file->held());
            return;
        }
        other = OpenSecondSession(*db());
        other->startTransaction();
        other->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT serial_number FROM grain_a WHERE serial_number = %1 FOR UPDATE) held").arg(heldTicket));
        holdsARow = true;
    }
    void letGo()
    {
        if (file)
            file->release();
        if (other && holdsARow)
            other->rollback();
        else if (other)
            TableTakenByAnotherComputer::giveBack(*other);
        other.reset();
        holdsARow = false;
    }

    // The screen made and shown on its scale while held, the window's answering measured.
    void openWhileHeld()
    {
        WindowAnswers watch;
        ASSERT_TRUE(watch.listening()) << watch.error().toStdString();
        WindowAnswers::longestStallMs();
        ASSERT_NO_FATAL_FAILURE(openShownOnScale(30000));
        stalledMs = WindowAnswers::longestStallMs();
    }
    bool begun() { return pad() && pad()->isActive() && pad()->state() == Data::DatasetState::Insert; }
    QString waitShown() const
    {
        const auto *note = screen->findChild<QLabel *>(QStringLiteral("cxLabelWaitingForTicketTable"));
        return note && note->isVisible() ? note->text() : QString();
    }
    // What was told since the hold, less the site's note on its measurement system.
    QStringList toldSince(qsizetype from) const
    {
        QStringList told = textsSince(from);
        told.removeIf([](const QString &text) { return text.startsWith(QLatin1String("Based on your System Information")); });
        return told;
    }
    // The operator types the load key by key and prints it: the ticket stored is the one typed.
    void typeAndPrint()
    {
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("G7"));
        ASSERT_EQ(screen->FieldTruckID->asString(), QStringLiteral("G7"));
        setPad("material_code", QStringLiteral("WHEAT"));
        screen->cxDBMemoNote->setFocus();
        QTest::keyClicks(screen->cxDBMemoNote, QStringLiteral("Gate 2"));
        const qsizetype told = answerer->texts().size();
        clickPrint();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == 2; }, 20000)) << textsSince(told).join(" | ").toStdString();
        EXPECT_EQ(stored("SELECT note FROM grain_a WHERE truck_id = 'G7'").toString(), QStringLiteral("Gate 2"));
        // 30,000 on the scale less the truck's stored tare of 12,000.
        EXPECT_EQ(stored("SELECT gross FROM grain_a WHERE truck_id = 'G7'").toInt(), 30000);
        EXPECT_EQ(stored("SELECT net FROM grain_a WHERE truck_id = 'G7'").toInt(), 18000);
        EXPECT_EQ(toldSince(told), QStringList{});
    }
    QString pictureName(const char *what) const
    {
        return QStringLiteral("agri-pad-%1-%2").arg(QLatin1String(what), QString::fromStdString(ticketEngineName({GetParam(), 0})));
    }

    std::unique_ptr<SqliteFileLock> file;
    std::unique_ptr<Data::Connection> other;
    bool holdsARow = false;
    int heldTicket = 0;
    qint64 stalledMs = -1;
};

TEST_P(AgriScreenPadOnAHeldTable, TheWholeTableHeldTheLoadWaitsSaysSoAndTakesTheTypedTruckOnceFree)
{
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(holdTheTable());
    ASSERT_NO_FATAL_FAILURE(openWhileHeld());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince(before).isEmpty(); }, 30000)) << "the hold was not told";
    EXPECT_LT(stalledMs, 1000) << "the window did not answer while the held table was waited for";
    // The screen's lists of the file or table meet the hold as well, each in the same words.
    for (const QString &told : toldSince(before))
        EXPECT_EQ(told, QString::fromLatin1(Data::DbError::LockedMessage));
    EXPECT_FALSE(begun()) << "the load takes typing while its ticket table is held";
    EXPECT_TRUE(waitShown().contains(QLatin1String("another computer is using it"))) << "shown: " << waitShown().toStdString();
    KeepWindowPictures(screen.get(), pictureName("waits"));

    letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return begun() && waitShown().isEmpty(); }, 30000)) << "still told: " << waitShown().toStdString();
    KeepWindowPictures(screen.get(), pictureName("free"));
    ASSERT_NO_FATAL_FAILURE(typeAndPrint());
}

class AgriScreenPadOnAPartHeld : public AgriScreenPadOnAHeldTable {};

TEST_P(AgriScreenPadOnAPartHeld, TheLoadBeginsAtOnceWithoutAWord)
{
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(holdARow());
    ASSERT_NO_FATAL_FAILURE(openWhileHeld());
    EXPECT_LT(stalledMs, 1000);
    EXPECT_TRUE(begun()) << "a part of the ticket table held kept the load from beginning";
    EXPECT_EQ(waitShown(), QString());
    EXPECT_EQ(toldSince(before), QStringList{});
    // Stored once the other computer is done with its own ticket or write.
    letGo();
    ASSERT_NO_FATAL_FAILURE(typeAndPrint());
}

// The site's file held whole on SQLite is the program's road through the screen's tile (a screen
// made while another program holds the file waits for it there as it opens).
INSTANTIATE_TEST_SUITE_P(Servers, AgriScreenPadOnAHeldTable, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenPadOnAPartHeld, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
