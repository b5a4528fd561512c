/*
 * Checks how ticket printer rows are created, completed, edited, stored and turned into PDF
 * folders, and how a change of industry swaps their layouts. Opening a printer module's query is
 * what adds or stamps rows, so many tests open one module to cause the effect and then read the
 * table, or a second module, to see what was stored. Field changes on a row in edit take effect at
 * once, while path checks wait for the post. Messages are read from the answerer, which some tests
 * replace midway to start again with an empty list.
 */
#include <QDate>

#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Program/VdError.h"
#include <QComboBox>
#include <QCoreApplication>

#include "Tickets/Data/IndustryLayouts.h"
#include "Tickets/Screen/Dialogs/FrameSettingsTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "TicketPrinterFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/WaitFor.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "support/TestEnvironment.h"
#include <QScopeGuard>

namespace {

class TicketPrinterTest : public TicketPrinterFixture {};

TEST_F(TicketPrinterTest, AnEmptyDatabaseGetsOneDefaultRow)
{
    useFreshSqliteFile();
    connectAndRegister();
    {
        // This module lives only inside the block, so what the next one reads came from the
        // database and not from values still held in memory.
        auto printerModule = makePrinterModule();
        printerModule->QueryTicketPrinter->open();
    }
    ASSERT_EQ(rowCount(), 1);
    auto reader = makePrinterModule();
    reader->QueryTicketPrinter->open();
    // The second opening finds the stored row; if it made one regardless of what is there, the
    // count would be 2.
    ASSERT_EQ(reader->QueryTicketPrinter->recordCount(), 1) << "opening again adds nothing";
    // The expected folders are asked for at run time, since they differ from one computer to the
    // next.
    TDMFolderUtils folders;
    const struct {
        const char *column;
        QVariant expected;
    } defaults[] = {
        {"table_name", "shipment_ticket"},
        {"printer_name", "Office"},
        {"description", "Office"},
        {"enabled", 1},
        {"report_path", QDir(folders.GetDataFolder()).filePath("Report")},
        {"report_file_name", "default_ticket-2025.fr3"},
        {"copies", 2},
        {"num_of_pages", 1},
        {"pdf_write", 1},
        {"pdf_open", 0},
        {"pdf_folder", folders.GetUserDataFolder()},
        {"pdf_file_name_format", "Ticket %ld.pdf"},
        {"pdf_email", 1},
        {"report_print_mode", 2},
        {"report_print_on_sheet", 1},
        {"machine_id", TDMDatabase::GetMachineID()},
        {"bin1", "Tray 1"},
        {"bin1_enabled", 1},
        {"bin2", "Tray 1"},
        {"bin2_enabled", 1},
        {"preview", 0},
        {"enable_page_modifications", 1},
        {"paper_id", 1},
        {"orientation", 255},
        {"barcode_only", 0},
        {"pdf_folder_include", 12},
        {"pdf_folder_date_format", TDMTicketPrinter::DefaultPdfFolderDateFormat()},
        {"ticket_operation", 2},
    };
    // Both sides are compared as text, so the type in which the engine returns a column does not
    // matter: a stored 1 equals the expected 1 whether it arrives as a number or a string.
    for (const auto &d : defaults)
        EXPECT_EQ(value(*reader, d.column).toString(), d.expected.toString()) << d.column;
    // The date is one folder name below the PDF folder, so the default format must not contain the
    // path separator.
    EXPECT_FALSE(TDMTicketPrinter::DefaultPdfFolderDateFormat().contains('/'));
    EXPECT_TRUE(answerer->texts().filter("The file does not exist.").isEmpty()) << "the default layout ships with the program";
}

// A new agricultural site's default row prints the grain ticket, with its grade, out of the box.
TEST_F(TicketPrinterTest, AnAgriculturalSitesDefaultRowPrintsTheGrainTicket)
{
    {
        // The industry is saved before any printer module opens, because the opening chooses the
        // layout of the default row. Here 2 stands for the agricultural site and gives
        // default_ticket_agri-2026.fr3, where the test above gets default_ticket-2025.fr3.
        TWeighOutSettings settings;
        settings.WeighOutViewType = 2;
        settings.Save();
    }
    useFreshSqliteFile();
    connectAndRegister();
    {
        auto printerModule = makePrinterModule();
        printerModule->QueryTicketPrinter->open();
    }
    auto reader = makePrinterModule();
    reader->QueryTicketPrinter->open();
    EXPECT_EQ(value(*reader, "report_file_name").toString(), "default_ticket_agri-2026.fr3");
    EXPECT_TRUE(answerer->texts().filter("The file does not exist.").isEmpty()) << "the grain ticket ships with the program";
    // Saves 1 again, so the test does not end with the agricultural choice stored.
    TWeighOutSettings settings;
    settings.WeighOutViewType = 1;
    settings.Save();
}

// Row a lacks both computer and printer and gets this computer and the default printer Office,
// with the description following the printer. Row b has both and must come through unchanged,
// although it belongs to PC-9.
TEST_F(TicketPrinterTest, APersonalServerStampsRowsWithoutComputerOrPrinter)
{
    useFreshSqliteFile();
    connectAndRegister();
    // Making the module is enough to create the table, and the temporary is gone at the end of the
    // statement. Without it the INSERT below would have no table to go into; no row is added,
    // because the query is not opened.
    makePrinterModule(); // the table
    module->GetConnection()->execSQL(
        "INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name) VALUES ('a', NULL, ''), ('b', 'PC-9', 'Label')");
    auto printerModule = makePrinterModule();
    printerModule->QueryTicketPrinter->open();
    // No default row is added either: the table was not empty when the query opened, so the two
    // inserted rows are all there is.
    EXPECT_EQ(printerModule->QueryTicketPrinter->recordCount(), 2) << "a personal server shows every row";
    EXPECT_EQ(rowCount(QString("table_name = 'a' AND machine_id = '%1' AND printer_name = 'Office' AND description = 'Office'")
                           .arg(TDMDatabase::GetMachineID())),
              1);
    EXPECT_EQ(rowCount("table_name = 'b' AND machine_id = 'PC-9' AND printer_name = 'Label'"), 1);
}

// On a computer without a default printer nothing is stamped over a row's printer: the
// description typed on a row that has no printer yet stays through every opening.
TEST_F(TicketPrinterTest, WithoutADefaultPrinterARowsDescriptionStaysThroughEveryOpening)
{
    // Set before any module is made, so that each opening in this test finds no default printer to
    // stamp.
    printers->setDefault(QString());
    useFreshSqliteFile();
    connectAndRegister();
    makePrinterModule(); // the table
    module->GetConnection()->execSQL(
        "INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description) VALUES ('a', NULL, '', 'Front office')");
    // The two rounds differ: the first finds no computer on the row, the second finds the computer
    // filled in and the printer still missing. The typed description has to survive both.
    for (int opening = 0; opening < 2; ++opening) {
        auto printerModule = makePrinterModule();
        printerModule->QueryTicketPrinter->open();
    }
    EXPECT_EQ(rowCount(QString("table_name = 'a' AND machine_id = '%1' AND description = 'Front office'").arg(TDMDatabase::GetMachineID())), 1)
        << "the computer is stamped, the description kept";
}

// Neither inserted row belongs to this computer: one names PC-9 and the other names none. The
// module therefore sees an empty list and adds its default row, which makes three stored rows of
// which one shows.
TEST_F(TicketPrinterTest, OnANetworkServerOnlyThisComputersRowsShow)
{
    if (!useServer(ScratchDatabase::Engine::PostgreSQL))
        VENDREL_SERVER_NOT_AVAILABLE(": PostgreSQL");
    connectAndRegister();
    // The expectations below hold only for a network server, so the test stops here if the
    // connection is not taken for one.
    ASSERT_TRUE(module->IsNetworkServer());
    makePrinterModule();
    module->GetConnection()->execSQL(
        "INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name) VALUES ('other', 'PC-9', ''), ('x', NULL, '')");
    auto printerModule = makePrinterModule();
    printerModule->QueryTicketPrinter->open();
    ASSERT_EQ(printerModule->QueryTicketPrinter->recordCount(), 1) << "the other computer's row is hidden; a default row was added";
    EXPECT_EQ(value(*printerModule, "machine_id").toString(), TDMDatabase::GetMachineID());
    // Both inserted rows keep their empty printer, where a personal server would have filled in
    // Office. The added default row has a printer and is not counted.
    EXPECT_EQ(rowCount("printer_name = ''"), 2) << "nothing is stamped on a network server";
    EXPECT_EQ(rowCount(), 3);
}

TEST_F(TicketPrinterTest, CreateDefaultTicketPrinterAddsOneRowPerTable)
{
    useFreshSqliteFile();
    connectAndRegister();
    // The register makes the row of each table it stores.
    TDMTicketNumber::DefaultTicketPrinterMaker() = CreateDefaultTicketPrinter;
    // Posting the new register row is what calls the maker set above; the test has not yet called
    // it directly when the first count is taken.
    ticketTables->QueryTicketNumber->append();
    ticketTables->QueryTicketNumber->fieldByName("table_name")->setAsString("receipt_ticket");
    ticketTables->QueryTicketNumber->post();
    EXPECT_EQ(rowCount("table_name = 'receipt_ticket'"), 1);
    // Asks again for tables that have a row, twice with the same spelling and twice with other
    // capitals. Names must match without regard to case, or Receipt_Ticket and SHIPMENT_TICKET
    // would each add a row and the total would be 4 instead of 2.
    CreateDefaultTicketPrinter("receipt_ticket");
    CreateDefaultTicketPrinter("receipt_ticket");
    CreateDefaultTicketPrinter("Receipt_Ticket");
    CreateDefaultTicketPrinter("SHIPMENT_TICKET");
    EXPECT_EQ(rowCount(), 2) << "the opening's own default row and one for the new table";
    EXPECT_EQ(rowCount("table_name = 'receipt_ticket'"), 1);
    EXPECT_EQ(rowCount("table_name = 'shipment_ticket'"), 1);
}

// A station's first row prints weigh-ins and completed tickets: also when it is the site's
// default table, whose row the module's own opening makes on a computer without rows.
class StationFirstRowTest : public TicketPrinterFixture, public testing::WithParamInterface<const char *> {};

TEST_P(StationFirstRowTest, PrintsTheOperationsAskedFor)
{
    const QString table = QString::fromLatin1(GetParam());
    useFreshSqliteFile();
    connectAndRegister();
    // No row yet: the printer table is made by the first module that opens it.
    CreateTicketPrinterForOperations(table, 3);
    // The usual default row carries operation 2, as the first test shows, so finding 3 proves that
    // the value asked for reached the row.
    EXPECT_EQ(rowCount(QStringLiteral("table_name = '%1' AND ticket_operation = 3").arg(table)), 1);
    // Asked again, the row is there: nothing is added or changed.
    CreateTicketPrinterForOperations(table, 1);
    // Counts by table name alone, so a second row with operation 1 would show up here even though
    // the first one was left as it was.
    EXPECT_EQ(rowCount(QStringLiteral("table_name = '%1'").arg(table)), 1);
    // Looks at the whole table and not just the one asked for: a default row made along the way
    // with the usual operation 2 would also be counted.
    EXPECT_EQ(rowCount(QStringLiteral("ticket_operation <> 3")), 0) << "every row made here prints both operations";
}

// The opening makes a default row for shipment_ticket by itself, but not for receipt_ticket, so
// the two values cover both ways a first row comes about.
INSTANTIATE_TEST_SUITE_P(Tables, StationFirstRowTest, testing::Values("shipment_ticket", "receipt_ticket"));

// A retail sale's lines and money print only through the retail receipt: the printer row that a
// retail site's new ticket table gets points at it, and the file ships with the program.
TEST_F(TicketPrinterTest, ARetailSitesNewTablePrintsThroughTheRetailReceipt)
{
    useFreshSqliteFile();
    connectAndRegister();
    {
        // The setting has to be stored before the register row is posted below, because the maker
        // runs during that post and picks the layout by industry. The value 5 selects retail.
        TWeighOutSettings settings;
        settings.WeighOutViewType = 5;
        settings.Save();
    }
    TDMTicketNumber::DefaultTicketPrinterMaker() = CreateDefaultTicketPrinter;
    ticketTables->QueryTicketNumber->append();
    ticketTables->QueryTicketNumber->fieldByName("table_name")->setAsString("yard_sale");
    ticketTables->QueryTicketNumber->post();
    // Retail layouts lie in a subfolder of the report folder, so the row needs both a different
    // path and a different file name.
    const QString retailFolder = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report/Retail");
    EXPECT_EQ(rowCount(QStringLiteral("table_name = 'yard_sale' AND report_file_name = 'default_ticket_retail-2021.fr3' AND report_path = '%1'")
                           .arg(retailFolder)),
              1);
    // A row naming a file that is not on disk would still pass the count above, so the file itself
    // is looked for.
    EXPECT_TRUE(QFile::exists(QDir(retailFolder).filePath("default_ticket_retail-2021.fr3")));
}

// The site became a retail site after its tables were made: every layout that is still the
// shipped standard one becomes the retail one, a layout of the site's own is kept, and the
// operator reads which.
TEST_F(TicketPrinterTest, BecomingARetailSiteGivesTheStandardLayoutsTheRetailOnes)
{
    useFreshSqliteFile();
    connectAndRegister();
    // The module is a temporary: opening its query stores the default row, and the row stays after
    // the module is gone.
    makePrinterModule()->QueryTicketPrinter->open(); // the first table's default row
    Data::Connection *db = module->GetConnection();
    // A second table whose invoice and ticket layouts are both the site's own. It sits beside the
    // standard shipment_ticket so that one pass has something to change and something to keep.
    db->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number, invoice_file_name) "
                "VALUES ('own_ticket', 'Own', 1, 'Our Invoice.fr3')");
    db->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, description, report_path, report_file_name, machine_id) "
                "VALUES ('own_ticket', 'Counter', '/srv/layouts', 'our_ticket.fr3', 'PC-9')");
    // Called directly, without the settings page, so the result comes back as lists of changed and
    // kept layouts that can be compared entry by entry.
    const IndustryLayoutChange change = GiveTicketTablesTheLayoutsOf(5);

    const QString report = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    EXPECT_EQ(scalar(db, "SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'").toString(),
              "Invoice-Retail-2026.fr3");
    EXPECT_EQ(scalar(db, "SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'own_ticket'").toString(),
              "Our Invoice.fr3");
    // Path and file name are checked together, since changing only one of them would point the row
    // at a file that is not there.
    EXPECT_EQ(rowCount(QStringLiteral("table_name = 'shipment_ticket' AND report_path = '%1/Retail' AND "
                                      "report_file_name = 'default_ticket_retail-2021.fr3'")
                           .arg(report)),
              1);
    EXPECT_EQ(rowCount("table_name = 'own_ticket' AND report_path = '/srv/layouts' AND report_file_name = 'our_ticket.fr3'"), 1);
    // The lists are compared whole, so order counts: the register's invoice layout comes first,
    // then the printer row's ticket layout. An extra or missing entry fails as well.
    EXPECT_EQ(change.changed, (QStringList{"Shipments (shipment_ticket): invoice layout Invoice-Retail-2026.fr3",
                                           "shipment_ticket, printer Office: ticket layout default_ticket_retail-2021.fr3"}));
    EXPECT_EQ(change.kept, (QStringList{"Own (own_ticket): invoice layout Our Invoice.fr3", "own_ticket, printer Counter: ticket layout our_ticket.fr3"}));
    EXPECT_TRUE(change.Text().contains("These layouts of your own were kept"));

    // A second pass finds nothing left to change.
    EXPECT_TRUE(GiveTicketTablesTheLayoutsOf(5).changed.isEmpty());
}

// The operator sets the industry to Retail on the Print Tickets page after the first start: the
// layouts follow when the page is left, and a message names them.
TEST_F(TicketPrinterTest, RetailChosenOnThePrintTicketsPageChangesTheLayouts)
{
    // The page's master-data lists share event alerters per class, which the program frees at
    // its exit: the test frees them at its own.
    const auto freeAlerters = qScopeGuard([] { TDMReferenceTable::FreeSharedEventAlerters(); });
    // Declared first, the guard runs last, since locals are destroyed in reverse order. The
    // alerters are freed after the page and the other locals are gone.
    useFreshSqliteFile();
    connectAndRegister();
    makePrinterModule()->QueryTicketPrinter->open();
    {
        // The page is closed by the end of this block, and its destruction is the leaving that
        // applies the choice. Nothing is expected of the layouts before that.
        TFrameSettingsTicket page;
        // The change must start from a site that is not retail; if the page already stood at 5,
        // choosing 5 would change nothing.
        ASSERT_EQ(page.WeighOutViewType->currentIndex(), 1);
        page.WeighOutViewType->setCurrentIndex(5);
    }
    // Runs what the closing page may have left in the event queue before the results are read.
    QCoreApplication::processEvents();
    Data::Connection *db = module->GetConnection();
    EXPECT_EQ(scalar(db, "SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'").toString(),
              "Invoice-Retail-2026.fr3");
    EXPECT_EQ(rowCount("table_name = 'shipment_ticket' AND report_file_name = 'default_ticket_retail-2021.fr3'"), 1);
    const QString told = answerer->texts().join('\n');
    EXPECT_TRUE(told.contains("These layouts were changed to the retail ones:")) << told.toStdString();
    EXPECT_TRUE(told.contains("Shipments (shipment_ticket): invoice layout Invoice-Retail-2026.fr3")) << told.toStdString();

    // Visiting the page again at a retail site changes nothing and says nothing.
    answerer = std::make_unique<DialogAnswerer>();
    // Puts a standard invoice layout back while the site stays retail. If merely visiting the page
    // converted layouts again, this one would turn into Invoice-Retail-2026.fr3; without this step
    // a needless second conversion could not be seen.
    db->execSQL("UPDATE vndrel30_ticket_number SET invoice_file_name = 'Invoice-2026-2.fr3'");
    { TFrameSettingsTicket page; }
    QCoreApplication::processEvents();
    EXPECT_EQ(scalar(db, "SELECT invoice_file_name FROM vndrel30_ticket_number").toString(), "Invoice-2026-2.fr3");
    EXPECT_TRUE(answerer->texts().isEmpty());
}

// The site stops being a retail site on the Print Tickets page: the layouts that are still the
// shipped retail ones become the shipped ones of the industry chosen, in the report folder; the
// site's own are kept, and the operator reads which.
struct LeavingRetail {
    // Used both as the list position picked on the page and as the setting value expected
    // afterwards, so the two have to agree.
    int industry;
    // The shipped ticket layout that the standard printer row must name once this industry is
    // chosen.
    const char *ticketLayout;
};

class LeavingRetailTest : public TicketPrinterTest, public testing::WithParamInterface<LeavingRetail> {};

// Goes through the page twice: first to retail, so that the standard layouts become retail ones,
// then to the industry under test. The site's own invoice and receipt are there from the start and
// must come through both changes untouched.
TEST_P(LeavingRetailTest, LeavingRetailOnThePrintTicketsPagePutsTheStandardLayoutsBack)
{
    const auto freeAlerters = qScopeGuard([] { TDMReferenceTable::FreeSharedEventAlerters(); });
    useFreshSqliteFile();
    connectAndRegister();
    makePrinterModule()->QueryTicketPrinter->open();
    Data::Connection *db = module->GetConnection();
    // An invoice layout of the site's own, which neither change of industry may replace.
    db->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number, invoice_file_name) "
                "VALUES ('own_ticket', 'Own', 1, 'Our Invoice.fr3')");
    // The yard's own receipt, in the retail folder of its own report folder.
    db->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, description, report_path, report_file_name, machine_id) "
                "VALUES ('own_ticket', 'Counter', '/srv/layouts/Retail', 'yard_receipt.fr3', 'PC-9')");
    {
        // First visit: closing the page with retail chosen converts the shipped layouts and stores
        // the industry.
        TFrameSettingsTicket page;
        page.WeighOutViewType->setCurrentIndex(5);
    }
    QCoreApplication::processEvents();
    const QString report = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    // Had the first change not taken place, the checks for standard layouts below could pass
    // without anything having been put back.
    ASSERT_EQ(rowCount(QStringLiteral("table_name = 'shipment_ticket' AND report_path = '%1/Retail'").arg(report)), 1) << "a retail site first";

    // Starts an empty list of messages, so that the texts checked below come from leaving retail
    // and not from becoming a retail site.
    answerer = std::make_unique<DialogAnswerer>();
    {
        TFrameSettingsTicket page;
        // A newly made page shows the stored industry, which proves that the first visit saved its
        // choice.
        ASSERT_EQ(page.WeighOutViewType->currentIndex(), 5);
        page.WeighOutViewType->setCurrentIndex(GetParam().industry);
    }
    QCoreApplication::processEvents();
    // A new settings object is made for the check, so the value compared is the stored one and not
    // one the page held.
    EXPECT_EQ(TWeighOutSettings().WeighOutViewType, GetParam().industry);
    EXPECT_EQ(scalar(db, "SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'").toString(), "Invoice-2026-2.fr3");
    EXPECT_EQ(scalar(db, "SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'own_ticket'").toString(), "Our Invoice.fr3");
    // The path has to return from Report/Retail to Report along with the file name. For industry 2
    // the row ends with default_ticket_agri-2026.fr3 in Report.
    EXPECT_EQ(rowCount(QStringLiteral("table_name = 'shipment_ticket' AND report_path = '%1' AND report_file_name = '%2'")
                           .arg(report, GetParam().ticketLayout)),
              1);
    // This row's folder is also called Retail, but it is not the program's own, so neither the
    // folder name nor the change of industry may move it.
    EXPECT_EQ(rowCount("table_name = 'own_ticket' AND report_path = '/srv/layouts/Retail' AND report_file_name = 'yard_receipt.fr3'"), 1);
    const QString told = answerer->texts().join('\n');
    // Headings are joined to their entries with line breaks, so contains also checks that each
    // layout is listed under the right heading and in the right order, the invoice before the
    // ticket.
    const QString expected[] = {
        "The industry is no longer Retail: tickets and invoices print through the standard layouts of the industry chosen.",
        "These layouts were changed to the standard ones:\nShipments (shipment_ticket): invoice layout Invoice-2026-2.fr3\n"
        "shipment_ticket, printer Office: ticket layout " + QString::fromLatin1(GetParam().ticketLayout),
        "These layouts of your own were kept; check that they print the ticket's weights:\nOwn (own_ticket): invoice layout Our Invoice.fr3\n"
        "own_ticket, printer Counter: ticket layout yard_receipt.fr3",
    };
    for (const QString &text : expected)
        EXPECT_TRUE(told.contains(text)) << "missing:\n" << text.toStdString() << "\nin:\n" << told.toStdString();

    // Leaving the page again changes nothing and says nothing.
    answerer = std::make_unique<DialogAnswerer>();
    { TFrameSettingsTicket page; }
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
}

// The last argument names each case in the test output. It tells only industry 1 from the rest, so
// a third value would need a name of its own: GoogleTest requires the names in a suite to differ.
INSTANTIATE_TEST_SUITE_P(Industries, LeavingRetailTest,
                         testing::Values(LeavingRetail{1, "default_ticket-2025.fr3"}, LeavingRetail{2, "default_ticket_agri-2026.fr3"}),
                         [](const testing::TestParamInfo<LeavingRetail> &info) { return info.param.industry == 1 ? "Aggregate" : "Agriculture"; });

// Nothing is posted until the last line, so the values checked come from the module's reaction to
// each field as it is set, not from a round trip through the database.
TEST_F(TicketPrinterTest, ARowStaysConsistentWhileItIsEdited)
{
    useFreshSqliteFile();
    connectAndRegister();
    auto printerModule = makePrinterModule();
    Data::Query *query = printerModule->QueryTicketPrinter;
    query->open();
    query->edit();
    // Choosing a printer carries the rest of the row with it: the description takes its name, the
    // shared printer module switches to it, and the bins are set anew. Label has none, so the bin
    // is emptied and its enabled mark becomes 0.
    query->fieldByName("printer_name")->setAsString("Label");
    EXPECT_EQ(value(*printerModule, "description").toString(), "Label");
    EXPECT_EQ(DMPrinter->GetPrinterName(), "Label");
    EXPECT_EQ(value(*printerModule, "bin1").toString(), "") << "a printer without bins";
    EXPECT_EQ(value(*printerModule, "bin2_enabled").toInt(), 0);
    // Going back to a printer with bins fills them in again, both starting at its first one, Tray
    // 1.
    query->fieldByName("printer_name")->setAsString("Office");
    EXPECT_EQ(value(*printerModule, "bin2").toString(), "Tray 1");

    // These two are set before the print mode on purpose: mode 1 must bring 5 copies and 3 pages
    // down to 1 each, and values set after it would not show that.
    query->fieldByName("copies")->setAsInteger(5);
    query->fieldByName("num_of_pages")->setAsInteger(3);
    query->fieldByName("report_print_mode")->setAsInteger(1);
    EXPECT_EQ(value(*printerModule, "copies").toInt(), 1);
    EXPECT_EQ(value(*printerModule, "num_of_pages").toInt(), 1);

    // The PDF folder is emptied first, and by the time writing is switched off the user data
    // folder stands in its place, so the row is not left without a folder.
    query->fieldByName("pdf_folder")->setAsString("");
    query->fieldByName("pdf_write")->setAsInteger(0);
    EXPECT_EQ(value(*printerModule, "pdf_folder").toString(), TDMFolderUtils().GetUserDataFolder());
    query->post();
}

TEST_F(TicketPrinterTest, TheLayoutPathIsSplitAndCheckedAtPost)
{
    useFreshSqliteFile();
    connectAndRegister();
    auto printerModule = makePrinterModule();
    Data::Query *query = printerModule->QueryTicketPrinter;
    query->open();
    const QString layouts = scratchFolder.filePath("Layouts");
    QDir().mkpath(layouts);
    // An empty file is enough here, because the post is only expected to notice whether the layout
    // exists.
    QFile layout(layouts + "/Scale.fr3");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.close();
    // Later checks count the messages and read them by position, so those from connecting and
    // opening must not be in the list.
    answerer = std::make_unique<DialogAnswerer>();

    query->edit();
    // A full path given as the file name is split at once: the folder goes to report_path and
    // Scale.fr3 stays in this field.
    query->fieldByName("report_file_name")->setAsString(layouts + "/Scale.fr3");
    EXPECT_EQ(value(*printerModule, "report_file_name").toString(), "Scale.fr3");
    EXPECT_EQ(value(*printerModule, "report_path").toString(), layouts);
    query->fieldByName("report_file_name")->setAsString("Other.fr3");
    EXPECT_EQ(value(*printerModule, "report_path").toString(), layouts) << "a bare file name changes nothing else";
    // Back to the file that exists, so the post below has nothing to warn about and the list of
    // messages can be expected empty.
    query->fieldByName("report_file_name")->setAsString("Scale.fr3");
    // The trailing slash is there to be removed: the row is looked up afterwards by the folder
    // without it.
    query->fieldByName("pdf_folder")->setAsString(scratchFolder.filePath("Tickets") + "/");
    ASSERT_NO_THROW(query->post()) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(rowCount(QString("pdf_folder = '%1' AND report_path = '%2'").arg(scratchFolder.filePath("Tickets"), layouts)), 1);

    // A missing file only warns; an empty layout path is refused and the row stays in edit.
    query->edit();
    // The path still points at the scratch folder, where no such file exists. The post warns and
    // stores the row all the same.
    query->fieldByName("report_file_name")->setAsString("Missing.fr3");
    query->post();
    EXPECT_EQ(rowCount("report_file_name = 'Missing.fr3'"), 1);
    query->edit();
    // Both parts are emptied, so no layout is named at all. Unlike the missing file, this makes
    // the post throw AbortError and leaves the row open for correction.
    query->fieldByName("report_path")->setAsString("");
    query->fieldByName("report_file_name")->setAsString("");
    EXPECT_THROW(query->post(), Data::AbortError) << "a silent cancel";
    EXPECT_EQ(query->state(), Data::DatasetState::Edit);
    // One message for each of the two posts, in order: the warning about the missing file, then
    // the refusal. The good post before them added none.
    ASSERT_EQ(answerer->texts().size(), 2);
    EXPECT_TRUE(answerer->texts().at(0).contains("The file does not exist."));
    EXPECT_TRUE(answerer->texts().at(1).startsWith("[b]Ticket Format[/b]\n\nThe file name is empty")) << answerer->texts().at(1).toStdString();
    // Gives up the refused edit, after which the row stored by the previous post must still be
    // there.
    query->cancel();
    EXPECT_EQ(rowCount("report_file_name = 'Missing.fr3'"), 1);
}

// Another computer's change reaches the module through the table's triggers: a browsing list is
// read again at once, a list being edited only once the edit ends.
TEST_F(TicketPrinterTest, ChangesOfAnotherComputerRefreshTheRowsAfterAnEdit)
{
    if (!useServer(ScratchDatabase::Engine::PostgreSQL))
        VENDREL_SERVER_NOT_AVAILABLE(": PostgreSQL");
    connectAndRegister();
    auto printerModule = makePrinterModule();
    Data::Query *query = printerModule->QueryTicketPrinter;
    query->open();
    ASSERT_EQ(query->recordCount(), 1);
    // Other computers' changes arrive through this alerter, which is shared by the class. If it
    // were not listening, the waits below would only run out of time.
    ASSERT_TRUE(TDMTicketPrinter::SharedEventAlerter->GetActive());
    auto otherComputer = [&](const QString &sql) {
        {
            // The connection and the statement live in an inner block, because Qt wants no object
            // using a connection when removeDatabase is called on it.
            QSqlDatabase other = scratchConnection("other-pc");
            QSqlQuery statement(other);
            ASSERT_TRUE(statement.exec(sql)) << statement.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("other-pc");
    };
    const QString machine = TDMDatabase::GetMachineID();
    // The row carries this computer's id, since a network server shows a computer only its own
    // rows; with another id the count would stay at 1.
    otherComputer(QString("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id) VALUES ('receipt_ticket', '%1')").arg(machine));
    EXPECT_TRUE(WaitFor([&] { return query->recordCount() == 2; }, 3000));

    query->edit();
    otherComputer(QString("DELETE FROM vndrel30_ticket_number_printer WHERE table_name = 'receipt_ticket'"));
    // Waits for the mark that a refresh is owed, which proves that the notice of the delete has
    // arrived. Only then does the unchanged count of 2 mean that the refresh was held back and not
    // merely late.
    EXPECT_TRUE(WaitFor([&] { return printerModule->RefreshPending; }, 3000));
    EXPECT_EQ(query->recordCount(), 2) << "no refresh while a row is edited";
    query->cancel();
    // No wait is needed here: cancel ends the edit and the refresh has run by the time it returns.
    EXPECT_EQ(query->recordCount(), 1) << "the owed refresh follows the cancel";
    EXPECT_FALSE(printerModule->RefreshPending);
}

// Prepares an open printer module and a base folder for PDF path tests. The base is only a name;
// no test here creates it.
class PdfFolderTest : public TicketPrinterTest {
protected:
    void SetUp() override
    {
        TicketPrinterTest::SetUp();
        useFreshSqliteFile();
        connectAndRegister();
        // The ticket table's part of the path is read from the lookup cache, so the cache is
        // loaded after connectAndRegister has set the description to Shipments.
        DMLookupTables->LoadTicketTables();
        printerModule = makePrinterModule();
        printerModule->QueryTicketPrinter->open();
        base = scratchFolder.filePath("Tickets");
    }
    void TearDown() override
    {
        // The module goes before the base class tears down the database, the lookups and the
        // alerters that printer modules rely on.
        printerModule.reset();
        TicketPrinterTest::TearDown();
    }
    // Fills the current row and asks for the folder of a fixed day. The row is never posted, so
    // GetPDFFolder works from the values being edited, and the row is still in edit when this
    // returns; callers may set more fields straight away.
    QString folderFor(int mask, const QString &description = "Scale 1")
    {
        Data::Query *query = printerModule->QueryTicketPrinter;
        query->edit();
        query->fieldByName("pdf_folder_include")->setAsInteger(mask);
        query->fieldByName("pdf_folder_date_format")->setAsString("M-d-yyyy");
        query->fieldByName("description")->setAsString(description);
        query->fieldByName("pdf_folder")->setAsString(base);
        return printerModule->GetPDFFolder(QDate(2026, 12, 14));
    }
    std::unique_ptr<TDMTicketPrinter> printerModule;
    QString base;
};

TEST_F(PdfFolderTest, TheMaskChoosesTheSubFolders)
{
    const QString computer = Sys::ComputerName();
    // 12 is 4 + 8: bit 4 adds the ticket table's description and bit 8 the date, 12-14-2026 in the
    // format M-d-yyyy.
    EXPECT_EQ(folderFor(12), base + "/Shipments/12-14-2026");
    // 29 is 1 + 4 + 8 + 16. Bit 1 adds the computer and bit 16 the row's description; the parts
    // follow a fixed order in the path, not the order of their bits, since 16 comes before 4.
    EXPECT_EQ(folderFor(29), base + "/" + computer + "/Scale 1/Shipments/12-14-2026");
    EXPECT_EQ(folderFor(2), base) << "the customer bit adds nothing";
    EXPECT_EQ(folderFor(0), base);
    // Working out a path must not touch the disk; the base folder is still missing after four
    // calls.
    EXPECT_FALSE(QFileInfo::exists(base)) << "the folders are not made";
}

TEST_F(PdfFolderTest, TheSubFolderCheckBoxesSetAndClearTheirBits)
{
    Data::Query *query = printerModule->QueryTicketPrinter;
    // The row starts with the default 12, so setting 16 gives 28 and clearing 4 then gives 24. The
    // return value is the mask after the change.
    EXPECT_EQ(printerModule->SetPdfFolderIncludeBit(16, true), 28);
    // Setting a bit opens the row for editing by itself; the test has not called edit.
    EXPECT_EQ(query->state(), Data::DatasetState::Edit);
    EXPECT_EQ(printerModule->SetPdfFolderIncludeBit(4, false), 24);
    query->disableControls();
    // With bit 1 set the result would be 25; getting 24 back shows that the call left the mask
    // alone.
    EXPECT_EQ(printerModule->SetPdfFolderIncludeBit(1, true), 24) << "nothing changes while the controls are disabled";
    query->enableControls();
    query->post();
    EXPECT_EQ(rowCount("pdf_folder_include = 24"), 1);
}

TEST_F(PdfFolderTest, HostileDescriptionsStayInsideTheBase)
{
    const struct {
        // Slashes, backslashes and colons each become one dash, so C:\\Tickets turns into
        // C--Tickets and a description yields a single folder name, not a path.
        const char *description;
        const char *folder;
    } cases[] = {{"\\\\srv\\q", "--srv-q"}, {"a/b", "a-b"}, {"/etc", "-etc"}, {"C:\\Tickets", "C--Tickets"}};
    for (const auto &c : cases) {
        const QString folder = folderFor(16, c.description);
        EXPECT_EQ(folder, base + "/" + c.folder) << c.description;
        // Cleaning the path resolves any dot parts first, so a folder that climbed out of the base
        // would no longer begin with it.
        EXPECT_TRUE(QDir::cleanPath(folder).startsWith(base + "/"));
    }
    // A part that names no folder gives the user data folder: the PDF is still written.
    for (const char *refused : {"..", ".", "..."})
        EXPECT_EQ(folderFor(16, refused), TDMFolderUtils().GetUserDataFolder()) << refused;
    // A ticket table description and a date format are text too.
    module->GetConnection()->execSQL("UPDATE vndrel30_ticket_number SET description = '../x'");
    // The cache still holds Shipments after the UPDATE; it has to be loaded again for the new
    // description to reach the path.
    DMLookupTables->LoadTicketTables();
    // Once the slash is a dash, ..-x is an ordinary folder name, unlike a bare pair of dots, which
    // is refused above.
    EXPECT_EQ(folderFor(4), base + "/..-x");
    // The row is still in edit from folderFor, so the fields can be set directly. The slash in the
    // format becomes a dash as well, and the lower-case mm comes out as the month, 12.
    printerModule->QueryTicketPrinter->fieldByName("pdf_folder_date_format")->setAsString("yyyy/mm");
    printerModule->QueryTicketPrinter->fieldByName("pdf_folder_include")->setAsInteger(8);
    EXPECT_EQ(printerModule->GetPDFFolder(QDate(2026, 12, 14)), base + "/2026-12");
}

// Each engine makes the table from the module's scripts on a fresh database: no error shown, and
// the table starts without rows until its module first opens it.
class TicketPrinterSchemaTest : public TicketPrinterFixture, public testing::WithParamInterface<const char *> {};

TEST_P(TicketPrinterSchemaTest, TheTableIsMadeCleanOnAFreshDatabase)
{
    const QString engine = GetParam();
    // SQLite works on a fresh file and needs no server. Of the other values PG selects PostgreSQL,
    // and whatever remains, here MySQL, runs on MariaDB.
    if (engine == "SQLite")
        useFreshSqliteFile();
    else if (!useServer(engine == "PG" ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB))
        VENDREL_SERVER_NOT_AVAILABLE(std::string(": ") + GetParam());
    connectAndRegister();
    // Notes how many alerts connecting has produced, so the loop below looks only at those that
    // came with making the module.
    const QStringList before = alertTexts();
    auto printerModule = makePrinterModule();
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_number_printer"));
    // Making the module creates the table but adds no row; the default row waits for the query to
    // be opened.
    EXPECT_EQ(rowCount(), 0);
    for (const QString &text : alertTexts().mid(before.size()))
        EXPECT_FALSE(text.startsWith("Error")) << text.toStdString();
    // Only the measurement-system notice of the first connect.
    EXPECT_EQ(answerer->texts().filter("default Measurement System").size(), answerer->texts().size())
        << answerer->texts().join('\n').toStdString();

    // A second module on the same database runs nothing again and sees the row the first saved.
    printerModule->QueryTicketPrinter->open();
    EXPECT_EQ(printerModule->QueryTicketPrinter->recordCount(), 1);
    // A row can show in the list without having been saved. No pending updates together with a
    // stored count of 1 prove that the default row reached the table.
    EXPECT_FALSE(printerModule->QueryTicketPrinter->updatesPending()) << printerModule->QueryTicketPrinter->applyErrors().join('\n').toStdString();
    EXPECT_EQ(rowCount(), 1) << answerer->texts().join('\n').toStdString();
    // Made while the first module is still open, so the two share the database and the second must
    // find the row instead of adding another.
    auto second = makePrinterModule();
    second->QueryTicketPrinter->open();
    EXPECT_EQ(second->QueryTicketPrinter->recordCount(), 1);
    EXPECT_EQ(rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinterSchemaTest, testing::Values("SQLite", "PG", "MySQL"));

} // namespace
