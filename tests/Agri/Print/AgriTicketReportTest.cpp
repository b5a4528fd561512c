/*
 * Drives the grain ticket report module against a database and checks what it reads, lays out,
 * prints and exports. A small layout built in code shows one field from each related table, so the
 * prepared pages, turned into strings by pages(), reveal which rows were found. Print jobs go to
 * PDF printers made by a factory that counts them in jobs, and no real printer is needed. Further
 * tests cover the shipped layout, the PDF file names, the refusals and errors, and the preview
 * window, which needs an X11 desktop.
 */
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QLocale>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>

#include "Database/Helpers/Dbhelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Printers/FakePrinters.h"
#include "Reports/Printers/DMPrinter.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "TicketReports/TicketReportFixture.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Display/RunOnX.h"

namespace {

// The text goes into an XML attribute unescaped, so callers write quotes inside a field expression
// as &#34;.
QByteArray Memo(const char *name, const char *text, int top = 0)
{
    return QByteArray("<TfrxMemoView Name=\"") + name + "\" Left=\"0\" Top=\"" + QByteArray::number(top)
           + "\" Width=\"400\" Height=\"18\" Text=\"" + text + "\"/>";
}

QByteArray Page(const char *name, const QByteArray &bands)
{
    return QByteArray("<TfrxReportPage Name=\"") + name + "\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">" + bands
           + "</TfrxReportPage>\n";
}

// A ticket per page with its truck, order item and inbound weighing, then pages that a single
// ticket prints behind it: the second page's name decides whether a list drops them.
QByteArray AgriLayout(const char *secondPage = "Page2")
{
    // StartNewPage gives every ticket a page of its own. The detail band hangs under it, so a
    // ticket's weighings print on the same page after its main line.
    const QByteArray ticket =
        "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Ticket\" StartNewPage=\"True\">"
        + Memo("S", "T[Ticket.&#34;serial_number&#34;] truck [Truck.&#34;truck_id&#34;]/[Truck.&#34;allowed_label&#34;] "
                    "item [OrderItem.&#34;description&#34;]")
        + "</TfrxMasterData>"
          "<TfrxDetailData Name=\"DD\" Top=\"30\" Height=\"20\" DataSetName=\"Inbound\">"
        + Memo("I", "In [Inbound.&#34;weight_in&#34;]") + "</TfrxDetailData>";
    // The back and terms pages have only a title band with fixed text and no dataset, so they
    // print once and not once per ticket.
    const QByteArray back = "<TfrxReportTitle Name=\"RT2\" Top=\"0\" Height=\"20\">" + Memo("B", "Back") + "</TfrxReportTitle>";
    const QByteArray terms = "<TfrxReportTitle Name=\"RT3\" Top=\"0\" Height=\"20\">" + Memo("C", "Terms") + "</TfrxReportTitle>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
           "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
           + Page("Page1", ticket) + Page(secondPage, back) + Page("Page3", terms) + "</TfrxReport>\n";
}

// Makes the folder first, since a site's Custom folder may not exist. The ASSERT ends just this
// helper: the caller goes on and fails later on the missing content.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // Closed by its destructor on return, so callers can load the content right away.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class AgriTicketReport : public TicketReportFixture {
protected:
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        // The base may skip an engine, but that only returns from the base function, so the rest
        // is left out here.
        if (IsSkipped())
            return;
        printers = std::make_unique<FakePrinters>();
        // The number of the entry named Default, 7, is what a bin name unknown to this printer
        // resolves to below.
        printers->add(QStringLiteral("Yard"), {{QStringLiteral("Default"), 7}, {QStringLiteral("Upper"), 15}, {QStringLiteral("Lower"), 16}});
        DMPrinter = new TDMPrinter(nullptr);
        // Every print job becomes a PDF file of its own.
        Report::ReportEngine::setPrinterFactory([this](const QString &) {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            // Called once for each job, so the counter both keeps the output files apart
            // (job0.pdf, job1.pdf) and tells how many jobs were sent.
            printer->setOutputFileName(dir.filePath(QStringLiteral("job%1.pdf").arg(jobs++)));
            return printer;
        });
        addGradingColumns(QStringLiteral("tickets_a"));
        layoutFile = dir.filePath(QStringLiteral("agri.fr3"));
        WriteFile(layoutFile, AgriLayout());
        report = std::make_unique<TDMReportCustomTicketAgri>();
        // A print dialog would wait for an operator.
        report->SetShowPrintDialog(false);
        report->LoadTicketFormat(layoutFile);
    }

    void TearDown() override
    {
        report.reset();
        // The factory captures this fixture, so it has to be removed before the fixture is gone.
        Report::ReportEngine::setPrinterFactory(nullptr);
        delete DMPrinter;
        DMPrinter = nullptr;
        printers.reset();
        TicketReportFixture::TearDown();
    }

    void addTicket(int serial, const QString &truck = {}, const QString &customer = {}, const QString &order = {},
                   const QString &table = QStringLiteral("tickets_a"))
    {
        // A table name can't be a bound parameter and is put into the text; the values are bound.
        // Empty arguments become NULL, which makes a ticket without a truck, customer or order.
        // The item is '1' throughout, so an order item is found only when customer and order match
        // too.
        db()->execSQL(QStringLiteral("INSERT INTO %1 (serial_number, ml_uuid, truck_id, customer_id, contract_id, item) "
                                     "VALUES (:s, { fn CONVERT(:u, uuid) }, :t, :c, :o, '1')")
                          .arg(table),
                      {serial, newUuid(), truck.isEmpty() ? QVariant() : truck, customer.isEmpty() ? QVariant() : customer,
                       order.isEmpty() ? QVariant() : order});
    }

    // The texts of the prepared pages, page by page.
    QStringList pages() const
    {
        // One string per page with its non-empty texts joined by a bar, for example "T1 truck /
        // item |In 100|In 300" for a ticket with two weighings.
        QStringList list;
        for (const auto &page : report->frxReport1->preparedPages()) {
            QStringList texts;
            for (const auto &item : page.items)
                if (item.kind == Report::PreparedItem::Text && !item.text.isEmpty())
                    texts << item.text;
            list << texts.join(QLatin1Char('|'));
        }
        return list;
    }

    // The condition the module put into a query, which shows the keys it asked for and not just
    // the rows that came back.
    QString where(Data::Query *query) { return query->macroByName("where_clause").value(); }

    QTemporaryDir dir;
    QString layoutFile;
    int jobs = 0;
    std::unique_ptr<FakePrinters> printers;
    std::unique_ptr<TDMReportCustomTicketAgri> report;
};

// A list must not run a query per ticket: the keys of all its tickets are gathered and each
// related table is read with one condition.
TEST_P(AgriTicketReport, EachRelatedTableIsReadOnceForTheWholeList)
{
    // The row ids are fixed so that the conditions can be compared as text. T9 has the lower agw
    // (30000 against 40000) and T10 the lower rgw (45000 against 50000); the pages label each
    // truck with the lower one.
    db()->execSQL("INSERT INTO vndrel30_truck (row_id, truck_id, agw, rgw) VALUES (9, 'T9', 30000, 40000), (10, 'T10', 50000, 45000)");
    db()->execSQL("INSERT INTO vndrel30_contract (row_id, customer_id, contract_id) VALUES (4, 'C1', 'O1')");
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, description) VALUES (4, 'O1', '1', 'Wheat')");
    addTicket(1, "T9", "C1", "O1");
    addTicket(2, "T10");
    addTicket(3, "T9");
    addTicket(4);
    // The serials are passed out of order and the pages come out as 1 to 4. Tickets 1 and 3 share
    // truck T9, and only ticket 1 has an order.
    report->PrintTicketList("tickets_a", {"3", "1", "2", "4"}, false, 5);
    EXPECT_EQ(where(report->FDQueryTruck), "WHERE \"row_id\" IN (10,9)") << "both trucks in one query, T9 once";
    EXPECT_EQ(where(report->FDQueryContract), "WHERE \"row_id\" IN (4)");
    EXPECT_EQ(where(report->FDQueryContractItem), "WHERE \"contract_row_id\" IN (4)");
    EXPECT_EQ(pages(), (QStringList{"T1 truck T9/AGW item Wheat", "T2 truck T10/RGW item ", "T3 truck T9/AGW item ", "T4 truck / item "}));
    EXPECT_EQ(jobs, 1) << "a list prints once whatever the count";

    // A list without any related keys must not leave the former trucks and contracts in place. The
    // condition 1 = 2 keeps the queries open but empty, so the layout's fields still exist.
    report->PrintTicketList("tickets_a", {"4"}, false, 1);
    for (Data::Query *query : {report->FDQueryTruck, report->FDQueryContract, report->FDQueryContractItem}) {
        EXPECT_EQ(where(query), "WHERE 1 = 2") << query->objectName().toStdString();
        EXPECT_EQ(query->recordCount(), 0);
    }
}

TEST_P(AgriTicketReport, CompanionsComeFromTheTicketTablesOwnTables)
{
    // Another test or the schema may have registered the table already, so the row is added only
    // when it is missing.
    if (count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'") == 0)
        db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('shipment_ticket', 'Shipments')");
    // Brings the companion tables of shipment_ticket up to date before rows are put into them.
    TicketTableFamily::UpdateFamily("shipment_ticket");
    addGradingColumns(QStringLiteral("shipment_ticket"));
    for (int serial : {5, 6})
        addTicket(serial, {}, {}, {}, "shipment_ticket");
    db()->execSQL("INSERT INTO shipment_ticket_attachment (serial_number, mime_type) VALUES (5, 'old'), (6, 'new')");
    // The highest serial here is 7, for which there is no ticket. That tells "the highest of its
    // own table" apart from "the last ticket's", which is 6.
    db()->execSQL("INSERT INTO shipment_ticket_container (serial_number, description, tare, qty) VALUES (5, 'bin', 100, 1), (7, 'crate', 50, 2)");
    db()->execSQL("INSERT INTO shipment_ticket_image_driver_signature (serial_number) VALUES (6)");

    // A count of 0 prints nothing but still selects the ticket and opens the queries.
    report->PrintLastTicket("shipment_ticket", false, 0);
    EXPECT_EQ(report->FDQuerySignatureImage->macroByName("table_name").value(), "shipment_ticket_image_driver_signature");
    EXPECT_EQ(report->FDQueryAttachment->macroByName("table_name").value(), "shipment_ticket_attachment");
    EXPECT_EQ(report->FDQueryContainer->macroByName("table_name").value(), "shipment_ticket_container");
    // Each detail holds the rows of its own table's highest serial; the link shows them only
    // under a ticket of that serial.
    report->FDQueryAttachment->setMasterSource(nullptr);
    report->FDQueryContainer->setMasterSource(nullptr);
    ASSERT_EQ(report->FDQueryAttachment->recordCount(), 1);
    EXPECT_EQ(report->FDQueryAttachment->fieldByName("serial_number")->asInteger(), 6);
    ASSERT_EQ(report->FDQueryContainer->recordCount(), 1);
    EXPECT_EQ(report->FDQueryContainer->fieldByName("description")->asString(), "crate");
    EXPECT_EQ(report->FDQuerySignatureImage->recordCount(), 1);
}

// The inbound rows must match both the ticket table and the serial number, and follow the time and
// not the order of insertion.
TEST_P(AgriTicketReport, InboundHoldsTheTicketsOwnWeighingsOldestFirst)
{
    addTicket(1);
    addTicket(2);
    const QString insert = "INSERT INTO vndrel30_weighed_in (ticket_table, serial_number, weight_in, time_in) VALUES (:t, :s, :w, :d)";
    // Entered first but weighed in a day later, so it has to print after the 100.
    db()->execSQL(insert, {"tickets_a", 1, 300, QDateTime(QDate(2026, 5, 2), QTime(9, 0))});
    db()->execSQL(insert, {"tickets_a", 1, 100, QDateTime(QDate(2026, 5, 1), QTime(9, 0))});
    // The same serial in another ticket table, and next a row without a serial: neither may show
    // up under ticket 1.
    db()->execSQL(insert, {"tickets_b", 1, 900, QDateTime(QDate(2026, 5, 1), QTime(8, 0))});
    db()->execSQL(insert, {"tickets_a", QVariant(), 800, QDateTime(QDate(2026, 5, 1), QTime(7, 0))});
    db()->execSQL(insert, {"tickets_a", 2, 200, QDateTime(QDate(2026, 5, 3), QTime(9, 0))});
    report->PrintTicketList("tickets_a", {"1", "2"}, false, 0);
    EXPECT_EQ(pages(), (QStringList{"T1 truck / item |In 100|In 300", "T2 truck / item |In 200"}));
}

// A script in the Custom folder takes the place of the shipped ticket query, and its extra columns
// must be reachable both as fields and in the layout's field list.
TEST_P(AgriTicketReport, AScriptOfTheSitesOwnAddsAColumnUnderItsName)
{
    const QString custom = QDir(CurrentCommonSQLFolder()).filePath("DMReportTicketAgri/Custom/FDQueryTicket.sql");
    // Both operands are beyond 32 bits, so the difference is a 64-bit column, while its value of 1
    // fits an ordinary integer.
    WriteFile(custom, "SELECT t1.*, 5000000000 - 4999999999 AS \"bonus\", 0.5 AS \"moisture_pct\" FROM \"&table_name\" t1 &where_clause");
    TDMReportCustomTicketAgri custom_report;
    // The text was taken up when the module was built, so the script can go at once and doesn't
    // reach the modules of other tests.
    QFile::remove(custom);
    addTicket(1);
    custom_report.LoadTicketFormat(layoutFile);
    custom_report.SelectTicket("tickets_a", 1);
    Data::Field *bonus = custom_report.FDQueryTicket->fieldByName("bonus");
    EXPECT_EQ(bonus->asInteger(), 1);
    if (GetParam() == TicketEngine::PostgreSQL) {
        EXPECT_EQ(bonus->dataType(), Data::FieldType::Integer) << "a 64-bit column arrives as a 32-bit integer";
    }
    bool offered = false;
    for (const auto &[name, alias] : custom_report.frxReport1->findDataset("Ticket")->fieldAliases())
        offered = offered || name == "moisture_pct";
    EXPECT_TRUE(offered) << "the layout's field list has the added column";
}

// A missing script must not stop the module from being built. The error comes with the first
// select, carries the query's name, and is thrown to the caller instead of being shown.
TEST_P(AgriTicketReport, AMissingScriptFailsTheFirstSelectNamingTheQuery)
{
    const QString moved = dir.filePath("FDQueryCashSale.sql");
    const QString script = QDir(CurrentCommonSQLFolder()).filePath("DMReportTicketAgri/FDQueryCashSale.sql");
    ASSERT_TRUE(QFile::rename(script, moved));
    std::unique_ptr<TDMReportCustomTicketAgri> without;
    without = std::make_unique<TDMReportCustomTicketAgri>();
    // Put back as soon as the module is built, so that a failure further down doesn't leave the
    // folder without the script.
    ASSERT_TRUE(QFile::rename(moved, script));
    addTicket(1);
    without->LoadTicketFormat(layoutFile);
    const qsizetype shown = answerer->texts().size();
    try {
        without->SelectTicket("tickets_a", 1);
        ADD_FAILURE() << "a cash sale without text must not open";
    } catch (const Data::DbError &error) {
        EXPECT_TRUE(error.message().contains("FDQueryCashSale")) << error.message().toStdString();
    }
    EXPECT_EQ(answerer->texts().size(), shown) << "the module shows no message of its own";
}

// The allowed weight is multiplied by the ticket's factor and rounded to tens, halves upwards.
// 35000 x 0.001 is 35 and gives 40. 34600 x 0.001 is 34.6 and gives 30: rounding to 35 first and
// then to tens would wrongly give 40.
TEST_P(AgriTicketReport, AllowedWeightInTheTicketUnitFollowsTheTicketWeightsRule)
{
    const struct {
        int allowed;
        double factor;
        int ticketAllowed;
    } cases[] = {{40000, 1.0, 40000}, {34600, 0.001, 30}, {35000, 0.001, 40}, {34400, 0.001, 30}, {50, 0.7, 40}};
    int serial = 0;
    for (const auto &c : cases) {
        ++serial;
        const QString truck = QStringLiteral("T%1").arg(serial);
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, allowed) VALUES (:t, :a)", {truck, c.allowed});
        addTicket(serial, truck);
        db()->execSQL("UPDATE tickets_a SET conversion_factor_1 = :f WHERE serial_number = :s", {c.factor, serial});
        report->SelectTicket("tickets_a", serial);
        Data::Field *field = report->FDQueryTicket->fieldByName("ticket_allowed");
        // The type is checked as well as the value, since a decimal column could print with a
        // fraction.
        EXPECT_TRUE(Data::IsIntegerType(field->dataType())) << Data::FieldTypeName(field->dataType()).toStdString();
        EXPECT_EQ(field->asString(), QString::number(c.ticketAllowed)) << c.allowed << " x " << c.factor;
    }
}

// Printing a list hides the pages behind the ticket in the loaded layout itself, so they stay away
// from later single tickets until the layout is loaded afresh.
TEST_P(AgriTicketReport, AListShowsTheFirstPageOnlyUntilTheLayoutIsLoadedAgain)
{
    addTicket(1);
    addTicket(2);
    report->PrintTicketList("tickets_a", {"1", "2"}, false, 1);
    EXPECT_EQ(report->frxReport1->preparedPages().size(), 2u);
    report->PrintTicket("tickets_a", 1, false, 0);
    // Only the first entry is expected: mid(0, 1) cuts the list of three down to it.
    EXPECT_EQ(pages(), (QStringList{"T1 truck / item ", "Back", "Terms"}).mid(0, 1)) << "pages hidden by a list stay hidden";
    report->LoadTicketFormat(layoutFile);
    report->PrintTicket("tickets_a", 1, false, 0);
    EXPECT_EQ(pages(), (QStringList{"T1 truck / item ", "Back", "Terms"}));

    // The name of the second page decides: with "Reverse" in place of "Page2" the list keeps the
    // back and terms pages, printed once behind both tickets.
    WriteFile(layoutFile, AgriLayout("Reverse"));
    report->LoadTicketFormat(layoutFile);
    report->PrintTicketList("tickets_a", {"1", "2"}, false, 1);
    EXPECT_EQ(pages(), (QStringList{"T1 truck / item ", "T2 truck / item ", "Back", "Terms"}))
        << "a second page of another name keeps every page";
}

TEST_P(AgriTicketReport, PdfFilesAreNamedFromTheFormatAndTheNumber)
{
    addTicket(1);
    report->frxPDFExport1->DefaultPath = dir.path();
    report->SelectTicket("tickets_a", 1);
    // An empty format stands for "%ld.pdf"; an extension already there is kept in its own case; a
    // format without one gets ".pdf".
    const struct {
        const char *format, *file;
    } cases[] = {{"", "1234.pdf"}, {"%ld.PDF", "1234.PDF"}, {"T%ld", "T1234.pdf"}};
    for (const auto &c : cases) {
        report->SetPDFFileNameFormat(c.format);
        // The number in the name is the one passed here and need not be the ticket's serial, which
        // is 1.
        ASSERT_TRUE(report->ExportPDFFormatted(1234)) << c.format;
        EXPECT_EQ(report->GetPDFFileName(), dir.filePath(c.file));
        EXPECT_EQ(report->frxPDFExport1->Info.title, c.file);
        QPdfDocument document;
        ASSERT_EQ(document.load(dir.filePath(c.file)), QPdfDocument::Error::None);
        EXPECT_TRUE(document.getAllText(0).text().contains("T1 truck"));
    }
    report->SetPDFFileNameFormat("");
    report->ExportPDFFormatted(1234);
    // The default is stored back into the format, so afterwards it can be read there.
    EXPECT_EQ(report->PDFFileNameFormat, "%ld.pdf");

    // No folder can be made under /proc, so the export fails even for a privileged user. It
    // reports false and clears the name left from the export before.
    report->frxPDFExport1->DefaultPath = "/proc/no-such-folder";
    EXPECT_FALSE(report->ExportPDFFormatted(1234));
    EXPECT_TRUE(report->GetPDFFileName().isEmpty()) << "no path of a file never written";
}

// The shipped grain ticket on the shipped query: the grade and what it takes off the load, to the
// cent, with when the load came in and who weighed it. The figures are worked out by hand.
TEST_P(AgriTicketReport, TheShippedGrainTicketPrintsTheGradeAndWhatItTakesOff)
{
    struct Load {
        int serial, gross, tare;
        double moisture, shrinkage, dryingCost;
        // Kept as text because the printed form counts, with its thousands separators and two
        // decimals.
        const char *shrink, *netAfterShrink, *dryingCharge;
    };
    const Load loads[] = {
        // 2.8 % of 32,500 lb is 910 lb; 325 hundredweight at 0.43 is 139.75.
        {1, 52500, 20000, 16.5, 2.8, 0.43, "910.00", "31,590.00", "139.75"},
        // 4.5 % of 28,000 lb is 1,260 lb; 280 hundredweight at 0.60 is 168.00.
        {2, 40000, 12000, 18, 4.5, 0.6, "1,260.00", "26,740.00", "168.00"},
        // 45,257 lb is the ticket's 45,260 (its ten), the net 31,260 as printed: 2.75 % of it is
        // 859.65 lb; 312.60 hundredweight at 0.47 is 146.922 (not the 146.91 of the reading's 31,257).
        {3, 45257, 14000, 17.25, 2.75, 0.47, "859.65", "30,400.35", "146.92"},
    };
    // The layout delivered with the program, not the small one from SetUp.
    report->LoadTicketFormat(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/default_ticket_agri-2026.fr3"));
    report->frxPDFExport1->DefaultPath = dir.path();
    for (const Load &load : loads) {
        SCOPED_TRACE(load.serial);
        // The net is stored from the raw weights, 31,257 for load 3, so a printed 31,260 shows
        // that the report works from the rounded gross.
        db()->execSQL(QStringLiteral("INSERT INTO tickets_a (serial_number, ml_uuid, ticket_number, gross, tare, net, ticket_unit, material_code, "
                                     "time_in, weighed_by, moisture, shrinkage, drying_cost, test_weight) "
                                     "VALUES (:s, { fn CONVERT(:u, uuid) }, :n, :g, :t, :net, 'lb', 'WHEAT', '2025-09-18 07:42:00', 'dana', "
                                     ":m, :sh, :d, 61.25)"),
                      {load.serial, newUuid(), 7000 + load.serial, load.gross, load.tare, load.gross - load.tare, load.moisture, load.shrinkage,
                       load.dryingCost});
        report->SelectTicket("tickets_a", load.serial);
        ASSERT_TRUE(report->ExportPDFFormatted(load.serial));
        QPdfDocument document;
        ASSERT_EQ(document.load(report->GetPDFFileName()), QPdfDocument::Error::None);
        // Collapses line breaks and runs of blanks, so the texts are found however the PDF splits
        // them.
        const QString text = document.getAllText(0).text().simplified();
        // Integer division rounds to the nearest ten: 45257 + 5 is 45262, divided by 10 is 4526,
        // times 10 is 45260. Weights that are already tens stay as they are.
        const int ticketGross = (load.gross + 5) / 10 * 10;
        for (const QString &expected : {QStringLiteral("Gross: %1 lb").arg(QLocale(QLocale::English).toString(ticketGross)),
                                        QStringLiteral("Net: %1 lb").arg(QLocale(QLocale::English).toString(ticketGross - load.tare)),
                                        QStringLiteral("Shrink: %1 lb").arg(QLatin1String(load.shrink)),
                                        QStringLiteral("Net after shrink: %1 lb").arg(QLatin1String(load.netAfterShrink)),
                                        QStringLiteral("Drying charge: %1").arg(QLatin1String(load.dryingCharge)),
                                        QStringLiteral("Moisture: %1 %").arg(load.moisture, 0, 'f', 2),
                                        QStringLiteral("Time in: 2025-09-18 07:42"), QStringLiteral("Weighed by: dana"),
                                        QStringLiteral("Test weight: 61.25")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " is not on\n" << text.toStdString();
    }
}

// The three ways of printing one ticket each send count jobs, so a count of 2 makes 6 in all and a
// count of 0 none.
TEST_P(AgriTicketReport, CountSaysHowOftenATicketIsSent)
{
    addTicket(1);
    const struct {
        int count, jobs;
    } cases[] = {{0, 0}, {2, 2}};
    for (const auto &c : cases) {
        jobs = 0;
        report->PrintTicket("tickets_a", 1, false, c.count);
        report->PrintLastTicket("tickets_a", false, c.count);
        report->PrintPrepared(false, c.count);
        EXPECT_EQ(jobs, 3 * c.jobs) << "count " << c.count;
    }
    jobs = 0;
    report->PrintTicketList("tickets_a", {}, false, 1);
    EXPECT_EQ(jobs, 0);
    // Three pages are the last single ticket with its back and terms pages, still prepared from
    // the loop above.
    EXPECT_TRUE(report->frxReport1->preparedPages().size() == 3u) << "an empty list leaves the prepared report alone";
}

TEST_P(AgriTicketReport, TheSameTicketAgainIsNotReadAgainUntilAJobIsSent)
{
    db()->execSQL("INSERT INTO vndrel30_truck (row_id, truck_id) VALUES (9, 'T9')");
    addTicket(1, "T9");
    report->SelectTicket("tickets_a", 1);
    // Changed behind the module's back while its query is open; whether the old or the new truck
    // appears tells if the ticket was read again.
    db()->execSQL("UPDATE tickets_a SET truck_id = 'T10' WHERE serial_number = 1");
    report->SelectTicket("tickets_a", 1);
    EXPECT_EQ(pages().value(0), "T1 truck T9/RGW item ") << "the open query is not run again";
    // Sending the job closes the ticket query, so the next select has to fetch the row and finds
    // T10.
    report->PrintPrepared(false, 1);
    EXPECT_FALSE(report->FDQueryTicket->isActive()) << "a sent job closes the ticket query";
    report->SelectTicket("tickets_a", 1);
    EXPECT_EQ(report->FDQueryTicket->fieldByName("truck_id")->asString(), "T10");
}

// Selecting a ticket disables the action, and it comes back after a job sent directly or when the
// preview closes. A job sent from within the preview isn't enough, since the preview is still
// open.
TEST_P(AgriTicketReport, ThePrintActionWaitsForTheJobOrThePreview)
{
    addTicket(1);
    QAction print;
    report->SetPrintAction(&print);
    report->frxPDFExport1->DefaultPath = dir.path();
    report->SelectTicket("tickets_a", 1);
    ASSERT_TRUE(report->ExportPDFFormatted(1));
    EXPECT_FALSE(print.isEnabled()) << "an export is no job";
    // The engine's signals are emitted by hand to play through a preview without a window, in the
    // order open, print, close.
    emit report->frxReport1->preview();
    emit report->frxReport1->afterPrintReport();
    EXPECT_FALSE(print.isEnabled()) << "a job from an open preview";
    emit report->frxReport1->closePreview();
    EXPECT_TRUE(print.isEnabled());
    report->SelectTicket("tickets_a", 1);
    EXPECT_FALSE(print.isEnabled());
    report->PrintPrepared(false, 1);
    EXPECT_TRUE(print.isEnabled());
}

TEST_P(AgriTicketReport, NamesAndNumbersThatCannotBeTrustedAreRefused)
{
    addTicket(12);
    // Closed first, so that an active query after the refusal would betray a read.
    report->FDQueryTicket->close();
    try {
        // One bad number refuses the whole list, the good 12 included, and the message quotes the
        // bad one.
        report->PrintTicketList("tickets_a", {"12", "12a"}, false, 1);
        ADD_FAILURE() << "12a is no serial number";
    } catch (const std::exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("\"12a\"")) << error.what();
    }
    EXPECT_FALSE(report->FDQueryTicket->isActive()) << "nothing was read";
    try {
        // The table name becomes part of the SQL text, so a name with a blank is refused before it
        // is used.
        report->SelectTicket("shipment_ticket x", 12);
        ADD_FAILURE() << "a table name with a blank";
    } catch (const std::exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("shipment_ticket x")) << error.what();
    }
    EXPECT_EQ(jobs, 0);
}

TEST_P(AgriTicketReport, WithoutItsFormatNothingIsPrintedOrWritten)
{
    addTicket(1);
    const QString missing = dir.filePath("gone.fr3");
    const qsizetype shown = answerer->texts().size();
    {
        // Answers the file dialog as cancelled, and only inside this scope, which covers the one
        // call expected to ask.
        FileDialogAnswer cancel;
        report->LoadTicketFormat(missing);
        ASSERT_EQ(cancel.shown.size(), 1);
        EXPECT_EQ(cancel.shown.first().title, "Select a Ticket Format");
    }
    // The name is kept though loading failed, so that the later errors can say which format is
    // missing.
    EXPECT_EQ(report->GetTicketFormatFileName(), missing);
    EXPECT_EQ(answerer->texts().size(), shown) << "the format is asked for quietly";
    // Runs one kind of output and requires an exception that names the missing format; returning
    // normally counts as a failure.
    const auto failsNamingTheFormat = [&](const std::function<void()> &output) {
        try {
            output();
            ADD_FAILURE() << "an output without a layout";
        } catch (const std::exception &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(missing)) << error.what();
        }
    };
    failsNamingTheFormat([&] { report->PrintTicket("tickets_a", 1, false, 1); });
    // Set so that a file written by mistake would be 1.pdf in this folder, which is looked for at
    // the end.
    report->frxPDFExport1->DefaultPath = dir.path();
    failsNamingTheFormat([&] { report->ExportPDFFormatted(1); });
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("1.pdf")));
}

TEST_P(AgriTicketReport, BinsResolveOnThePrintersOwnList)
{
    // The printer comes first, because bin names are looked up in the list of the chosen printer.
    report->SetPrinterName("Yard");
    const struct {
        // The last name isn't on the list and falls back to the printer's default bin, 7.
        const char *name;
        int bin;
    } cases[] = {{"Upper", 15}, {"Lower", 16}, {"Tray 9", 7}};
    for (const auto &c : cases) {
        report->SetFirstPageBin(c.name);
        EXPECT_EQ(report->frxReport1->layout()->reportPages().front()->bin, c.bin) << c.name;
    }
    report->SetOtherPagesBin("Lower");
    EXPECT_EQ(report->frxReport1->layout()->reportPages().front()->binOtherPages, 16);
}

TEST_P(AgriTicketReport, TheMailExportTakesTheEmailSettingsOfItsConstruction)
{
    {
        // The object ends before the module is built: its values must last beyond it for the
        // module to find them.
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = "127.0.0.1";
        settings.IdSMTPSettings.Port = 2525;
        settings.IdMessageSettings.FromAddress = "grain@elevator.example";
    }
    // Takes over the settings here, once. The change of host that follows must not reach it.
    TDMReportCustomTicketAgri mailing;
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = "mail.elsewhere.example";
    }
    EXPECT_EQ(mailing.frxMailExport1->SmtpHost, "127.0.0.1") << "later changes wait for a new module";
    EXPECT_EQ(mailing.frxMailExport1->SmtpPort, 2525);
    EXPECT_EQ(mailing.frxMailExport1->FromMail, "grain@elevator.example");
    // Removes the stored settings so that later tests don't start with this host.
    QFile::remove(TDMEmailSettings::SettingsFileName());
}

// The preview window, the same whatever the engine: on SQLite alone.
class AgriTicketReportWindow : public AgriTicketReport {};

// The preview as the operator meets it on an X11 desktop with a window manager.
TEST_P(AgriTicketReportWindow, AListPreviewShowsThumbnailsAndASingleTicketsDoesNot)
{
    // On another platform the test runs itself again on an X display and takes over that result.
    // The rerun finds xcb here and goes on to the checks below.
    if (QGuiApplication::platformName() != "xcb") {
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    addTicket(1);
    addTicket(2);
    struct Seen {
        bool modal, maximized, thumbnails;
    };
    QList<Seen> seen;
    QTimer closer;
    // The preview is modal and keeps the print call from returning. The timer fires inside the
    // preview's own event loop, notes how the window looks and closes it, which lets the call go
    // on.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<Report::ReportPreview *>(widget);
            if (!preview || !preview->isVisible() || !QTest::qWaitForWindowExposed(preview))
                continue;
            // Gives the window manager time to maximize the window before its state is read.
            QTest::qWait(400);
            seen.append({preview->isModal(), preview->isMaximized(), preview->control()->thumbnailList()->isVisible()});
            // Pictures are saved only when the variable names a folder; the checks don't depend on
            // them.
            const QString shots = qEnvironmentVariable("VENDREL_SHOTS_DIR");
            if (!shots.isEmpty() && QDir().mkpath(shots))
                preview->grab().save(QDir(shots).filePath(QStringLiteral("agri-preview-%1.png").arg(seen.size())));
            preview->reject();
        }
    });
    closer.start(100);
    // Each call returns after its preview is closed, so the list's window is seen[0] and the
    // single ticket's seen[1].
    report->PrintTicketList("tickets_a", {"1", "2"}, true, 1);
    report->PrintTicket("tickets_a", 1, true, 1);
    // Fatal, because both entries are read by index below.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].modal && seen[0].maximized);
    EXPECT_TRUE(seen[0].thumbnails) << "a list shows its thumbnails";
    EXPECT_TRUE(seen[1].modal && seen[1].maximized);
    EXPECT_FALSE(seen[1].thumbnails);
    EXPECT_EQ(jobs, 0) << "a preview sends no job";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketReport,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketReportWindow, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
