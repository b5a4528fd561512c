/*
 * Exports a few tickets to a workbook, loads the saved file back and compares its sheets as plain
 * text, so the file on disk is what gets checked. The fixture puts three tickets on two invoices;
 * a test then writes the query scripts it wants, whose names become the sheet names. Scripts come
 * before the module, because making it already throws when its script folder is missing.
 * CreateImportFile then runs the queries and leaves the workbook's path in FileName.
 */
#include <QFileInfo>

#include "Accounting/Exports/DMSageExcel.h"
#include "Accounting/XlsxWorkbook.h"
#include "Accounting/Exports/ExportFixture.h"

namespace {

// A sheet as lines of cells: "n:7" a number, "n:12.5|#,##0.00" one with its format, "t:text",
// "" an empty cell.
QStringList dump(const Xlsx::Sheet &sheet);
// The same as one text, which a failure shows readably.
std::string lines(const Xlsx::Sheet &sheet);
std::string lines(const QStringList &rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

// Cells are parted by one space and an empty cell adds nothing between its spaces, so a text in
// column E alone reads as four spaces and then the text. Spaces inside a text are not escaped,
// which matters to a caller that splits a row again.
QStringList dump(const Xlsx::Sheet &sheet)
{
    QStringList lines;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet.columnCount(r); ++c) {
            const Xlsx::Cell *cell = sheet.cell(r, c);
            // Numbers go through QString::number with its six significant digits: 1244.75 comes
            // out whole, but 12345.67 would read 12345.7. Keep expected values within that.
            if (!cell || cell->kind == Xlsx::Cell::Kind::Empty)
                cells << QString();
            else if (cell->kind == Xlsx::Cell::Kind::Text)
                cells << QStringLiteral("t:") + cell->text;
            else
                cells << QStringLiteral("n:") + QString::number(cell->number) +
                             (cell->numberFormat.isEmpty() ? QString() : QLatin1Char('|') + cell->numberFormat);
        }
        lines << cells.join(QLatin1Char(' '));
    }
    return lines;
}

std::string lines(const Xlsx::Sheet &sheet)
{
    return lines(dump(sheet));
}

// Invoice 100 has two tickets, so its amount is 1234.5 + 10.25 = 1244.75. The customer goes
// through MIN because PostgreSQL refuses a column that is neither grouped nor aggregated. The
// quoted aliases keep their capitals there, and they are what the header row shows.
const QByteArray InvoicesScript = "SELECT invoice_number AS \"InvoiceNumber\", MIN(customer_id) AS \"Customer\", SUM(item_total) AS \"Amount\" "
                                  "FROM &table_name WHERE invoice_number BETWEEN :invoice_number_first AND :invoice_number_last "
                                  "GROUP BY invoice_number ORDER BY invoice_number";
const QByteArray LinesScript = "SELECT ticket_number AS \"Ticket\", ticket_date_date AS \"ShipDate\", net AS \"Net\" FROM &table_name "
                               "WHERE invoice_number BETWEEN :invoice_number_first AND :invoice_number_last ORDER BY ticket_number";

class SageExcelExportTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the tickets
        // would still be added.
        if (IsSkipped())
            return;
        // The first two tickets share invoice 100 and the third is alone on 101. Those given no
        // date take the fixture's default, which the sheet shows as 3/2/26.
        addTicket({5001, 100, "CU", "J1", 20000, 1234.5});
        addTicket({5002, 100, "CU", "J1", 21000, 10.25, QDate(2026, 3, 3)});
        addTicket({5003, 101, "DD", "J2", 15000, 99.0});
        useFixtureScripts();
    }

    void writeBothScripts()
    {
        // Written in the reverse of their names' order: the sheets follow the names.
        writeScript("DMSageExcel", "Lines.sql", LinesScript);
        writeScript("DMSageExcel", "Invoices.sql", InvoicesScript);
    }

    // FileName stays unset, so CreateImportFile builds it from the description and the range, as
    // in "Yard A Invoice 100 to 101.xlsx". A badly named script in the folder can make this throw
    // as well.
    std::unique_ptr<TDMSageExcel> make(const QString &description = QStringLiteral("Yard A"), int first = 100, int last = 101)
    {
        auto module = std::make_unique<TDMSageExcel>(nullptr, QStringLiteral("DMSageExcel"));
        module->TableName = QStringLiteral("shipment_ticket");
        module->TableDescription = description;
        module->InvoiceNumberFirst = first;
        module->InvoiceNumberLast = last;
        module->InvoiceDate = QStringLiteral("3/31/26");
        module->FolderName = outFolder.path();
        return module;
    }

    // Runs an export that must fail; returns its message.
    static QString failure(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const VdError &error) {
            return error.message();
        }
        // No expected message reads like this, so an export that wrongly succeeds fails the
        // comparison. Exceptions other than VdError are not caught here and fail the test by
        // themselves.
        return QStringLiteral("(no error)");
    }
};

TEST_P(SageExcelExportTest, EachScriptIsASheetInNameOrderWithFieldNamesNumbersAmountsAndDates)
{
    writeBothScripts();
    // Display labels do not reach the workbook's header row.
    writeScript("DMSageExcel", "Lines_Labels.ini", "[Labels]\nTicket=Ticket No.\nNet=Net Weight\n");
    auto module = make();
    const qsizetype shown = answerer->texts().size();
    module->CreateImportFile();
    EXPECT_EQ(module->FileName, out("Yard A Invoice 100 to 101.xlsx"));
    EXPECT_EQ(answerer->texts().size(), shown) << "the export shows no message";

    const Xlsx::Workbook book = Xlsx::Workbook::load(module->FileName);
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].name, "Invoices");
    EXPECT_EQ(book.sheets[1].name, "Lines");
    EXPECT_EQ(book.activeSheet, 0);
    EXPECT_EQ(lines(book.sheets[0]), lines(QStringList({"t:InvoiceNumber t:Customer t:Amount", "n:100 t:CU n:1244.75|#,##0.00",
                                                 "n:101 t:DD n:99|#,##0.00"})));
    EXPECT_EQ(lines(book.sheets[1]), lines(QStringList({"t:Ticket t:ShipDate t:Net", "n:5001 t:3/2/26 n:20000", "n:5002 t:3/3/26 n:21000",
                                                 "n:5003 t:3/2/26 n:15000"})));
    EXPECT_EQ(module->ExportQueries[1]->fieldByName("Net")->displayLabel(), "Net Weight") << "the labels file was read";
}

TEST_P(SageExcelExportTest, AQueryWithoutRowsGivesItsHeaderRowOnly)
{
    writeBothScripts();
    // No ticket has an invoice from 700 to 710, so the header can come from the queries' fields
    // alone.
    auto module = make(QStringLiteral("Yard A"), 700, 710);
    module->CreateImportFile();
    const Xlsx::Workbook book = Xlsx::Workbook::load(module->FileName);
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(lines(book.sheets[0]), lines(QStringList({"t:InvoiceNumber t:Customer t:Amount"})));
    EXPECT_EQ(lines(book.sheets[1]), lines(QStringList({"t:Ticket t:ShipDate t:Net"})));
}

TEST_P(SageExcelExportTest, AnExistingWorkbookHasItsFirstSheetsRewrittenAndKeepsTheRest)
{
    writeBothScripts();
    const QString target = out("Yard A Invoice 100 to 101.xlsx");
    Xlsx::Workbook old = Xlsx::Workbook::create(3);
    // The old text fills column E of four rows, outside the three columns and three rows of the
    // new Invoices sheet. A remnant would lengthen a row or raise the row count.
    for (int s = 0; s < 3; ++s)
        for (int r = 0; r < 4; ++r) {
            Xlsx::Cell &cell = old.sheets[s].cellAt(r, 4);
            cell.kind = Xlsx::Cell::Kind::Text;
            cell.text = QStringLiteral("old %1").arg(s);
        }
    old.save(target);

    make()->CreateImportFile();
    const Xlsx::Workbook book = Xlsx::Workbook::load(target);
    ASSERT_EQ(book.sheets.size(), 3);
    EXPECT_EQ(book.sheets[0].name, "Invoices");
    EXPECT_EQ(book.sheets[0].rowCount(), 3);
    EXPECT_EQ(dump(book.sheets[1]).first(), "t:Ticket t:ShipDate t:Net") << "rewritten: the old column E is gone";
    EXPECT_EQ(book.sheets[2].name, "Sheet3");
    EXPECT_EQ(lines(book.sheets[2]), lines(QStringList(4, "    t:old 2")));
}

TEST_P(SageExcelExportTest, AFailingLaterQueryLeavesTheOldWorkbookAsItWasAndMakesNoNewOne)
{
    // Invoices sorts first and is a good query, so the failure comes with the second one, when the
    // first sheet's rows could already have been fetched.
    writeScript("DMSageExcel", "Invoices.sql", InvoicesScript);
    writeScript("DMSageExcel", "Lines.sql", "SELECT no_such_column FROM &table_name");
    const QString kept = out("Yard A Invoice 100 to 101.xlsx");
    Xlsx::Workbook old = Xlsx::Workbook::create(2);
    old.sheets[0].cellAt(0, 0).kind = Xlsx::Cell::Kind::Number;
    old.save(kept);
    const QByteArray before = bytesOf(kept);

    EXPECT_THROW(make()->CreateImportFile(), VdError);
    EXPECT_EQ(bytesOf(kept), before);
    EXPECT_THROW(make(QStringLiteral("Yard B"))->CreateImportFile(), VdError);
    EXPECT_FALSE(QFileInfo::exists(out("Yard B Invoice 100 to 101.xlsx")));
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files), QStringList({"Yard A Invoice 100 to 101.xlsx"})) << "no temporary left";
}

TEST_P(SageExcelExportTest, TheFileNameKeepsTheWholeDescriptionAndAGivenNameStands)
{
    writeScript("DMSageExcel", "Invoices.sql", InvoicesScript);
    struct Case {
        QString description;
        QString given;
        QString expected;
    };
    // The dot in "Scale 1.5" must not be taken for the start of a file suffix, an empty
    // description falls back to the table name, and a given name is used without .xlsx being
    // added.
    const Case cases[] = {
        {"Scale 1.5", "", out("Scale 1.5 Invoice 100 to 120.xlsx")},
        {"", "", out("shipment_ticket Invoice 100 to 120.xlsx")},
        {"Scale 1.5", out("sub.dir/given.name"), out("sub.dir/given.name")},
    };
    QDir(outFolder.path()).mkdir("sub.dir");
    for (const Case &c : cases) {
        // A new module for each case, since a run leaves its name in FileName and a name found
        // there stands.
        auto module = make(c.description, 100, 120);
        module->FileName = c.given;
        module->CreateImportFile();
        EXPECT_EQ(module->FileName, c.expected);
        EXPECT_TRUE(QFileInfo::exists(c.expected)) << qPrintable(c.expected);
        if (c.description.isEmpty()) {
            EXPECT_EQ(module->TableDescription, "shipment_ticket");
        }
    }
}

TEST_P(SageExcelExportTest, ScriptFoldersThatCannotMakeAWorkbookSayWhyAndWriteNothing)
{
    // The steps build on one folder, which is first missing, then without scripts of its own, then
    // holding a bad one; each expects the message of its stage.
    EXPECT_EQ(failure([&] { make(); }), QStringLiteral("The folder %1 does not exist.").arg(sqlFolder.filePath("DMSageExcel")));

    QDir().mkpath(sqlFolder.filePath("DMSageExcel"));
    writeScript("DMSageExcel", "Custom/Invoices.sql", InvoicesScript); // a sub-folder's script is no sheet
    EXPECT_EQ(failure([&] { make()->CreateImportFile(); }),
              QStringLiteral("The folder %1 holds no query scripts (*.sql).").arg(sqlFolder.filePath("DMSageExcel")));

    writeScript("DMSageExcel", "A_query_name_that_is_too_long_for_a_sheet.sql", InvoicesScript);
    EXPECT_EQ(failure([&] { make()->CreateImportFile(); }),
              "The query name A_query_name_that_is_too_long_for_a_sheet is longer than the 31 characters a sheet name may have.");
    // Removed so that the next message is about the new script and not about this one.
    QFile::remove(sqlFolder.filePath("DMSageExcel/A_query_name_that_is_too_long_for_a_sheet.sql"));

    writeScript("DMSageExcel", "2nd-sheet.sql", InvoicesScript);
    EXPECT_TRUE(failure([&] { make(); }).contains(sqlFolder.filePath("DMSageExcel/2nd-sheet.sql")));
    EXPECT_TRUE(QDir(outFolder.path()).isEmpty());
}

// A comparison gives a yes/no field on PostgreSQL; SQLite has no such type (it gives 0 or 1).
using SageExcelExportOnPostgres = SageExcelExportTest;

TEST_P(SageExcelExportOnPostgres, AYesNoFieldEndsTheExportAndNoWorkbookIsMade)
{
    // PostgreSQL types the comparison as boolean. The message names the field by its alias and the
    // query by its script's name without the suffix.
    writeScript("DMSageExcel", "Invoices.sql", "SELECT invoice_number AS \"Invoice\", net > 20000 AS \"Heavy\" FROM &table_name");
    auto module = make();
    EXPECT_EQ(failure([&] { module->CreateImportFile(); }), "The field Heavy of the query Invoices is a yes/no field, which a sheet cannot hold.");
    EXPECT_FALSE(QFileInfo::exists(module->FileName));
}

TEST_P(SageExcelExportTest, TheShippedScriptsGiveTheInvoicesAndTheirLines)
{
    // The `module` used here is declared outside this test; the local of that name comes later and
    // hides it. The folder is switched before make(), which already looks at the scripts.
    module->GetConnectionSettings()->SetSQLFolderName(shippedSqlFolder);
    addInvoice("shipment_ticket", 100, QDate(2026, 3, 31));
    addInvoice("shipment_ticket", 101, QDate(2026, 3, 31));
    // 20 000 kg sold by the tonne as the weighing screen leaves it, and four loads sold by the load.
    setUnit("MT", 1);
    setUnit("LOAD", 2);
    // Ticket 5001 has no item quantity, so it is billed on its weight: 20000 x 0.001 = 20 tonnes.
    // Ticket 5002 is billed on its 4 loads, whatever they weigh.
    db()->execSQL("UPDATE shipment_ticket SET conversion_factor_2 = 0.001, item_uom = 'MT', item_qty = 0 WHERE ticket_number = 5001");
    db()->execSQL("UPDATE shipment_ticket SET conversion_factor_2 = 0.001, item_uom = 'LOAD', item_qty = 4 WHERE ticket_number = 5002");
    // Priced as the invoice prices them: the sand at 12.50 (the tickets' own stored amounts are not the books).
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('SAND', 'Sand', 12.5)");
    // The tickets' orders list the sand at that price: a ticket on an order is priced from it.
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, unit_price) VALUES "
                  "('J1', 'SAND', 'SAND', 12.5), ('J2', 'SAND', 'SAND', 12.5)");
    auto module = make();
    module->CreateImportFile();
    const Xlsx::Workbook book = Xlsx::Workbook::load(module->FileName);
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].name, "Invoices");
    // The amount is 20 x 12.5 + 4 x 12.5 = 300 and the net weight 20000 + 21000 = 41000. The
    // stored amounts would have given 1244.75.
    EXPECT_EQ(lines(dump(book.sheets[0]).mid(0, 2)), "t:InvoiceNumber t:InvoiceDate t:CustomerID t:Tickets t:NetWeight t:Amount\n"
                                                     "n:100 t:3/31/26 t:CU n:2 n:41000 n:300|#,##0.00");
    EXPECT_EQ(book.sheets[1].name, "Lines");
    EXPECT_EQ(book.sheets[1].rowCount(), 4);
    // The net weight in the scale unit; the quantity the ticket is billed on.
    QStringList netAndQuantity;
    for (const QString &row : dump(book.sheets[1])) {
        // An empty cell still yields an empty piece, so columns 6 and 7, counted from 0, stay in
        // place as long as no text before them contains a space.
        const QStringList cells = row.split(QLatin1Char(' '));
        netAndQuantity << cells.value(6) + QLatin1Char(' ') + cells.value(7);
    }
    EXPECT_EQ(netAndQuantity, (QStringList{"t:NetWeight t:Quantity", "n:20000 n:20|#,##0.00", "n:21000 n:4|#,##0.00", "n:15000 n:15000|#,##0.00"}))
        << lines(book.sheets[1]);
}

INSTANTIATE_TEST_SUITE_P(Engines, SageExcelExportTest, testing::Values("SQLite", "PG"), [](const auto &info) { return std::string(info.param); });
// The alias names the same class but forms a suite of its own, which lets its test run on
// PostgreSQL alone.
INSTANTIATE_TEST_SUITE_P(Engines, SageExcelExportOnPostgres, testing::Values("PG"), [](const auto &info) { return std::string(info.param); });

} // namespace
