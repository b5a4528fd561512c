/*
 * Checks what the ticket editor repairs after an import, on three database engines, without
 * reading a file. Each test opens the editor, inserts rows as an import would leave them and
 * triggers the import action with its file dialog cancelled. It then reads back ticket states, the
 * next ticket number, the date filter or the serial number given to a new ticket. Event alerts
 * must be off before the trigger, or the action stops at a warning and repairs nothing, which the
 * last test checks.
 */
#include "EditorFixture.h"
#include "Database/DMDatabase.h"

namespace {

// What an import writes into shipment_ticket: rows with their own serial numbers and states
// (a missing state is NULL), put in by SQL as the batch move puts them. The fix-ups then run as
// after every import attempt: through "Import Table..." with its file dialog cancelled.
class ImportFixUps : public EditorFixture {
protected:
    // The state goes into parent_serial_number, the column stateOf reads back. An invalid QVariant
    // is stored as NULL.
    void imported(int serial, int number, const QString &date, const QVariant &state, const QString &table = "shipment_ticket")
    {
        // PostgreSQL gets the UUID as bare text, the other engines get it in braces.
        const QString uuid = GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                     : QUuid::createUuid().toString();
        Data::Query insert;
        insert.setConnection(db());
        insert.setSql("INSERT INTO \"&table_name\" (serial_number, ml_uuid, ticket_number, ticket_date, parent_serial_number) "
                      "VALUES (:s, { fn CONVERT(:u, uuid) }, :n, :d, :p)");
        insert.macroByName("table_name").setAsIdentifier(table);
        for (const auto &[name, value] : {std::pair<const char *, QVariant>{"s", serial}, {"u", uuid}, {"n", number}, {"d", date}, {"p", state}})
            insert.paramByName(name).setValue(value);
        insert.execute();
    }
    // Imports wait until the operator has switched event alerts off (they are on by default on
    // PostgreSQL).
    void importCancelled()
    {
        DMDatabase->EventAlerterEnabled = false;
        // Must exist before the trigger, so that the dialog finds its answer waiting; its count
        // then proves that the action got as far as the dialog.
        FileDialogAnswer cancel;
        editor->ActionImport->trigger();
        EXPECT_EQ(cancel.shown, 1) << answerer->texts().join('\n').toStdString();
    }
    // NULL reads as 99, a value no test stores as a state, so a missing state can't be mistaken
    // for 0.
    int stateOf(int serial) { return count("SELECT COALESCE(parent_serial_number, 99) FROM shipment_ticket WHERE serial_number = :s", {serial}); }
    int nextNumber() { return count("SELECT next_ticket_number FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'"); }
    // A ticket the program numbers itself, as the weighing screen stores it.
    int newTicketSerial() { return addTicket(9001, "2024-03-20 12:00:00"); }
};

TEST_P(ImportFixUps, StatesNextNumberAndTheNewestDay)
{
    openEditor();
    // Number 510 is the highest, but its date is older than that of ticket 14, so the next number
    // is 500 + 1 = 501 and not 511.
    imported(10, 510, "2024-03-01 08:00:00", 0);   // an older ticket with a higher number
    imported(11, 499, "2024-03-10 08:00:00", -1);
    imported(12, 498, "2024-03-10 09:00:00", -4);
    imported(13, 497, "2024-03-10 10:00:00", QVariant());
    imported(14, 500, "2024-03-12 07:30:00", 0);
    importCancelled();
    // Only state 0 is turned into -2; the states -1, -4 and NULL below stay as imported.
    EXPECT_EQ(stateOf(10), -2);
    EXPECT_EQ(stateOf(14), -2);
    EXPECT_EQ(stateOf(11), -1);
    EXPECT_EQ(stateOf(12), -4);
    EXPECT_EQ(stateOf(13), 99) << "no state stays none";
    EXPECT_EQ(nextNumber(), 501) << "the newest ticket decides";
    EXPECT_EQ(filter()->GetStartDate(), QDate(2024, 3, 12)) << "the list jumped to the newest day";
    EXPECT_EQ(listedNumbers(), QList<int>{500});
}

TEST_P(ImportFixUps, TicketsSharingTheNewestDateGiveTheNextOfTheHighest)
{
    openEditor();
    // Messages shown so far are counted first, so that the later comparison covers the import
    // alone.
    const qsizetype told = answerer->texts().size();
    imported(20, 700, "2024-03-12 07:30:00", 0);
    // The highest number sits in the middle row: taking the last row or the highest serial number
    // would give 702 instead of 703.
    imported(21, 702, "2024-03-12 07:30:00", 0);
    imported(22, 701, "2024-03-12 07:30:00", 0);
    importCancelled();
    EXPECT_EQ(nextNumber(), 703);
    EXPECT_EQ(answerer->texts().size(), told) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(filter()->GetStartDate(), QDate(2024, 3, 12));
}

TEST_P(ImportFixUps, TheNextTicketFollowsTheImportedSerialNumbers)
{
    addTicket(1, "2024-03-01 08:00:00");
    openEditor();
    for (int serial = 898; serial <= 900; ++serial)
        imported(serial, serial, "2024-03-02 08:00:00", 0);
    importCancelled();
    EXPECT_EQ(newTicketSerial(), 901);
}

TEST_P(ImportFixUps, CountersNeverFallBelowTheDeletedTickets)
{
    addTicket(1, "2024-03-01 08:00:00");
    openEditor();
    for (int serial = 898; serial <= 900; ++serial)
        imported(serial, serial, "2024-03-02 08:00:00", 0);
    importCancelled();
    // Leaves 898 as the highest live serial number, so a counter set from the live table alone
    // would give 899 next.
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number IN (899, 900)");
    ASSERT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted"), 2);
    importCancelled();
    EXPECT_EQ(newTicketSerial(), 901) << "serial numbers of deleted tickets are not given again";
    editor->GetDMTickets()->QueryTicket->macroByName("table_name").setAsIdentifier("shipment_ticket_deleted");
    // Serial number 900 can return only because no new ticket has taken it.
    editor->GetDMTickets()->RestoreTickets({TTicketRef{900, 900}}, "shipment_ticket", true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number = 900"), 1);
}

// A table name of the longest kind: its sequences (PostgreSQL shortens the deleted table's) are
// the ones the catalogue names.
TEST_P(ImportFixUps, TheLongestTableNameFindsItsOwnCounters)
{
    const QString table = "yard_tickets_of_the_north_gravel_pit_202";
    // With "_deleted" and "_serial_number_seq" added, 40 characters become 66, over PostgreSQL's
    // limit of 63; the live table's 58 still fit.
    ASSERT_EQ(table.size(), 40);
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES (:t, 'North Pit', 1)", {table});
    TicketTableFamily::UpdateFamily(table);
    DMLookupTables->LoadTicketTables();
    openEditor();
    filter()->SetTicketTableName(table);
    const qsizetype told = answerer->texts().size();
    for (int serial = 898; serial <= 900; ++serial)
        imported(serial, serial, "2024-03-02 08:00:00", 0, table);
    importCancelled();
    EXPECT_EQ(answerer->texts().size(), told) << "no error: " << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(addTicket(9001, "2024-03-20 12:00:00", table), 901);
}

TEST_P(ImportFixUps, WithEventAlertsOnOnlyTheWarningShows)
{
    openEditor();
    imported(30, 800, "2024-03-12 07:30:00", 0);
    DMDatabase->EventAlerterEnabled = true;
    const qsizetype before = answerer->texts().size();
    editor->ActionImport->trigger();
    DMDatabase->EventAlerterEnabled = false;
    ASSERT_EQ(answerer->texts().size(), before + 1);
    EXPECT_EQ(answerer->texts().last(), "Please disable Event alerts prior to importing.\n\n[b]Settings > Data Source > Connection > Options[/b]");
    // Both values are untouched: a repair would have left state -2 and next number 801.
    EXPECT_EQ(stateOf(30), 0);
    EXPECT_EQ(nextNumber(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportFixUps, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
