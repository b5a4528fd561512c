// Another computer registers a ticket table and sets up this computer's printer for it while
// the program runs: every screen that lists the ticket tables, opened again, lists the new one
// by its description, and the weighing screens hold its printer row. On PostgreSQL the register's
// event tells the program; on MariaDB (no events) and on a SQLite file another program writes
// (whose events only the writer hears) the screen's opening reads the register again. Opened
// while the other computer holds the file, the screen still opens at once on what it knew.
#include <QComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/TicketTablesCaughtUp.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "TileScreenOnASite.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "support/Operator/Alerts.h"
#include "support/SecondSession.h"
#include "support/SqliteFileLock.h"

namespace {

const QString NewTable = QStringLiteral("gravel_yard");
const QString NewDescription = QStringLiteral("Gravel Yard");
const QString NewPrinter = QStringLiteral("Gravel Yard PDF");

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The values of a column over the rows a list shows (a detail list: its master's).
QStringList columnOf(Data::Dataset *rows, const char *column)
{
    QStringList values;
    const Data::Field *field = rows && rows->isActive() ? rows->findField(QLatin1String(column)) : nullptr;
    for (int row = 0; field && row < rows->recordCount(); ++row)
        values << rows->valueAt(row, field).toString();
    return values;
}

// The printer rows a screen's module would print a ticket of the table with: its register
// moved to the table as printing moves it, then its detail list of printer rows.
QStringList printersFor(Data::Dataset *tables, Data::Dataset *printers, const QString &table)
{
    if (!tables || !tables->isActive() || !tables->locate(QStringLiteral("table_name"), table, Data::LocateOption::CaseInsensitive))
        return {QStringLiteral("(the register lists no %1)").arg(table)};
    return columnOf(printers, "description");
}

struct ListingScreen {
    const char *name;
    int viewType;
    Ui::TileItem *TFormMain::*tile;
    // The ticket tables the operator chooses from, as the screen shows them.
    std::function<QStringList(QWidget *page)> tables;
    // This computer's printer rows of the new table, as the screen's module holds them; none
    // where the screen prints through modules of its own.
    std::function<QStringList(QWidget *page)> printers = nullptr;
};

void PrintTo(const ListingScreen &screen, std::ostream *out)
{
    *out << screen.name;
}

// The ticket table the next ticket is weighed for, chosen on the weighing screen.
template <class Screen>
QStringList ticketTableChoices(QWidget *page)
{
    auto *screen = qobject_cast<Screen *>(page);
    return screen ? comboTexts(screen->cxLookupComboBoxTicketTable) : QStringList();
}

QStringList standardPrinters(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicket *>(page);
    TDMTicketsPrint *module = screen ? screen->DataModule() : nullptr;
    if (!module)
        return {};
    return printersFor(module->DMTicketNumber->QueryTicketNumber, module->DMTicketPrinter->QueryTicketPrinter, NewTable);
}

QStringList grainPrinters(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    TDMTicketsAgriPrint *module = screen ? screen->DataModule() : nullptr;
    if (!module)
        return {};
    return printersFor(module->QueryTicketNumber, module->QueryTicketNumberPrinter, NewTable);
}

QStringList retailPrinters(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketRetail *>(page);
    TDMTicketsRetail *module = screen ? screen->DataModule() : nullptr;
    if (!module)
        return {};
    return printersFor(module->FDMemTableTicketNumber, module->FDMemTableTicketPrinter, NewTable);
}

QStringList postingTables(QWidget *page)
{
    auto *posting = qobject_cast<TFrameLayoutPostTickets *>(page);
    return posting ? comboTexts(posting->cxLookupComboBoxTableName) : QStringList();
}

// The ticket table a printer row prints for is chosen from the register.
QStringList printerTableChoices(QWidget *page)
{
    return page ? comboTexts(page->findChild<QComboBox *>(QStringLiteral("cxDBLookupComboBoxTableName"))) : QStringList();
}

// Reports, Charts, the load summaries and Invoices choose the ticket table in their date filter.
QStringList dateFilterTables(QWidget *page)
{
    auto *filter = page ? page->findChild<TFrameTicketDateFilter *>() : nullptr;
    return filter ? comboTexts(filter->cxLookupComboBoxTicketTable) : QStringList();
}

// A customer's or a material's ticket table is chosen in its editor's box.
QStringList editorTableChoices(QWidget *page)
{
    return page ? comboTexts(page->findChild<QComboBox *>(QStringLiteral("cxDBLookupComboBoxTicketTable"))) : QStringList();
}

// A station prints by the register and this computer's printer rows the lookups hold.
QStringList stationTables(QWidget *)
{
    return columnOf(DMLookupTables->FDMemTableTicketNumber, "description");
}

QStringList stationPrinters(QWidget *)
{
    return printersFor(DMLookupTables->FDMemTableTicketNumber, DMLookupTables->FDMemTableTicketPrinter, NewTable);
}

// The Ticket Tables tile lists the register itself.
QStringList registerRows(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditor *>(page);
    return editor && editor->GetDataSource() ? columnOf(editor->GetDataSource()->dataSet(), "description") : QStringList();
}

const ListingScreen screens[] = {
    {"Standard", 1, &TFormMain::dxTileControl1ItemTicket, ticketTableChoices<TFrameTicket>, standardPrinters},
    {"Compact", 6, &TFormMain::dxTileControl1ItemTicket, ticketTableChoices<TFrameTicket>, standardPrinters},
    {"Grain", 2, &TFormMain::dxTileControl1ItemTicket, ticketTableChoices<TFrameTicketAgri>, grainPrinters},
    {"Retail", 5, &TFormMain::dxTileControl1ItemTicket, ticketTableChoices<TFrameTicketRetail>, retailPrinters},
    {"PostTickets", 1, &TFormMain::dxTileControl1ItemPostTickets, postingTables},
    {"TicketTables", 1, &TFormMain::dxTileControl1ItemEditorTicketNumber, registerRows},
    {"TicketPrinters", 1, &TFormMain::dxTileControl1ItemEditorTicketPrinter, printerTableChoices},
    {"FastReports", 1, &TFormMain::dxTileControl1ItemFastReports, dateFilterTables},
    {"LoadSummary", 1, &TFormMain::dxTileControl1ItemReports, dateFilterTables},
    {"Charts", 1, &TFormMain::dxTileControl1ItemGraphs, dateFilterTables},
    {"Invoices", 1, &TFormMain::dxTileControl1ItemInvoices, dateFilterTables},
    {"Customers", 1, &TFormMain::dxTileControl1ItemEditorCustomer, editorTableChoices},
    {"Materials", 1, &TFormMain::dxTileControl1ItemEditorMaterial, editorTableChoices},
    {"Kiosk", 1, &TFormMain::dxTileControl1ItemUnattendedTouch2, stationTables, stationPrinters},
    {"GenericKiosk", 0, &TFormMain::dxTileControl1ItemUnattendedTouch2, stationTables, stationPrinters},
};

class TicketTableRegisteredElsewhere : public testing::TestWithParam<std::tuple<SiteEngine, ListingScreen>>, public TileScreenOnASite {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWeighingInAndOut(std::get<0>(GetParam()), screen().viewType)); }
    void TearDown() override
    {
        other.reset();
        stopProgram();
    }
    const ListingScreen &screen() const { return std::get<1>(GetParam()); }
    Ui::TileItem *tile() const override { return form->*(screen().tile); }

    void openTile()
    {
        tile()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
        settle();
    }
    // The other computer registers the table and sets up this computer's printer for it, over
    // a session of its own, as its Ticket Tables and Ticket Printers tiles store them.
    void registerElsewhere()
    {
        other = OpenSecondSession(*DMDatabase->GetConnection());
        other->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number (table_name, description, label, next_ticket_number) "
                                      "VALUES (:t, :d, 'Ticket #', 1)"),
                       {NewTable, NewDescription});
        other->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, description, printer_name, enabled, pdf_write, "
                                      "machine_id, ticket_operation) VALUES (:t, :d, '', 1, 1, :m, 2)"),
                       {NewTable, NewPrinter, TDMDatabase::GetMachineID()});
    }
    std::unique_ptr<Data::Connection> other;
};

TEST_P(TicketTableRegisteredElsewhere, TheScreenOpenedAgainListsItAndItsPrinter)
{
    ASSERT_NO_FATAL_FAILURE(openTile());
    ASSERT_FALSE(screen().tables(page()).contains(NewDescription));
    ASSERT_NO_FATAL_FAILURE(goHome());
    ASSERT_NO_FATAL_FAILURE(registerElsewhere());
    // Where the events tell the program, it has heard both the register's and the printers'
    // before the screen opens.
    if (LookupsHearOtherComputers())
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return DMLookupTables->TicketTableNames.contains(NewTable)
                       && columnOf(DMLookupTables->FDMemTableTicketPrinter, "table_name").contains(NewTable);
            },
            10000));

    ASSERT_NO_FATAL_FAILURE(openTile());
    EXPECT_TRUE(screen().tables(page()).contains(NewDescription)) << screen().tables(page()).join('|').toStdString();
    if (screen().printers)
        EXPECT_EQ(screen().printers(page()), QStringList{NewPrinter});
    ASSERT_NO_FATAL_FAILURE(goHome());
    // Opened once more nothing is doubled.
    ASSERT_NO_FATAL_FAILURE(openTile());
    EXPECT_EQ(screen().tables(page()).count(NewDescription), 1) << screen().tables(page()).join('|').toStdString();
}

std::string ListingScreenName(const testing::TestParamInfo<std::tuple<SiteEngine, ListingScreen>> &info)
{
    return ProgramOnAnEngine::EngineName({std::get<0>(info.param), 0}) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Screens, TicketTableRegisteredElsewhere,
                         testing::Combine(testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB), testing::ValuesIn(screens)),
                         ListingScreenName);

// The other program holds the SQLite file as the weighing screen opens again: the screen opens
// at once on the tables the program knew, nothing told twice, and the next opening once the file
// is free lists the table registered meanwhile.
class TicketTableRegisteredWhileTheFileIsHeld : public TicketTableRegisteredElsewhere {};

TEST_P(TicketTableRegisteredWhileTheFileIsHeld, OpensOnWhatItKnewAndListsItOnceFree)
{
    ASSERT_NO_FATAL_FAILURE(openTile());
    const QStringList known = screen().tables(page());
    ASSERT_FALSE(known.isEmpty());
    ASSERT_NO_FATAL_FAILURE(goHome());
    ASSERT_NO_FATAL_FAILURE(registerElsewhere());
    auto held = std::make_unique<SqliteFileLock>(DMDatabase->GetConnection()->params().value(QStringLiteral("Database")));
    ASSERT_TRUE(held->held());
    const qsizetype before = answers->texts().size();
    tile()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 40000));
    settle();
    EXPECT_EQ(screen().tables(page()), known) << "the tables the program knew were not listed while the file was held";
    EXPECT_LE(answers->texts().size(), before + 1) << answers->texts().mid(before).join('|').toStdString();
    held->release();
    ASSERT_NO_FATAL_FAILURE(goHome());
    ASSERT_NO_FATAL_FAILURE(openTile());
    EXPECT_TRUE(screen().tables(page()).contains(NewDescription)) << screen().tables(page()).join('|').toStdString();
}

const ListingScreen &screenNamed(const char *name)
{
    for (const ListingScreen &screen : screens)
        if (qstrcmp(screen.name, name) == 0)
            return screen;
    return screens[0];
}

const ListingScreen heldScreens[] = {screenNamed("Standard"), screenNamed("Grain"),     screenNamed("Retail"),
                                     screenNamed("Charts"),   screenNamed("Customers"), screenNamed("Kiosk")};

INSTANTIATE_TEST_SUITE_P(File, TicketTableRegisteredWhileTheFileIsHeld,
                         testing::Combine(testing::Values(SiteEngine::SQLite), testing::ValuesIn(heldScreens)), ListingScreenName);

} // namespace
