// The ticket-table chooser: the "Destination Table" window of a move, with the register's first
// table preselected.
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "TicketsFixture.h"
#include "Tickets/Data/Dialogs/DestinationTableDialog.h"
#include "support/Operator/DestinationTableAnswer.h"

namespace {

class TicketTableChooser : public TicketMovesFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    TicketEngine engine() const override { return GetParam(); }
    void SetUp() override
    {
        TicketMovesFixture::SetUp();
        if (IsSkipped())
            return;
        if (!DMLookupTables)
            DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
    }
};

} // namespace

TEST_P(TicketTableChooser, MoveOffersTheFirstTableOfTheRegisterAndMovesThere)
{
    Data::MemTable *tables = DMLookupTables->FDMemTableTicketNumber;
    ASSERT_GE(tables->recordCount(), 2);
    tables->first();
    const QString first = tables->fieldByName("table_name")->asString();
    const QString firstShown = tables->fieldByName("description")->asString();
    // The register stands on another table: the window still offers the first.
    tables->last();
    answerer->setButton(Ui::mbYes);
    // Other tests of this program answer the move themselves and leave the chooser empty; the
    // module's own asks the window the screens installed.
    TDMTickets::DestinationChooser() = [](TDMTickets &) { return AskDestinationTable(); };
    DestinationTableAnswer chooser;
    tickets->MoveTickets({saved.at(0)}, false);
    EXPECT_EQ(chooser.title, "Destination Table");
    EXPECT_EQ(chooser.header, "Select the destination table.");
    EXPECT_EQ(chooser.offered, firstShown.isEmpty() ? first : firstShown);
    EXPECT_EQ(chooser.count, tables->recordCount());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE gross = 30000").arg(first)), first == "tickets_a" ? 2 : 1)
        << "moved (or copied) into the first table";
}

// The window comes only through the hook the screens install: a program without it tells the
// operator why nothing moved, and every ticket and its cash sale stay where they were.
TEST_P(TicketTableChooser, WithoutTheInstalledWindowTheMoveSaysSoAndKeepsEveryTicket)
{
    answerer->setButton(Ui::mbYes);
    TDMTickets::DestinationChooser() = [](TDMTickets &) { return AskDestinationTable(); };
    const TDestinationTableDialog::Function window = TDestinationTableDialog::installed();
    TDestinationTableDialog::install(nullptr);
    DestinationTableAnswer chooser;
    tickets->MoveTickets(saved, false);
    TDestinationTableDialog::install(window);
    EXPECT_EQ(chooser.count, -1) << "no window was shown";
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "No destination table can be chosen here, so nothing was moved.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE gross >= 30000"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_a' AND serial_number = :s",
                    {saved.at(1).SerialNumber}),
              1);
}

TEST_P(TicketTableChooser, AnEmptyRegisterGivesNoTableOnOk)
{
    DMLookupTables->FDMemTableTicketNumber->emptyDataSet();
    DestinationTableAnswer chooser;
    EXPECT_EQ(ChooseDestinationTable(), QString());
    EXPECT_EQ(chooser.count, 0);
    EXPECT_EQ(chooser.title, "Destination Table");
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketTableChooser, testing::Values(TicketEngine::SQLite), ticketEngineName);
