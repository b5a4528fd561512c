/*
 * Checks the register of ticket tables: the defaults and checks of a row, renaming, number prefix,
 * invoice path and change events. The fixture gives each test a fresh SQLite database and opens
 * the register's query, which starts on the single row shipment_ticket. Edits through that query
 * pass the module's checks, while execSQL goes straight to the database to prepare data, read
 * results or play another computer. Tests that need real tables behind a register row call
 * addTable(), refresh the query and then run TicketTableFamily::Update().
 */
#include <gtest/gtest.h>

#include "Database/DatabaseFixture.h"
#include "Database/LookupMessages.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// The empty suffix stands for the ticket table itself, so "tickets_a" means nine tables, from
// tickets_a to tickets_a_deleted_container. A suffix left out here would go unnoticed by the
// rename tests.
const QStringList familySuffixes{"",           "_deleted",   "_item",      "_image_driver_signature", "_payment", "_attachment",
                                 "_container", "_deleted_attachment", "_deleted_container"};

// The register module on a fresh SQLite database, where a stored table name may change.
class DMTicketNumberTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        useFreshSqliteFile();
        connect();
        ASSERT_TRUE(module->IsConnected());
        register_.reset(Ui::Create<TDMTicketNumber>(nullptr));
        // Records the table names instead of making printer rows, so a test can tell whether and
        // for which table the module asked for them.
        TDMTicketNumber::DefaultTicketPrinterMaker() = [this](const QString &name) { printerRowsMadeFor << name; };
        query()->open();
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and outlives it, so it must be cleared; a later
        // post would otherwise call into a destroyed object.
        TDMTicketNumber::DefaultTicketPrinterMaker() = nullptr;
        register_.reset();
        DatabaseFixture::TearDown();
        FreeTicketNumberEventAlerter();
    }

    Data::Query *query() { return register_->QueryTicketNumber; }
    Data::Field *field(const char *name) { return query()->fieldByName(QString::fromLatin1(name)); }
    Data::Connection *db() { return module->GetConnection(); }
    // Also used to read one plain value, such as a net weight or a ticket number, not just a
    // COUNT.
    int count(const QString &sql, const QVariantList &values = {}) { return db()->execSQLScalar(sql, values).toInt(); }
    QStringList storedNames()
    {
        // A separate query reads what is really stored and leaves the row and edit state of the
        // register's own query alone. The names come sorted, so expected lists are written in
        // alphabetical order.
        QStringList names;
        Data::Query rows;
        rows.setConnection(db());
        rows.setSql("SELECT table_name FROM vndrel30_ticket_number ORDER BY table_name");
        rows.open();
        for (rows.first(); !rows.eof(); rows.next())
            names << rows.fields().at(0)->asString();
        return names;
    }
    void addTable(const QString &name)
    {
        query()->append();
        field("table_name")->setAsString(name);
        query()->post();
    }
    bool familyExists(const QString &name, int *missing = nullptr)
    {
        int absent = 0;
        // Goes through the whole list even after a miss, so the caller can report the number: with
        // six of the nine tables present, missing becomes 3.
        for (const QString &suffix : familySuffixes)
            absent += module->TableExists(name + suffix) ? 0 : 1;
        if (missing)
            *missing = absent;
        return absent == 0;
    }

    std::unique_ptr<TDMTicketNumber> register_;
    QStringList printerRowsMadeFor;
};

TEST_F(DMTicketNumberTest, NewDatabaseStartsWithTheShipmentTickets)
{
    EXPECT_EQ(storedNames(), QStringList{"shipment_ticket"});
    EXPECT_EQ(field("next_ticket_number")->asInteger(), 1);
}

TEST_F(DMTicketNumberTest, NewRowGetsItsDefaultsAndTheNameAsDescription)
{
    // The defaults are there right after append(), before anything is stored. The table name has
    // none and stays null until the user gives one.
    query()->append();
    EXPECT_EQ(field("label")->asString(), "Ticket #");
    EXPECT_EQ(field("next_ticket_number")->asInteger(), 1);
    EXPECT_TRUE(field("invoice_path")->asString().endsWith("Report"));
    EXPECT_EQ(field("invoice_file_name")->asString(), "Invoice-2026-2.fr3");
    EXPECT_TRUE(field("table_name")->isNull());
    field("table_name")->setAsString("yard_tickets");
    // The description was never set, so the stored 'yard_tickets' must have been copied from the
    // table name during the post.
    query()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = 'yard_tickets' AND description = 'yard_tickets'"), 1);
    EXPECT_EQ(printerRowsMadeFor, QStringList{"yard_tickets"});
}

TEST_F(DMTicketNumberTest, RowWithoutItsRequiredColumnsIsNotStored)
{
    struct Case {
        const char *description;
        int paragraphs;
    };
    // The table name is left unset in both cases. An empty description counts as missing too,
    // which makes two columns; with "Yard" only the table name is left.
    for (const Case &c : {Case{"", 2}, Case{"Yard", 1}}) {
        SCOPED_TRACE(c.description);
        const int before = int(answerer->texts().size());
        query()->append();
        field("description")->setAsString(QString::fromLatin1(c.description));
        EXPECT_THROW(query()->post(), Data::AbortError);
        EXPECT_EQ(query()->state(), Data::DatasetState::Insert) << "the row stays in edit";
        ASSERT_EQ(answerer->texts().size(), before + 1);
        const QString text = answerer->texts().last();
        EXPECT_TRUE(text.startsWith("Prior to saving this Ticket Table, the following columns must have values:")) << text.toStdString();
        // Each missing column is one bold entry, and either way of marking bold is accepted.
        EXPECT_EQ(text.count("[B]") + text.count("<b>"), c.paragraphs) << text.toStdString();
        // The refused post leaves the row in insert state, so it must be dropped before the next
        // round appends another.
        query()->cancel();
    }
    EXPECT_EQ(storedNames(), QStringList{"shipment_ticket"});
}

TEST_F(DMTicketNumberTest, NameThatIsNoTableNameIsRefusedBeforeItIsStored)
{
    // Each name breaks the pattern in its own way: a digit first, a hyphen, quotes and SQL, a
    // character outside ASCII, an underscore first.
    for (const char *name : {"2024_tickets", "tickets-2024", "t\"; DROP TABLE vndrel30_systab; --", "tickets_\u00e4", "_tickets"}) {
        SCOPED_TRACE(name);
        query()->append();
        field("table_name")->setAsString(QString::fromLatin1(name));
        EXPECT_THROW(query()->post(), Data::AbortError);
        query()->cancel();
    }
    EXPECT_EQ(storedNames(), QStringList{"shipment_ticket"});
    EXPECT_TRUE(module->TableExists("vndrel30_systab"));
    // One letter and up to 39 letters, digits or underscores make 40 characters at most, the size
    // of the field.
    EXPECT_EQ(GetTableNamePattern(), "[A-Za-z]\\w{0,39}");
}

// Cut to the field's 40 characters, a long name would be registered as another table.
TEST_F(DMTicketNumberTest, ANameLongerThanItsFieldIsRefusedAndNeverCut)
{
    query()->append();
    try {
        // The refusal comes from the assignment itself, not from the post, so the field must still
        // be null afterwards.
        field("table_name")->setAsString(QString(200, u'a'));
        ADD_FAILURE() << "the long name was taken";
    } catch (const VdError &e) {
        EXPECT_TRUE(e.message().contains("is 200 characters long; the field holds at most 40 characters")) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith("The value of \"" + field("table_name")->displayLabel() + "\"")) << e.message().toStdString();
    }
    EXPECT_TRUE(field("table_name")->isNull());
    query()->cancel();
    EXPECT_EQ(storedNames(), QStringList{"shipment_ticket"});
}

TEST_F(DMTicketNumberTest, RenameGivesTheWholeFamilyTheNewName)
{
    addTable("tickets_a");
    // This name begins with the whole of "tickets_a". A rename that picked its tables or rows by
    // that beginning would wrongly take this family along.
    addTable("tickets_ab");
    query()->refresh();
    TicketTableFamily::Update(query());
    ASSERT_TRUE(familyExists("tickets_a"));
    const int otherRows = count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name LIKE 'tickets_ab%'");
    ASSERT_GT(otherRows, 0);
    // One stored ticket shows that the rename keeps the data and does not just make empty tables.
    // It also uses up ticket number 1.
    db()->execSQL("INSERT INTO tickets_a (ml_uuid, gross, tare) VALUES ('u1', 30000, 10000)");

    // The name is given in capitals and must still find the row stored in small letters.
    register_->LocateTable("TICKETS_A");
    ASSERT_EQ(field("table_name")->asString(), "tickets_a");
    query()->edit();
    field("table_name")->setAsString("tickets_c");
    query()->post();

    int missing = 0;
    EXPECT_TRUE(familyExists("tickets_c", &missing)) << missing << " tables missing";
    for (const QString &suffix : familySuffixes)
        EXPECT_FALSE(module->TableExists("tickets_a" + suffix)) << suffix.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_c"), 1) << "the tickets go with the table";
    // In LIKE an underscore matches any character, so it is escaped to look for the literal name.
    // The second condition leaves out the family of tickets_ab, which is counted on its own below.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name LIKE 'tickets\\_a%' ESCAPE '\\' AND table_name NOT LIKE 'tickets_ab%'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name LIKE 'tickets_ab%'"), otherRows)
        << "a table whose name merely begins alike keeps its rows";
    EXPECT_EQ(storedNames(), QStringList({"shipment_ticket", "tickets_ab", "tickets_c"}));

    // The next pass brings the triggers back under the new name.
    query()->refresh();
    TicketTableFamily::Update(query());
    db()->execSQL("INSERT INTO tickets_c (ml_uuid, gross, tare) VALUES ('u2', 30000, 12000)");
    // Net and ticket number are not part of the insert, so the triggers must supply them: 30000 -
    // 12000 = 18000, and number 2 because the ticket stored before the rename had number 1.
    EXPECT_EQ(count("SELECT net FROM tickets_c WHERE ml_uuid = 'u2'"), 18000);
    EXPECT_EQ(count("SELECT ticket_number FROM tickets_c WHERE ml_uuid = 'u2'"), 2);
}

TEST_F(DMTicketNumberTest, RefusedRenameRenamesNothing)
{
    addTable("tickets_a");
    addTable("tickets_b");
    query()->refresh();
    TicketTableFamily::Update(query());
    // Adding the two tables has already called the hook, so the list is emptied to see only what
    // the refused rename would add.
    printerRowsMadeFor.clear();
    const int before = int(answerer->texts().size());

    register_->LocateTable("tickets_a");
    query()->edit();
    field("table_name")->setAsString("tickets_b");
    // The name is well formed, so the module's own check lets it through and the database refuses
    // it because tickets_b is taken. Unlike a failed check, this does not throw here: it shows one
    // message.
    query()->post();

    EXPECT_EQ(answerer->texts().size(), before + 1) << "the database message is shown";
    EXPECT_TRUE(familyExists("tickets_a"));
    EXPECT_TRUE(familyExists("tickets_b"));
    EXPECT_EQ(storedNames(), QStringList({"shipment_ticket", "tickets_a", "tickets_b"}));
    EXPECT_GT(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'tickets_a'"), 0) << "the register rows stay";
    EXPECT_TRUE(printerRowsMadeFor.isEmpty());
    // The refused change must not stay behind in the query, where it would be sent again with the
    // next post.
    EXPECT_FALSE(query()->updatesPending());
}

TEST_F(DMTicketNumberTest, PrefixAndLocate)
{
    query()->edit();
    field("prefix")->setAsString("A");
    field("prefix_seperator")->setAsString("-");
    query()->post();
    // Label, a space, prefix and separator: "Ticket #" + " " + "A" + "-". With all three cleared
    // only the space is left, and a closed query gives an empty text.
    EXPECT_EQ(register_->GetNumberPrefix(), "Ticket # A-");
    query()->edit();
    field("label")->clear();
    field("prefix")->clear();
    field("prefix_seperator")->clear();
    query()->post();
    EXPECT_EQ(register_->GetNumberPrefix(), " ");
    // An unknown name must leave the query on the row where it was.
    register_->LocateTable("no_such_table");
    EXPECT_EQ(field("table_name")->asString(), "shipment_ticket");
    query()->close();
    EXPECT_EQ(register_->GetNumberPrefix(), QString());
}

TEST_F(DMTicketNumberTest, InvoiceFileNameIsSplitIntoFolderAndFile)
{
    query()->edit();
    // The split happens on assignment, without a post: the part after the last slash stays in the
    // field and the rest goes to invoice_path without a closing slash.
    field("invoice_file_name")->setAsString("/srv/layouts/yard/Invoice-yard.fr3");
    EXPECT_EQ(field("invoice_file_name")->asString(), "Invoice-yard.fr3");
    EXPECT_EQ(field("invoice_path")->asString(), "/srv/layouts/yard");
    field("invoice_file_name")->setAsString("Other.fr3");
    EXPECT_EQ(field("invoice_path")->asString(), "/srv/layouts/yard") << "a bare file name keeps the folder";
    // An empty name clears the folder as well, whereas a bare file name leaves it alone.
    field("invoice_file_name")->setAsString("");
    EXPECT_TRUE(field("invoice_file_name")->asString().isEmpty());
    EXPECT_TRUE(field("invoice_path")->asString().isEmpty());
    query()->cancel();
}

TEST_F(DMTicketNumberTest, ChangeEventDuringAnEditWaitsForTheEditToEnd)
{
    query()->edit();
    field("description")->setAsString("Edited here");
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('from_elsewhere', 'Other PC')");
    // The handler is called directly, as if the event had arrived. A refresh now would throw away
    // the user's open edit, so it must be put off until the edit ends.
    register_->FDEventAlerterTicketNumberAlert(nullptr, "AddTicketTable", QVariant());
    EXPECT_EQ(query()->recordCount(), 1) << "no refresh during the edit";
    query()->cancel();
    EXPECT_EQ(query()->recordCount(), 2) << "the cancel brings the refresh";

    module->EventAlerterNotificationEnabled = true;
    db()->execSQL("DELETE FROM vndrel30_ticket_number WHERE table_name = 'from_elsewhere'");
    // The event name comes in small letters here and must be recognised all the same. Notification
    // was switched on just before, so the deletion is also reported to the user.
    register_->FDEventAlerterTicketNumberAlert(nullptr, "deletetickettable", QVariant());
    EXPECT_EQ(query()->recordCount(), 1);
    EXPECT_TRUE(alertTexts().contains("Database: A Ticket Table record was deleted")) << alertTexts().join("|").toStdString();
}

// The register's events reach a module's window through the database triggers.
TEST_F(DMTicketNumberTest, StoringARowRaisesTheTableEvent)
{
    MessageRecorder window;
    TDMEventAlerter alerter;
    alerter.RegisterNames(&window, {{"AddTicketTable", LookupMessages::WM_ADD_TICKET_TABLE},
                                    {"UpdateTicketTable", LookupMessages::WM_UPDATE_TICKET_TABLE}});
    alerter.SetConnection(db());
    alerter.SetEnabled(true);
    alerter.SetActive(true);
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('yard', 'Yard')");
    db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 5 WHERE table_name = 'yard'");
    // The event may need more than one turn of the event loop to reach the window, so several
    // rounds are run.
    for (int i = 0; i < 5; ++i)
        processPostedEvents();
    // The whole list is compared, so an event delivered twice would fail as well as one that
    // should not have come.
    EXPECT_EQ(window.received, QList<quint32>{LookupMessages::WM_ADD_TICKET_TABLE})
        << "a change of the next number alone, which every ticket makes, raises nothing";
    db()->execSQL("UPDATE vndrel30_ticket_number SET description = 'Yard 2' WHERE table_name = 'yard'");
    for (int i = 0; i < 5; ++i)
        processPostedEvents();
    EXPECT_EQ(window.received, QList<quint32>({LookupMessages::WM_ADD_TICKET_TABLE, LookupMessages::WM_UPDATE_TICKET_TABLE}));
}

} // namespace
