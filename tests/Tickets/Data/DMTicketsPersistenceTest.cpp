/*
 * Checks what the ticket module leaves in its list and in tickets_a when rows are appended, saved,
 * refused or added by somebody else, run once per database engine. The fixture picks the engine
 * and builds the module; the tests then work through query() and field() and confirm stored
 * results with plain SQL counts. The ml_uuid given at append ties the steps together: it is known
 * before the post, while the numbers come from the database, so it shows whether the list stands
 * on the right row afterwards. The event tests must pump posted events themselves, and watch
 * RefreshPending to see a refresh that is being held back.
 */
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <sqlite3.h>

#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Sql/SqliteFunctions.h"
#include "support/Operator/Dialogs.h"
#include "support/WaitFor.h"
#include "TicketsFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The test parameter is the engine, so a test body has to hold for each engine of its suite and
// branch on GetParam() only where the SQL dialects differ.
class DMTicketsPersistence : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture first, then the engine, and the module last, so that
        // it is built when the engine has already been chosen.
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
    }

public:
    // A public way to scratchConnection for the thread in
    // TwoComputersSavingAtOnceEachFindTheirOwnTickets, which holds only a pointer to this fixture.
    QSqlDatabase otherConnection(const QString &name) { return scratchConnection(name); }
};

TEST_P(DMTicketsPersistence, NewRowHasItsDefaultsAndNoNumber)
{
    openTickets();
    query()->append();
    EXPECT_EQ(field("parent_serial_number")->asInteger(), -2);
    // The identifier exists before anything is stored; a save relies on it to find its row again.
    EXPECT_FALSE(field("ml_uuid")->asString().isEmpty());
    for (const char *weight : {"gross", "tare", "trailer_1_tare", "trailer_2_tare", "net", "manual_gross", "manual_tare", "overload"})
        EXPECT_EQ(field(weight)->asInteger(), 0) << weight;
    // Compared with the live settings rather than with literals, so the test holds whatever units
    // the settings carry.
    EXPECT_EQ(field("ticket_unit")->asString(), tickets->WeighOutSettings->DefaultTicketUnit);
    EXPECT_EQ(field("item_uom")->asString(), tickets->WeighOutSettings->DefaultInvoiceUnit);
    EXPECT_EQ(field("driver_on_scale")->asInteger(), 1);
    // Both numbers stay null until the post, when the database hands them out.
    EXPECT_TRUE(field("ticket_number")->isNull());
    EXPECT_TRUE(field("serial_number")->isNull());
    EXPECT_EQ(field("ticket_date_date")->asDate(), QDate::currentDate());
    query()->cancel();
}

TEST_P(DMTicketsPersistence, SelectedDateAndPerComputerSwitches)
{
    // Set before the append, because the new row takes its date while it is being created.
    // ticket_date keeps the full date and time, ticket_date_date only the day.
    tickets->UseSelectedDate = true;
    tickets->SelectedDate = QDateTime(QDate(2026, 3, 3), QTime(0, 0));
    openTickets();
    query()->append();
    EXPECT_EQ(field("ticket_date")->asDateTime(), tickets->SelectedDate);
    EXPECT_EQ(field("ticket_date_date")->asDate(), QDate(2026, 3, 3));
    query()->cancel();

    // A computer that may not add tickets keeps that through the module's settings file.
    tickets->QueryTicket->updateOptions().enableInsert = false;
    // The old module is destroyed before the new one is built, so the new one can know the switch
    // only from what was stored. The update switch was not touched and must come back true.
    tickets.reset();
    tickets.reset(Ui::Create<TDMTickets>(nullptr));
    EXPECT_FALSE(tickets->QueryTicket->updateOptions().enableInsert);
    EXPECT_TRUE(tickets->QueryTicket->updateOptions().enableUpdate);
}

TEST_P(DMTicketsPersistence, SavedRowIsFoundAgainByItsIdentifier)
{
    openTickets();
    // Keeps the serial numbers in the order of saving, to tell later which ticket the list stands
    // on.
    QList<int> serials;
    for (int i = 0; i < 3; ++i) {
        query()->append();
        field("truck_id")->setAsString(QStringLiteral("T%1").arg(i));
        field("gross")->setAsInteger(30000 + i);
        field("tare")->setAsInteger(10000);
        // Read before the post, since afterwards the row comes from the database. Braces and
        // letter case are evened out in the comparison because the engines may return the same
        // identifier in different notations.
        const QString uuid = field("ml_uuid")->asString();
        query()->post();
        EXPECT_EQ(query()->state(), Data::DatasetState::Browse);
        EXPECT_EQ(field("ml_uuid")->asString().remove('{').remove('}').toLower(), uuid.toLower().remove('{').remove('}'))
            << "the list stands on the saved ticket";
        EXPECT_EQ(field("truck_id")->asString(), QStringLiteral("T%1").arg(i));
        // The tickets table starts out empty, so the three saves are numbered 1, 2 and 3.
        EXPECT_EQ(field("ticket_number")->asInteger(), i + 1) << "the database numbered it";
        // The net follows from the entered weights: for i = 2 it is 30002 - 10000 = 20002.
        EXPECT_EQ(field("net")->asInteger(), 20000 + i);
        serials << field("serial_number")->asInteger();
    }
    EXPECT_EQ(query()->recordCount(), 3);
    // Move away and edit one: the list stays on the edited ticket.
    query()->first();
    // first() and next() lead to the second ticket, which is why serials.at(1) is expected after
    // the save. A list that jumped to the first or last row would show another serial number.
    query()->next();
    query()->edit();
    field("note")->setAsString("edited");
    query()->post();
    EXPECT_EQ(field("serial_number")->asInteger(), serials.at(1));
    // Asks the table itself, which also proves that the edit changed one row and no other.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE note = 'edited'"), 1);

    // An identifier without a row and a null identifier both end in an exception, so a caller
    // never gets a serial number that belongs to no ticket.
    EXPECT_THROW(tickets->GetSerialNumberByUuid(QUuid::createUuid().toString(QUuid::WithoutBraces), "tickets_a"), VdError)
        << "no row has that identifier";
    EXPECT_THROW(tickets->GetSerialNumberByUuid(QVariant(), "tickets_a"), VdError);
}

// The database refuses the ticket (here a site's own rule): the save fails with the reason, and
// nothing of it stays pending for a later save to store behind the operator's back.
TEST_P(DMTicketsPersistence, ATicketTheDatabaseRefusesIsAFailedSaveAndStaysUnsaved)
{
    // The same rule in each engine's own dialect: a row with truck_id 'NO' is refused, others
    // pass. The message text is identical so that the checks below serve all engines.
    switch (GetParam()) {
    case TicketEngine::SQLite:
        db()->execSQL("CREATE TRIGGER refuse_no BEFORE INSERT ON tickets_a WHEN NEW.truck_id = 'NO' "
                      "BEGIN SELECT RAISE(ABORT, 'refused by the site'); END");
        break;
    case TicketEngine::PostgreSQL:
        // PostgreSQL triggers call a function, so that has to exist first. RETURN NEW lets the
        // accepted rows through; a BEFORE trigger returning null would silently drop them.
        db()->execSQL("CREATE FUNCTION refuse_no() RETURNS trigger AS $$ BEGIN IF NEW.truck_id = 'NO' THEN "
                      "RAISE EXCEPTION 'refused by the site'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_no BEFORE INSERT ON tickets_a FOR EACH ROW EXECUTE FUNCTION refuse_no()");
        break;
    case TicketEngine::MariaDB:
        // SQLSTATE 45000 is the general state for user-defined errors in MariaDB, and MESSAGE_TEXT
        // carries the reason.
        db()->execSQL("CREATE TRIGGER refuse_no BEFORE INSERT ON tickets_a FOR EACH ROW "
                      "IF NEW.truck_id = 'NO' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the site'; END IF");
        break;
    }
    openTickets();
    // Collects the dialogs shown during the save, so that the empty list checked below proves none
    // appeared.
    const DialogAnswerer answerer;
    query()->append();
    field("truck_id")->setAsString("NO");
    field("gross")->setAsInteger(30000);
    try {
        query()->post();
        // Reached only when post() returns normally, which would mean the refusal got lost.
        ADD_FAILURE() << "a refused ticket was reported saved";
    } catch (const VdError &error) {
        // The message opens with the module's own sentence and contains the engine's reason. The
        // second check uses contains() because engines and drivers put text of their own around
        // it.
        EXPECT_TRUE(error.message().startsWith("The ticket was not saved")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("refused by the site")) << error.message().toStdString();
    }
    // If the refused row were still waiting here, the next post would try to store it again.
    EXPECT_FALSE(query()->updatesPending());
    EXPECT_EQ(answerer.texts(), QStringList{}) << "the save tells its failure once, to its caller";

    // A second, acceptable ticket goes through the same dataset. A total of 1 with no 'NO' row
    // shows that only this one was written.
    query()->append();
    field("truck_id")->setAsString("YES");
    field("gross")->setAsInteger(30000);
    query()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE truck_id = 'NO'"), 0) << "the refused ticket did not come along";
}

TEST_P(DMTicketsPersistence, TwoComputersSavingAtOnceEachFindTheirOwnTickets)
{
    openTickets();
    // Decides how the thread writes its identifiers and whether it needs a cast to uuid.
    const bool pg = GetParam() == TicketEngine::PostgreSQL;
    // Names the database file for SQLite; when it is empty the thread asks the fixture for a
    // server connection instead.
    const QString file = sqliteFile;
    // Plays the second computer with a connection of its own. Problems are gathered in errors
    // rather than asserted in the thread, and the test reads them only after wait() has returned,
    // so the list needs no lock.
    struct Other : QThread {
        Other(DMTicketsPersistence *test, bool pg, QString file) : test(test), pg(pg), file(std::move(file)) {}
        void run() override
        {
            {
                // The connection is opened inside run() because Qt allows a connection to be used
                // only in the thread that created it. The extra block ends the life of raw and its
                // queries before removeDatabase is called.
                QSqlDatabase raw;
                if (file.isEmpty()) {
                    raw = test->otherConnection("other_computer");
                } else {
                    raw = QSqlDatabase::addDatabase("QSQLITE", "other_computer");
                    raw.setDatabaseName(file);
                    // Two connections write to one file and SQLite admits one writer at a time.
                    // With this timeout a blocked statement waits up to 20 seconds for the lock
                    // instead of failing at once as busy.
                    raw.setConnectOptions("QSQLITE_BUSY_TIMEOUT=20000");
                    raw.open();
                    // The driver hands out a QVariant that contains a sqlite3 pointer, so
                    // constData() points to that pointer and has to be dereferenced once more. The
                    // handle exists only after open().
                    sqlite3 *handle = *static_cast<sqlite3 *const *>(raw.driver()->handle().constData());
                    // SQLite functions belong to a single connection, so this one needs its own
                    // registration before it runs SQL that uses them.
                    Data::RegisterSqliteNumericFunctions(handle);
                    sqlite3_create_function_v2(
                        handle, "pg_notify", 2, SQLITE_UTF8, nullptr, [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); },
                        nullptr, nullptr, nullptr);
                }
                for (int i = 0; i < 50; ++i) {
                    const QString uuid = pg ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
                    QSqlQuery insert(raw);
                    insert.prepare("INSERT INTO tickets_a (ml_uuid, truck_id, gross) VALUES (?, 'OTHER', ?)");
                    insert.addBindValue(uuid);
                    insert.addBindValue(i);
                    if (!insert.exec()) {
                        errors << insert.lastError().text();
                        // A row that was not stored cannot be read back, so the loop notes the
                        // error and goes on with the next one.
                        continue;
                    }
                    QSqlQuery back(raw);
                    // The bound value is text; the cast makes PostgreSQL compare it as a uuid.
                    back.prepare(pg ? "SELECT gross FROM tickets_a WHERE ml_uuid = CAST(? AS uuid)" : "SELECT gross FROM tickets_a WHERE ml_uuid = ?");
                    back.addBindValue(uuid);
                    // Demands exactly one row with this identifier and this gross: no row, another
                    // weight or a second row all count as an error.
                    if (!back.exec() || !back.next() || back.value(0).toInt() != i || back.next())
                        errors << QStringLiteral("read-back %1").arg(i);
                }
            }
            // Runs after raw has gone out of scope, as Qt requires that no connection object is
            // still in use when its name is removed.
            QSqlDatabase::removeDatabase("other_computer");
        }
        DMTicketsPersistence *test;
        bool pg;
        QString file;
        QStringList errors;
    } other(this, pg, file);
    other.start();
    for (int i = 0; i < 50; ++i) {
        query()->append();
        field("truck_id")->setAsString("HERE");
        // The weights here run from 1000 to 1049, those of the thread from 0 to 49, so standing on
        // the other computer's ticket shows in the gross as well as in the truck.
        field("gross")->setAsInteger(1000 + i);
        QString uuid = field("ml_uuid")->asString();
        query()->post();
        ASSERT_EQ(field("gross")->asInteger(), 1000 + i) << "the list stands on this computer's ticket";
        ASSERT_EQ(field("truck_id")->asString(), "HERE");
        ASSERT_EQ(field("ml_uuid")->asString().remove('{').remove('}').toLower(), uuid.remove('{').remove('}').toLower());
    }
    // Joins the thread, for up to two minutes, before its errors and the final counts are read.
    ASSERT_TRUE(other.wait(120000));
    EXPECT_TRUE(other.errors.isEmpty()) << other.errors.join("; ").toStdString();
    // 50 tickets from each side make 100, and 100 distinct numbers mean that no ticket number was
    // given twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 100);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT ticket_number) FROM tickets_a"), 100);
}

// The engines whose triggers raise database events: MariaDB has none, and its lists follow the
// change table at each save instead (ListsFollowOtherComputers).
class DMTicketsPersistenceWithEvents : public DMTicketsPersistence {
protected:
    // Another computer adds a ticket: on SQLite through this connection (its events stay in the
    // process), on PostgreSQL through a connection of its own.
    void storeElsewhere()
    {
        const QString uuid = GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
        if (GetParam() == TicketEngine::SQLite) {
            // Goes past the dataset by plain SQL, so the list can learn of the row only through
            // the event.
            db()->execSQL("INSERT INTO tickets_a (ml_uuid, truck_id) VALUES (:u, 'ELSEWHERE')", {uuid});
            return;
        }
        QSqlDatabase other = scratchConnection("elsewhere");
        QSqlQuery insert(other);
        insert.prepare("INSERT INTO tickets_a (ml_uuid, truck_id) VALUES (CAST(? AS uuid), 'ELSEWHERE')");
        insert.addBindValue(uuid);
        // A failed assertion leaves only this function, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    // The other computer's session ends before the scratch database goes.
    void TearDown() override
    {
        // The connection exists only after a PostgreSQL run of storeElsewhere, hence the check.
        if (QSqlDatabase::contains("elsewhere"))
            QSqlDatabase::removeDatabase("elsewhere");
        DMTicketsPersistence::TearDown();
    }
};

TEST_P(DMTicketsPersistenceWithEvents, ChangeFromElsewhereDuringAnEditWaitsForTheEditToEnd)
{
    module->EventAlerterNotificationEnabled = true;
    openTickets();
    // Posted first and then reopened, so the dataset is in Edit on a stored row and cancel()
    // leaves that row in place.
    query()->append();
    query()->post();
    query()->edit();
    field("note")->setAsString("being edited");
    ASSERT_NO_FATAL_FAILURE(storeElsewhere());
    // Events arrive through the event loop, so each poll pumps it, for up to 10 seconds.
    // RefreshPending becoming true means the change was heard and put off.
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return tickets->RefreshPending;
    }, 10000)) << "the event arrives";
    EXPECT_EQ(query()->recordCount(), 1) << "no refresh during the edit";
    EXPECT_EQ(query()->state(), Data::DatasetState::Edit);
    query()->cancel();
    // No events are pumped between the cancel and this line, so the refresh must have run within
    // cancel() itself: one own ticket plus the one from elsewhere.
    EXPECT_EQ(query()->recordCount(), 2) << "the cancel brings the refresh";
    EXPECT_FALSE(tickets->RefreshPending);

    // While browsing an event refreshes at once and tells the operator.
    const QString another = GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
    // The { fn CONVERT } escape lets one statement serve both engines. This row makes the third.
    db()->execSQL("INSERT INTO tickets_a (ml_uuid, truck_id) VALUES ({ fn CONVERT(:u, uuid) }, 'AGAIN')", {another});
    EXPECT_TRUE(WaitFor([&] {
        processPostedEvents();
        return query()->recordCount() == 3;
    }, 10000));
    EXPECT_TRUE(alertTexts().contains("Database: A Ticket record was added")) << alertTexts().join("|").toStdString();
}

// Each ticket another computer stores is one read of the list, however many rows it holds.
TEST_P(DMTicketsPersistenceWithEvents, AnotherComputersTicketIsReadOnce)
{
    module->EventAlerterNotificationEnabled = true;
    openTickets();
    int reads = 0;
    // Counts finished refreshes; a row count alone could not tell one read from several.
    QObject::connect(query(), &Data::Dataset::afterRefresh, query(), [&reads] { ++reads; });
    ASSERT_NO_FATAL_FAILURE(storeElsewhere());
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return query()->recordCount() == 1;
    }, 10000)) << "the other computer's ticket comes into the list";
    EXPECT_EQ(reads, 1);
    // One stored ticket must also give one message, not one per event or read.
    EXPECT_EQ(alertTexts().count("Database: A Ticket record was added"), 1) << alertTexts().join("|").toStdString();
}

// A cell of the list open for typing (as a grid opens one) when another computer's ticket is
// heard: the list is not read over what is typed there; once the cell closes without a change,
// the list reads the ticket, once.
TEST_P(DMTicketsPersistenceWithEvents, AnotherComputersTicketWaitsForTheOpenCell)
{
    openTickets();
    int reads = 0;
    QObject::connect(query(), &Data::Dataset::afterRefresh, query(), [&reads] { ++reads; });
    QObject cell;
    // The dataset is never put into Edit here, so the open cell alone has to hold the refresh
    // back. The plain QObject takes the place of a grid's editor.
    Data::OpenCell(query(), &cell);
    ASSERT_NO_FATAL_FAILURE(storeElsewhere());
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return tickets->RefreshPending;
    }, 10000)) << "the event arrives";
    EXPECT_EQ(reads, 0) << "read while the cell was open";
    // Unlike the cancel of an edit, closing the cell is followed by more event pumping, since the
    // refresh may come a little later.
    Data::CloseCell(&cell);
    EXPECT_TRUE(WaitFor([&] {
        processPostedEvents();
        return query()->recordCount() == 1;
    }, 10000)) << "the ticket comes in as the cell closes";
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(tickets->RefreshPending);
}

INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsPersistence,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsPersistenceWithEvents, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL),
                         ticketEngineName);

} // namespace
