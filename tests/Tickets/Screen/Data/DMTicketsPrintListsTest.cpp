/*
 * Runs the print module's ticket lists over a stored table, yard_a, and checks what the lists and
 * the totals derived from them hold, on SQLite and on PostgreSQL. Some tests insert rows with SQL
 * past the module, open a list through its macros and read the in-memory totals straight
 * afterwards, since opening the list is what fills them. Others append rows through the module's
 * own queries and check defaults, computed weights and what reaches the database. A smaller
 * fixture opens the modal inspector windows and reads their captions from a timer queued before
 * the window blocks. Set-up goes from engine to tables to module.
 */
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTimer>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "Database/Helpers/Fdhelpers.h"
#include "Grids/InitVerticalGrid.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "../../Data/ImperialUnitTable.h"
#include "Settings/Store/DMAppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "TicketsPrintFixture.h"
#include "TicketsPrintOrderLists.h"
#include "support/WaitFor.h"

namespace {

// The ticket lists of the module over one ticket table of a database on each engine.
class TicketsPrintLists : public TicketsPrintFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        // The engine is chosen before the tables are made, and the module comes last, over a
        // database that already has yard_a. When the engine cannot be used, the macro is reached
        // before any connection is tried.
        TicketsPrintFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connectWithTables({"yard_a"});
        // The factory captures this fixture and hands out lists from its orderLists member, so it
        // may be called only while the fixture lives. It ignores the truck it is given.
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) { return orderLists.lists(); };
        makePrintModule();
        // A scale weighing pounds, tickets invoiced in tons: the totals' quantities are net_3.
        print->DefaultTicketUnit = "LB";
        // With this unit the totals' caption reads "Quantity (TN)" and their unit column "TN",
        // which the expected rows below rely on.
        print->DefaultInvoiceUnit = "TN";
    }

    // A stored ticket, written past the module; the triggers make its quantity from the gross.
    void storeTicket(int parent, const QDateTime &when, const QString &material, const QString &customer, const QString &truck,
                     const QString &contract, const QString &placedAt, const QString &station, double quantity)
    {
        // The quantity is not inserted but derived: 10.5 becomes a gross of 10500, and with a tare
        // of 0 and the factor 0.001 it comes out as 10.5 again. Quantities finer than a thousandth
        // would be lost in the rounding. The material goes into both material_code and item, and
        // ticket_date_date is taken from the same moment as ticket_date, so the two cannot
        // disagree.
        db()->execSQL("INSERT INTO yard_a (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, material_code, customer_id, truck_id, "
                      "contract_id, item, placed_at, station, gross, tare, conversion_factor_2) "
                      "VALUES (:u, :p, :d, :dd, :m, :c, :t, :o, :i, :pa, :s, :g, 0, 0.001)",
                      {QUuid::createUuid().toString(), parent, when, when.date(), material, customer, truck, contract, material, placedAt, station,
                       qRound(quantity * 1000)});
    }

    // Both macros have to be filled before the open, as they are part of the SQL text. A null
    // where leaves the list's clause as it stands, while an empty but non-null text replaces it.
    // The text need not be a condition: some tests pass just an ORDER BY.
    void openList(Data::Query *list, const QString &where = QString())
    {
        list->macroByName("table_name").setAsIdentifier("yard_a");
        if (!where.isNull())
            list->macroByName("where_clause").setAsRaw(where);
        list->open();
    }

    // The rows of a totals table as "column=value" texts joined by "|", in row order.
    static QStringList rowsOf(Data::Dataset *table)
    {
        // Walks the table's own cursor and leaves it past the last row, so a caller that needs a
        // current row must position it again. A null is written as "-", which keeps it apart from
        // an empty text in the comparisons.
        QStringList rows;
        for (table->first(); !table->eof(); table->next()) {
            QStringList values;
            for (const Data::Field *field : table->fields())
                values << (field->isNull() ? QStringLiteral("-") : field->displayText());
            rows << values.join('|');
        }
        return rows;
    }

    static QStringList captionsOf(Data::Dataset *table)
    {
        // Reads the fields and not the rows, so it also works on an empty table and does not move
        // the cursor.
        QStringList captions;
        for (const Data::Field *field : table->fields())
            captions << field->displayLabel();
        return captions;
    }

    TicketsPrintOrderLists orderLists;
};

// The lists' weights are the database's pounds and say so on every computer: whatever unit this
// computer's ticket unit is, and however it changed since the lists last opened (by the settings
// page, by a writer of the settings store such as the first-start wizard, or by another program
// on the file), each open names pounds once.
TEST_P(TicketsPrintLists, TheListsNameTheDatabasesUnitWhateverTheTicketUnitAndItsChanges)
{
    UseTheImperialUnitTable(*db());
    // Closes and reopens both lists on each call, because the label in question is the one given
    // at opening. The two labels are joined so that one comparison covers both lists.
    const auto grossLabels = [this] {
        QStringList labels;
        for (Data::Query *list : {print->QueryTicketInbound, print->QueryTicket}) {
            list->close();
            // The condition 1 = 0 yields no rows but still the fields, and the label belongs to
            // the field. The inbound list gets a null clause and so keeps its own.
            openList(list, list == print->QueryTicket ? QStringLiteral("WHERE 1 = 0") : QString());
            labels << list->fieldByName("gross")->displayLabel();
        }
        return labels.join('|');
    };
    const auto storeUnit = [](const QString &unit) {
        TDMAppSettings store;
        store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketUnit"), unit);
    };
    // The unit goes from lb to kg and back, so a label that followed the setting would differ in
    // at least one of the comparisons.
    storeUnit(QStringLiteral("lb"));
    EXPECT_EQ(grossLabels(), "Gross (lb)|Gross (lb)");
    storeUnit(QStringLiteral("kg"));
    EXPECT_EQ(grossLabels(), "Gross (lb)|Gross (lb)") << "a store's write";
    {
        // Starts from the settings as stored, changes one of them and saves, which takes the unit
        // from kg back to lb by a different path than the direct write above.
        TWeighOutSettings settings;
        settings.DefaultTicketUnit = QStringLiteral("lb");
        settings.Save();
    }
    EXPECT_EQ(grossLabels(), "Gross (lb)|Gross (lb)") << "the settings page's write";

    // Another program changes the file: no write of this one counts it, the file's time does.
    const QString file = TDMAppSettings::StoreFileName();
    {
        // The connection and the query live in a block of their own because Qt requires that no
        // QSqlDatabase or QSqlQuery object still uses a connection when removeDatabase is called
        // on it.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another-program"));
        other.setDatabaseName(file);
        ASSERT_TRUE(other.open());
        QSqlQuery update(other);
        // The row exists already from the writes above; an UPDATE that matches no row would
        // succeed too and change nothing. The column name is quoted because GROUP is an SQL
        // keyword.
        ASSERT_TRUE(update.exec(QStringLiteral("UPDATE app_settings SET value = 'kg' WHERE \"group\" = 'WeighOut' AND id = 'DefaultTicketUnit'")))
            << update.lastError().text().toStdString();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("another-program"));
    // The file's clock ticks coarsely: the other program's write is given a time of its own.
    QFile changed(file);
    // setFileTime needs an open file, and ReadWrite opens it without truncating; WriteOnly alone
    // would empty the store.
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QFileInfo(file).lastModified().addSecs(2), QFileDevice::FileModificationTime));
    changed.close();
    EXPECT_EQ(grossLabels(), "Gross (lb)|Gross (lb)") << "another program's write";
}

TEST_P(TicketsPrintLists, TodaysTotalsGroupTheCompleteTicketsOfEachDay)
{
    // The day is read once and used for the tickets as well as for the expected texts, so both
    // stay the same if the clock passes midnight during the test.
    const QDate today = QDate::currentDate();
    storeTicket(-2, QDateTime(today, QTime(9, 10)), "SAND", "C1", "T1", "O11", "Site 11", "", 10.5);
    storeTicket(0, QDateTime(today, QTime(14, 35)), "SAND", "C1", "T1", "O11", "", "S1", 4.5);
    storeTicket(-2, QDateTime(today.addDays(-1), QTime(14, 5)), "SAND", "C2", "T2", "O21", "Site 11", "", 3);
    storeTicket(-2, QDateTime(today, QTime(14, 50)), "MISSING", "C2", "T2", "O21", "A", "", 2);
    // This ticket and the next have the parents -1 and -4, which makes them incomplete. Their
    // quantities of 100 and 200 are far above the others, so a total that wrongly took them in
    // would stand out.
    storeTicket(-1, QDateTime(today, QTime(10, 0)), "SAND", "C1", "T1", "O11", "Site 11", "S1", 100);
    storeTicket(-4, QDateTime(today, QTime(11, 0)), "SAND", "C1", "T1", "O11", "Site 11", "S1", 200);
    // Six tickets are stored and four are listed: those with parent -2 or 0. No recomputation is
    // asked for before the totals are read, so the opening must have filled them.
    openList(print->QueryTicket, "ORDER BY t1.serial_number");
    EXPECT_EQ(print->QueryTicket->recordCount(), 4);
    const QString d = QLocale().toString(today, QLocale::ShortFormat), y = QLocale().toString(today.addDays(-1), QLocale::ShortFormat);
    // Both sides are sorted before comparing, so this test checks the groups and sums but not
    // their order, which the next test covers.
    const auto sorted = [](QStringList rows) {
        rows.sort();
        return rows;
    };
    EXPECT_EQ(captionsOf(print->FDMemTableTodaysTotalsByMaterial), QStringList({"Date", "Material ID", "Description", "Loads", "Quantity (TN)", "Unit"}));
    // Today's SAND is 10.5 + 4.5 = 15 in two loads, and yesterday's 3 stays a row of its own
    // because the date is part of the key. The code MISSING still gets its group, with a null
    // description shown as "-".
    EXPECT_EQ(sorted(rowsOf(print->FDMemTableTodaysTotalsByMaterial)),
              sorted({d + "|MISSING|-|1|2|TN", d + "|SAND|Sand|2|15|TN", y + "|SAND|Sand|1|3|TN"}));
    EXPECT_EQ(captionsOf(print->FDMemTableTodaysTotalsByCustomer), QStringList({"Date", "Customer ID", "Name", "Loads", "Quantity (TN)", "Unit"}));
    EXPECT_EQ(sorted(rowsOf(print->FDMemTableTodaysTotalsByCustomer)),
              sorted({d + "|C1|One Order|2|15|TN", d + "|C2|Two Orders|1|2|TN", y + "|C2|Two Orders|1|3|TN"}));
    EXPECT_EQ(captionsOf(print->FDMemTableTodaysTotalsByOrder), QStringList({"Date", "Customer ID", "Order ID", "Item ID", "Loads", "Quantity (TN)", "Unit"}));
    EXPECT_EQ(captionsOf(print->FDMemTableTodaysTotalsByPlacedAt),
              QStringList({"Date", "Customer ID", "Order ID", "Location 1", "Loads", "Quantity (TN)", "Unit"}));
    // The 14:35 ticket has an empty location and therefore appears in no row here: C1 has one load
    // of 10.5 and not two of 15.
    EXPECT_EQ(sorted(rowsOf(print->FDMemTableTodaysTotalsByPlacedAt)),
              sorted({d + "|C1|O11|Site 11|1|10.5|TN", d + "|C2|O21|A|1|2|TN", y + "|C2|O21|Site 11|1|3|TN"}));
    // Only the 14:35 ticket is both complete and has a station; the two others at S1 are the
    // incomplete ones.
    EXPECT_EQ(sorted(rowsOf(print->FDMemTableTodaysTotalsByStation)), QStringList({d + "|C1|O11|S1|1|4.5|TN"}));
    EXPECT_EQ(captionsOf(print->FDMemTableTotalByHour), QStringList({"Hour", "Loads", "Quantity (TN)", "Unit"}));
    // The hour is the whole key, without a date, so yesterday's 14:05 ticket joins today's two:
    // 4.5 + 3 + 2 = 9.5 in three loads.
    EXPECT_EQ(sorted(rowsOf(print->FDMemTableTotalByHour)), sorted({"9|1|10.5|TN", "14|3|9.5|TN"}));

    // A recomputation rebuilds the tables rather than adding to them.
    print->ActionTotalsRefresh->trigger();
    // Adding to the old rows would give 6 here.
    EXPECT_EQ(print->FDMemTableTodaysTotalsByMaterial->recordCount(), 3);
}

// Each table shows its groups in the order of their keys, as a GROUP BY ... ORDER BY gives them:
// a null key first, an empty text next (shown as no customer), texts by their characters ("C10"
// before "C2"), whatever the order the tickets come in the list.
TEST_P(TicketsPrintLists, TodaysTotalsComeInTheOrderOfTheirKeys)
{
    const QDate today = QDate::currentDate();
    const auto at = [today](int hour, int minute) { return QDateTime(today, QTime(hour, minute)); };
    // The quantities 1 to 6 are all different, so a sum tells which tickets went into it: C1 is 3
    // + 6 = 9 and truck T1 is 2 + 4 = 6. The insertion order matches none of the key orders
    // expected below.
    storeTicket(-2, at(14, 35), "SAND", "C2", "T9", "O21", "", "", 1);
    storeTicket(-2, at(9, 10), "GRAVEL", "C10", "T1", "O22", "", "", 2);
    storeTicket(-2, at(11, 0), "ROCK", "C1", "T5", "O11", "", "", 3);
    storeTicket(-2, at(11, 20), "SAND", "NONE", "T1", "O11", "", "", 4);
    storeTicket(-2, at(14, 50), "SAND", "", "T10", "O11", "", "", 5);
    storeTicket(-2, at(9, 40), "ROCK", "C1", "T5", "O22", "", "", 6);
    // storeTicket is given a text for each key, so the ticket with a null customer is first stored
    // under a marker and then changed. Its neighbour with the empty text stays as it is, which
    // gives one ticket of each kind.
    db()->execSQL("UPDATE yard_a SET customer_id = NULL WHERE customer_id = 'NONE'");
    openList(print->QueryTicket, "ORDER BY t1.serial_number");
    ASSERT_EQ(print->QueryTicket->recordCount(), 6);
    const QString d = QLocale().toString(today, QLocale::ShortFormat);
    // The null and the empty customer are two groups with 4 and 5, not one with 9. These rows are
    // compared unsorted, so their order counts. C10 has no name and shows "-".
    EXPECT_EQ(rowsOf(print->FDMemTableTodaysTotalsByCustomer),
              QStringList({d + "|-|-|1|4|TN", d + "|No Customer|-|1|5|TN", d + "|C1|One Order|2|9|TN", d + "|C10|-|1|2|TN", d + "|C2|Two Orders|1|1|TN"}));
    EXPECT_EQ(rowsOf(print->FDMemTableTodaysTotalsByMaterial), QStringList({d + "|GRAVEL|Gravel|1|2|TN", d + "|ROCK|Rock|2|9|TN", d + "|SAND|Sand|3|10|TN"}));
    EXPECT_EQ(rowsOf(print->FDMemTableTodaysTotalsByTruck), QStringList({d + "|T1|-|2|6|TN", d + "|T10|-|1|5|TN", d + "|T5|-|2|9|TN", d + "|T9|-|1|1|TN"}));
    EXPECT_EQ(rowsOf(print->FDMemTableTodaysTotalsByOrder),
              QStringList({d + "|-|O11|SAND|1|4|TN", d + "|No Customer|O11|SAND|1|5|TN", d + "|C1|O11|ROCK|1|3|TN", d + "|C1|O22|ROCK|1|6|TN", d + "|C10|O22|GRAVEL|1|2|TN",
                           d + "|C2|O21|SAND|1|1|TN"}));
    // Hours are ordered as numbers: as texts, "11" would come before "9". The sums are 2 + 6, 3 +
    // 4 and 1 + 5.
    EXPECT_EQ(rowsOf(print->FDMemTableTotalByHour), QStringList({"9|2|8|TN", "11|2|7|TN", "14|2|6|TN"}));
    EXPECT_EQ(print->FDMemTableTodaysTotalsByPlacedAt->recordCount(), 0) << "an empty Location 1 is no group";
}

TEST_P(TicketsPrintLists, AnEmptyListGivesEmptyTotalsWithTheirCaptions)
{
    // No ticket is stored, so the fields and captions must be set up by the opening itself and not
    // by the first row added.
    openList(print->QueryTicket, "");
    EXPECT_EQ(print->FDMemTableTodaysTotalsByTruck->recordCount(), 0);
    EXPECT_EQ(captionsOf(print->FDMemTableTodaysTotalsByTruck), QStringList({"Date", "Truck ID", "Owner", "Loads", "Quantity (TN)", "Unit"}));
}

TEST_P(TicketsPrintLists, TheTicketListShowsOnlyCompleteTicketsAndTheInboundListTheOthers)
{
    const QDateTime now = QDateTime::currentDateTime();
    // One ticket for each kind of parent value, so the two lists together must show all four and
    // share none.
    for (int parent : {0, -1, -2, -4})
        storeTicket(parent, now, "SAND", "C1", "T1", "O11", "", "", 1);
    openList(print->QueryTicket, "");
    openList(print->QueryTicketInbound);
    QStringList complete, inbound;
    for (print->QueryTicket->first(); !print->QueryTicket->eof(); print->QueryTicket->next())
        complete << print->QueryTicket->fieldByName("parent_serial_number")->asString();
    for (print->QueryTicketInbound->first(); !print->QueryTicketInbound->eof(); print->QueryTicketInbound->next())
        inbound << print->QueryTicketInbound->fieldByName("parent_serial_number")->asString();
    EXPECT_EQ(complete, QStringList({"0", "-2"}));
    EXPECT_EQ(inbound, QStringList({"-1", "-4"}));
    // A refresh runs the list again and must keep the incomplete tickets out, as the opening did.
    print->QueryTicket->refresh();
    EXPECT_EQ(print->QueryTicket->recordCount(), 2);
}

TEST_P(TicketsPrintLists, ANewScratchPadRowHasItsDefaultsAndComputesItsWeights)
{
    print->QueryTicketScratchPad->open();
    // The row is appended but never posted; the defaults and weights are checked on the row while
    // it is being edited. Its parent of -2 is that of a complete ticket, while a weighed-in row
    // starts with -1.
    print->QueryTicketScratchPad->append();
    EXPECT_EQ(padField("parent_serial_number")->asInteger(), -2);
    EXPECT_TRUE(padField("ticket_date")->isNull());
    EXPECT_TRUE(padField("ticket_date_date")->isNull());
    EXPECT_EQ(padField("driver_on_scale")->asInteger(), 1);
    EXPECT_DOUBLE_EQ(padField("conversion_factor_1")->asFloat(), DMLookupTables->GetTicketUnitFactor1());
    // No operator list yet: the computer's user on SQLite, the database login on a server.
    const QString expected = GetParam() == TicketEngine::SQLite ? Sys::CurrentUserName() : GetConnectionUserName(db());
    EXPECT_EQ(padField("weighed_by")->asString(), expected);
    // A null trailer tare counts as zero: 4000 + 1500 = 5500. The net is the distance between
    // gross and total tare and never negative here: 10000 - 5500 = 4500, and a gross of 0 gives
    // 5500, not -5500.
    const struct {
        QVariant gross, tare, trailer1, trailer2;
        int totalTare, net;
    } weights[] = {{10000, 4000, 1500, QVariant(), 5500, 4500}, {0, 4000, 1500, QVariant(), 5500, 5500}};
    // The same row is used for both cases, so until all four fields are set it mixes the values of
    // the two. The results are read after the last assignment for that reason.
    for (const auto &w : weights) {
        padField("gross")->setValue(w.gross);
        padField("trailer_2_tare")->setValue(w.trailer2);
        padField("trailer_1_tare")->setValue(w.trailer1);
        padField("tare")->setValue(w.tare);
        EXPECT_EQ(padField("total_tare")->asInteger(), w.totalTare);
        EXPECT_EQ(padField("net")->asInteger(), w.net);
    }
}

TEST_P(TicketsPrintLists, AWeighedInRowGetsItsDefaultsIdentifierAndWeightsAndIsReadBack)
{
    {
        // The options are saved before a new module is made, so its defaults come from the store.
        // The units that SetUp assigned went to the old module and end with it.
        TWeighOutSettings options;
        options.DefaultCompanyID = "CO9";
        options.DefaultInvoiceUnit = "ton";
        options.DefaultTicketUnit = "kg";
        options.Save();
    }
    print.reset();
    makePrintModule();
    openList(print->QueryTicketInbound);
    // Taken from the new module; a pointer fetched before the reset would point into the destroyed
    // one.
    Data::Query *inbound = print->QueryTicketInbound;
    inbound->append();
    EXPECT_EQ(inbound->fieldByName("parent_serial_number")->asInteger(), -1);
    // The date column, the ticket date and the weigh-in time must agree exactly, so the defaults
    // cannot come from separate readings of the clock.
    EXPECT_EQ(inbound->fieldByName("ticket_date_date")->asDate(), inbound->fieldByName("ticket_date")->asDate());
    EXPECT_EQ(inbound->fieldByName("time_in")->asDateTime(), inbound->fieldByName("ticket_date")->asDateTime());
    EXPECT_EQ(inbound->fieldByName("company_id")->asString(), "CO9");
    EXPECT_EQ(inbound->fieldByName("item_uom")->asString(), "ton");
    EXPECT_EQ(inbound->fieldByName("driver_on_scale")->asInteger(), 1);
    // The connection's user is expected on either engine here, whereas the scratch pad is expected
    // to give the computer's user on SQLite.
    EXPECT_EQ(inbound->fieldByName("weighed_by")->asString(), GetConnectionUserName(db()));
    // The tares exceed the gross on purpose: 12000 + 3000 with a cleared second trailer is 15000,
    // and the net stored is the distance 5000.
    inbound->fieldByName("gross")->setAsInteger(10000);
    inbound->fieldByName("tare")->setAsInteger(12000);
    inbound->fieldByName("trailer_1_tare")->setAsInteger(3000);
    inbound->fieldByName("trailer_2_tare")->clear();
    // An empty text is stored as null in the lists.
    inbound->fieldByName("purchase_order")->setAsString("");
    inbound->post();
    // The post records the new row's serial number here. It is checked before the queries below
    // use it, as with 0 they would simply find nothing.
    const int serial = print->LastSerialNumber;
    ASSERT_GT(serial, 0);
    EXPECT_EQ(count("SELECT total_tare FROM yard_a WHERE serial_number = :s", {serial}), 15000);
    EXPECT_EQ(count("SELECT net FROM yard_a WHERE serial_number = :s", {serial}), 5000);
    // The test sets no ml_uuid, so one must have been supplied on the way to the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM yard_a WHERE serial_number = :s AND ml_uuid IS NOT NULL AND purchase_order IS NULL", {serial}), 1);
    // The list itself must know the serial number that the database gave, which shows that the row
    // was read back after the insert.
    EXPECT_TRUE(inbound->locate("serial_number", serial));
}

// A weighed-in ticket that the database refuses is no stored ticket: the module says so
// instead of recording its serial number for printing.
TEST_P(TicketsPrintLists, AWeighedInRowTheDatabaseRefusesRaisesAndRecordsNoSerialNumber)
{
    storeTicket(-1, QDateTime::currentDateTime(), "SAND", "C1", "T1", "O11", "", "", 1);
    const QString taken = db()->execSQLScalar("SELECT ml_uuid FROM yard_a").toString();
    openList(print->QueryTicketInbound);
    // A marker value: a post that fails must neither clear it nor replace it.
    print->LastSerialNumber = 77;
    Data::Query *inbound = print->QueryTicketInbound;
    inbound->append();
    // Using the stored ticket's ml_uuid a second time is what makes the database refuse the row.
    inbound->fieldByName("ml_uuid")->setAsString(taken);
    const int shown = answerer->texts().size();
    EXPECT_THROW(inbound->post(), VdError);
    EXPECT_EQ(answerer->texts().size(), shown + 1) << "the database's refusal is shown";
    EXPECT_EQ(print->LastSerialNumber, 77);
    // The refused row stays in the list as a pending change, so the entries are not lost, while
    // the table still holds the first ticket alone.
    EXPECT_TRUE(inbound->updatesPending());
    EXPECT_EQ(count("SELECT COUNT(*) FROM yard_a"), 1);
}

TEST_P(TicketsPrintLists, GetTicketNumberAndDateOfAMissingTicketRaise)
{
    storeTicket(-2, QDateTime(QDate(2026, 3, 4), QTime(5, 6)), "SAND", "C1", "T1", "O11", "", "", 1);
    // The table has a single row, so the query needs no condition.
    const int serial = db()->execSQLScalar("SELECT serial_number FROM yard_a").toInt();
    EXPECT_EQ(print->GetTicketDate("yard_a", serial), QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    EXPECT_GT(print->GetTicketNumber("yard_a", serial), 0);
    // A serial number without a ticket must raise; returning 0 would look like a ticket number to
    // the caller.
    EXPECT_THROW(print->GetTicketNumber("yard_a", serial + 100), VdError);
    // The serial number is a valid one, so it is the table name, which is no plain identifier,
    // that has to cause the error.
    EXPECT_THROW(print->GetTicketDate("yard_a; DROP TABLE yard_a", serial), VdError);
}

// Runs each TEST_P above once per engine, with ticketEngineName forming the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, TicketsPrintLists, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace

namespace {

// Uses SQLite alone and sets neither the order lists' factory nor the units, as its tests look at
// window captions and rows and not at totals.
class TicketsPrintInspector : public TicketsPrintFixture {
protected:
    void SetUp() override
    {
        TicketsPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"yard_a"});
        makePrintModule();
    }
};

// The incomplete-ticket inspector in its own window, captioned with its list's caption; the
// window shows for VENDREL_TEST_SHOW_MS milliseconds when that is set (for a look at it).
TEST_F(TicketsPrintInspector, TheIncompleteTicketInspectorIsCaptionedWithItsList)
{
    // The parent of -1 puts the ticket into the inbound list, the one whose inspector is opened.
    db()->execSQL("INSERT INTO yard_a (ml_uuid, parent_serial_number, ticket_date, truck_id, tare, customer_id) VALUES ('u1', -1, :d, 'T7', 12500, 'C1')",
                  {QDateTime::currentDateTime()});
    print->QueryTicketInbound->macroByName("table_name").setAsIdentifier("yard_a");
    print->QueryTicketInbound->open();
    QString caption;
    int rows = 0;
    // Queued before the dialog opens, because ShowInspectorDialog returns only after the window is
    // closed; the dialog's own event loop runs the timer. The locals captured by reference stay
    // alive for the same reason.
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        rows = window->findChild<Ui::VerticalGrid *>() ? window->findChild<Ui::VerticalGrid *>()->rowCount() : 0;
        // An unset variable reads as 0, which closes the window at the next turn of the event
        // loop. With the window as the timer's context, nothing is called if the window is gone by
        // then.
        QTimer::singleShot(qEnvironmentVariableIntValue("VENDREL_TEST_SHOW_MS"), window, &QWidget::close);
    });
    // A set-up function as the record grids have them: it binds the grid and adds its rows.
    const TInitVerticalGridProc setUp = [](Ui::VerticalGrid *grid, QObject *owner, const QString &name) {
        // The source is found by its object name among the owner's children, so the name passed to
        // ShowInspectorDialog has to match it.
        auto *source = owner->findChild<Data::DataSource *>(name);
        grid->setDataSource(source);
        AddCategoryRow(grid, "Ticket");
        for (const char *column : {"serial_number", "truck_id", "customer_id", "tare", "parent_serial_number"})
            AddEditorRow(grid, nullptr, source->dataSet()->fieldByName(column), Ui::EditPropertiesClass::Text);
    };
    print->ShowInspectorDialog(setUp, print.get(), "DataSourceTicketInbound");
    EXPECT_EQ(caption, "Inspector: Ticket Table (Incomplete)");
    // One category row and five editor rows.
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The header inspectors of the master data are captioned with the display names that their
// modules give their tables, not with the queries' component names.
TEST_F(TicketsPrintInspector, MasterDataInspectorsAreCaptionedWithTheirTablesDisplayNames)
{
    const std::pair<QAction *, const char *> cases[] = {
        {print->ActionVGridTruck, "Inspector: Truck Table"},
        {print->ActionVGridCarrier, "Inspector: Carrier Table"},
        {print->ActionVGridSource, "Inspector: Source Table"},
    };
    for (const auto &[action, expected] : cases) {
        QString caption;
        // Each action blocks until its window closes, so each needs a timer of its own, queued
        // before the trigger. If no window opens, the caption stays empty and the comparison
        // fails.
        QTimer::singleShot(0, [&] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                caption = window->windowTitle();
                window->close();
            }
        });
        action->trigger();
        EXPECT_EQ(caption, expected);
    }
}

} // namespace
