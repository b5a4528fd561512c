/*
 * Checks which tickets CollectSelectedTickets returns for a rule, given the ticked rows, the
 * focused row and the grid mode. Each case gets a fresh memory table of four rows bound to a grid
 * view, and compares the tickets in order as well as the row the table stands on afterwards. A
 * separate test covers an empty table and a null view.
 */
#include <gtest/gtest.h>

#include "Grids/InitQGrid.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Data/MemTableRows.h"

namespace {

using Rule = TTicketSelectionRule;

// Four tickets in the list's order: serial numbers 99, 100, 5 and 42, ticket numbers 7, 8, 3, 9.
struct SelectionCase {
    const char *name;
    Rule rule;
    // With several rows ticked, the cases expect the table to end on the last ticked row when this
    // is true, and to stay where it was when false.
    bool gridMode;
    QList<int> ticked;     // rows ticked in the grid
    int focused;           // the row with the focus
    TTicketList expected;  // serial and entry number
    int currentAfter;      // the row the list stands on afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to share the struct's namespace;
// failures then show the case's name.
void PrintTo(const SelectionCase &c, std::ostream *out)
{
    *out << c.name;
}

class TicketSelection : public testing::TestWithParam<SelectionCase> {
protected:
    void SetUp() override
    {
        tickets = MakeMemTable(&owner, "QueryTicket", {{"serial_number", Data::FieldType::Integer}, {"ticket_number", Data::FieldType::Integer}},
                               {{99, 7}, {100, 8}, {5, 3}, {42, 9}});
        source.setDataSet(tickets);
        InitQGridFromFieldsPlain(&owner, &view, &source);
    }
    // Declared first and so destroyed last, after the view and the source.
    QObject owner;
    Data::MemTable *tickets = nullptr;
    Data::DataSource source;
    Ui::GridTableView view;
};

TEST_P(TicketSelection, TakesTheRowsTheRuleNames)
{
    const SelectionCase &c = GetParam();
    view.setGridMode(c.gridMode);
    view.setFocusedRecordIndex(c.focused);
    view.selectRecords(c.ticked);
    // Confirms that ticking did not move the focus; otherwise the case would test another
    // situation than it names.
    ASSERT_EQ(view.selectedRecordIndexes(), c.ticked);
    ASSERT_EQ(tickets->currentRow(), c.focused);

    const TTicketSelection selection = CollectSelectedTickets(&view, c.rule);
    QList<std::pair<int, int>> got, expected;
    for (const TTicketRef &ticket : selection.Tickets)
        got << std::pair{ticket.SerialNumber, ticket.TicketNumber};
    for (const TTicketRef &ticket : c.expected)
        expected << std::pair{ticket.SerialNumber, ticket.TicketNumber};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(tickets->currentRow(), c.currentAfter);
}

// With row 0 ticked and row 3 focused, StandardMove takes serial 99 but Chosen takes 42. Outside
// grid mode several rows come sorted by serial number as text: 100 before 99, 42 before 5.
// Agricultural gives ticket number 0 except for several rows outside grid mode.
const SelectionCase cases[] = {
    {"ChosenNoneTicked", Rule::Chosen, false, {}, 2, {{5, 3}}, 2},
    {"ChosenOneTickedElsewhere", Rule::Chosen, false, {0}, 3, {{42, 9}}, 3},
    {"ChosenGridModeInViewOrderEndsOnLastTicked", Rule::Chosen, true, {1, 3}, 0, {{100, 8}, {42, 9}}, 3},
    {"ChosenWalkSortedAsTextWithoutMoving", Rule::Chosen, false, {0, 1}, 2, {{100, 8}, {99, 7}}, 2},
    {"MoveNoneTicked", Rule::StandardMove, false, {}, 1, {{100, 8}}, 1},
    {"MoveOneTickedIsTheSelection", Rule::StandardMove, false, {0}, 3, {{99, 7}}, 3},
    {"MoveGridModeKeepsNumbers", Rule::StandardMove, true, {0, 1}, 2, {{100, 8}, {99, 7}}, 1},
    {"AgriculturalFocusedRowHasNoNumber", Rule::Agricultural, false, {0}, 2, {{5, 0}}, 2},
    {"AgriculturalGridModeHasNoNumbers", Rule::Agricultural, true, {0, 1}, 2, {{100, 0}, {99, 0}}, 1},
    {"AgriculturalWalkHasNumbers", Rule::Agricultural, false, {0, 1, 3}, 2, {{100, 8}, {42, 9}, {99, 7}}, 2},
    {"RetailNoneTickedHasTheNumber", Rule::Retail, false, {}, 3, {{42, 9}}, 3},
    {"RetailOneTickedIsTheFocusedRow", Rule::Retail, false, {0}, 2, {{5, 3}}, 2},
    {"RetailGridModeHasNumbers", Rule::Retail, true, {0, 1}, 2, {{100, 8}, {99, 7}}, 1},
    {"RetailWalkHasNumbers", Rule::Retail, false, {2, 3}, 0, {{42, 9}, {5, 3}}, 0},
};

// The case's name ends the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rules, TicketSelection, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<SelectionCase> &info) { return std::string(info.param.name); });

TEST(TicketSelectionEmpty, AnEmptyListGivesNoTicket)
{
    QObject owner;
    Data::MemTable *tickets = MakeMemTable(&owner, "QueryTicket", {{"serial_number", Data::FieldType::Integer}}, {});
    Data::DataSource source;
    source.setDataSet(tickets);
    Ui::GridTableView view;
    InitQGridFromFieldsPlain(&owner, &view, &source);
    EXPECT_TRUE(CollectSelectedTickets(&view, Rule::Chosen).isEmpty());
    EXPECT_TRUE(CollectSelectedTickets(nullptr, Rule::StandardMove).isEmpty());
}

} // namespace
