/*
 * Runs the retail invoice module's queries on real database engines and checks which rows its
 * datasets hold for one invoice, a list, the designer and several failing inputs. The
 * parameterised tests build the module through the fixture, call a prepare or design method, then
 * read the dataset rows, the prepared SQL and the report's state. Their expected values rest on
 * invoices 2001 and 2002, which the fixture posts before each test. The tax summary test at the
 * end works without that fixture: it fills the line item table by hand and calls the summing step
 * directly.
 */
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "RetailInvoiceReportFixture.h"
#include "support/Operator/DesignerCloser.h"
#include "support/TableTaken.h"

namespace {

// The helpers go through retail, so a test has to call makeRetail or makeRetailWithShippedLayout
// before using them. visible() also needs a layout that holds the named object, because it
// dereferences the result of findObject at once.
class RetailInvoiceDatasets : public RetailInvoiceReportFixture {
protected:
    // The SQL text of the header query, in which a bound parameter shows as a question mark while
    // the numbers of a list stand in the text itself. That difference lets the tests tell the two
    // kinds of where clause apart.
    QString where() { return retail->FDQueryInvoice->preparedText(); }
    bool visible(const char *name) { return retail->frxReport1->findObject(QLatin1String(name))->visible; }
    Report::PreviewOptions &preview() { return retail->frxReport1->previewOptions(); }
};

TEST_P(RetailInvoiceDatasets, OneInvoiceAndAListOfOneDifferOnlyInTheirFooter)
{
    makeRetailWithShippedLayout();
    // A list of one number still goes the way of a list, with IN (2001), and hides the two footer
    // objects that a single invoice shows.
    retail->PrepareInvoiceList("shipment_ticket", {"2001"});
    EXPECT_TRUE(where().contains("WHERE t1.invoice_number IN (2001)\n")) << where().toStdString();
    EXPECT_FALSE(visible("MemoPageCount"));
    EXPECT_FALSE(visible("MemoFooterInvoiceNumber"));
    EXPECT_TRUE(preview().thumbnailVisible);
    EXPECT_EQ(preview().zoomMode, Report::ZoomMode::WholePage);
    EXPECT_EQ(column(retail->FDQueryInvoice, "invoice_number"), QStringList{"2001"});

    // Both preview options are turned away from the expected values first. Otherwise the checks
    // after PrepareInvoice would pass on what the list call had left behind.
    preview().thumbnailVisible = false;
    preview().zoomMode = Report::ZoomMode::PageWidth;
    retail->PrepareInvoice("shipment_ticket", 2001);
    EXPECT_TRUE(where().contains("WHERE t1.invoice_number = ?\n")) << where().toStdString();
    EXPECT_TRUE(visible("MemoPageCount"));
    EXPECT_TRUE(visible("MemoFooterInvoiceNumber"));
    EXPECT_TRUE(preview().thumbnailVisible);
    EXPECT_EQ(preview().zoomMode, Report::ZoomMode::WholePage);

    // The header row of the invoice, as the layouts read it.
    EXPECT_EQ(column(retail->FDQueryInvoice, "name"), QStringList{"Acme Aggregates"});
    EXPECT_EQ(column(retail->FDQueryInvoice, "city"), QStringList{"Springfield"});
    // Only the start is compared, so a time part behind the date does not matter.
    EXPECT_TRUE(column(retail->FDQueryInvoice, "invoice_date").first().startsWith("2026-03-31"));
    EXPECT_EQ(retail->reportDatasetOf(retail->FDQueryInvoice)->fieldAliases().size(), retail->FDQueryInvoice->fieldCount());
}

TEST_P(RetailInvoiceDatasets, EntriesThatAreNoWholeNumbersAreRefusedBeforeAnyQueryRuns)
{
    // A valid call comes first, so that the query holds a known text and the parameter 2001. The
    // loop then finds both unchanged after each refusal, which shows that the entries are checked
    // before the query is touched.
    makeRetail()->PrepareInvoice("shipment_ticket", 2001);
    // The three cases are a number with a letter behind it, a good first entry followed by a bad
    // one, and an empty list. The second fails if only the first entry is checked.
    for (const QStringList &entries : {QStringList{"2001x"}, QStringList{"2001", "2002) OR (1=1"}, QStringList{}}) {
        SCOPED_TRACE(entries.join(',').toStdString());
        EXPECT_THROW(retail->PrepareInvoiceList("shipment_ticket", entries), VdError);
        EXPECT_TRUE(where().contains("WHERE t1.invoice_number = ?\n")) << "nothing was sent to the database";
        EXPECT_EQ(retail->FDQueryInvoice->paramByName("invoice_number").asInteger(), 2001);
    }
    // The table name stands between double quotes in the SQL, so a quote inside it would end the
    // identifier early. Any standard exception passes here, not just VdError.
    EXPECT_THROW(retail->PrepareInvoice("shipment_ticket\" --", 2001), std::exception) << "the table name is an identifier";
}

TEST_P(RetailInvoiceDatasets, AListFillsEveryDatasetWithTheRowsOfEachInvoice)
{
    // The numbers are given in descending order and the rows are expected ascending, so the order
    // must not depend on that of the argument.
    makeRetail()->PrepareInvoiceList("shipment_ticket", {"2002", "2001"});
    EXPECT_EQ(column(retail->FDQueryInvoice, "invoice_number"), (QStringList{"2001", "2002"}));
    EXPECT_EQ(column(retail->FDQueryCompanyInfo, "invoice_number"), (QStringList{"2001", "2002"}));
    // The seller is the same for both invoices but has a row for each, so that every invoice of
    // the list finds its own seller row by invoice number.
    EXPECT_EQ(column(retail->FDQueryCompanyInfo, "name"), (QStringList{"Orvane Quarry Ltd", "Orvane Quarry Ltd"}));
    EXPECT_EQ(column(retail->FDQueryContract, "contract_id"), (QStringList{"C1", "C2"}));
    // A tax counts as a line of its own. Invoice 2001 has gravel, sand and the tax on gravel,
    // which makes three rows; 2002 has stone and its tax, which makes two.
    EXPECT_EQ(column(retail->FDMemTableInvoiceItem, "Invoice"), (QStringList{"2001", "2001", "2001", "2002", "2002"}));
    // The summary holds tax lines only. Sand is untaxed and adds nothing, so 2001 keeps the 1.5 on
    // gravel and 2002 the 3 on stone.
    EXPECT_EQ(column(retail->FDMemTableInvoiceItemTaxSum, "Invoice"), (QStringList{"2001", "2002"}));
    EXPECT_EQ(column(retail->FDMemTableInvoiceItemTaxSum, "Item"), (QStringList{"GRAVEL", "STONE"}));
    EXPECT_EQ(column(retail->FDMemTableInvoiceItemTaxSum, "Total"), (QStringList{"1.5", "3"}));
    // Layouts address the seller and the order by the fields' labels, the line items by their
    // layout names.
    for (Data::Dataset *dataset : std::initializer_list<Data::Dataset *>{retail->FDQueryCompanyInfo, retail->FDQueryContract})
        EXPECT_EQ(retail->reportDatasetOf(dataset)->fieldAliases().size(), dataset->fieldCount()) << dataset->objectName().toStdString();
    const Report::ReportDataset *items = retail->reportDatasetOf(retail->FDMemTableInvoiceItem);
    // The layout name and the column name differ, so the report dataset has to lead both to the
    // same field object: invoice_number to Invoice, material_code to Material ID.
    EXPECT_EQ(items->fieldFor("invoice_number"), retail->FDMemTableInvoiceItem->fieldByName("Invoice"));
    EXPECT_EQ(items->fieldFor("material_code"), retail->FDMemTableInvoiceItem->fieldByName("Material ID"));
    EXPECT_EQ(retail->frxReport1->findDataset("InvoiceItemTaxSum")->dataSet(), retail->FDMemTableInvoiceItemTaxSum);
}

TEST_P(RetailInvoiceDatasets, ASelectionWithoutInvoicesLeavesEveryDatasetEmpty)
{
    // The datasets are filled with two invoices first. Being empty after the next call then proves
    // that old rows are cleared, not merely that none were ever read.
    makeRetail()->PrepareInvoiceList("shipment_ticket", {"2001", "2002"});
    // No invoice 4711 is posted by the fixture. This must not raise an error: the datasets stay
    // open with no rows, so a layout can still find their columns.
    retail->PrepareInvoice("shipment_ticket", 4711);
    for (Data::Dataset *dataset : std::initializer_list<Data::Dataset *>{retail->FDQueryInvoice, retail->FDQueryCompanyInfo,
                                                                          retail->FDQueryContract, retail->FDMemTableInvoiceItem,
                                                                          retail->FDMemTableInvoiceItemTaxSum}) {
        EXPECT_TRUE(dataset->isActive()) << dataset->objectName().toStdString();
        EXPECT_EQ(dataset->recordCount(), 0) << dataset->objectName().toStdString();
    }
    EXPECT_TRUE(retail->FDMemTableInvoiceItemTaxSum->findField("Total")) << "no rows still have the columns";
}

TEST_P(RetailInvoiceDatasets, TheDesignerGetsTheHighestInvoiceOrTheOneByItsParameter)
{
    const QString layout = TDMFolderUtils().GetDataFolder() + "/Report/Invoice-Retail-2026.fr3";
    makeRetailWithShippedLayout();
    // Has to exist before DesignInvoice runs, since it records the files the designer opens.
    DesignerCloser editor;
    // With -1 the number is left to the database: the where clause takes MAX(invoice_number) from
    // the table, which is 2002 here.
    retail->DesignInvoice("shipment_ticket", -1);
    EXPECT_EQ(editor.opened(), QStringList{layout});
    EXPECT_TRUE(where().contains("WHERE t1.invoice_number = (SELECT MAX(invoice_number) FROM \"shipment_ticket\")"))
        << where().toStdString();
    EXPECT_EQ(column(retail->FDQueryInvoice, "invoice_number"), QStringList{"2002"});
    EXPECT_EQ(column(retail->FDMemTableInvoiceItem, "Invoice"), (QStringList{"2002", "2002"}));
    EXPECT_EQ(retail->InvoiceFormatFileName, layout);
    EXPECT_EQ(retail->frxReport1->fileName(), layout) << "the file the designer leaves is loaded again";

    // Another number goes in as the parameter, which every statement of the build is bound with,
    // also when the table's own where clause would select more.
    retail->DesignInvoice("shipment_ticket", 2001);
    // The three queries share the invoice number as a named parameter. The macro keeps the name
    // :invoice_number, where the prepared text would only show a question mark, and a query that
    // lacked the parameter would stop the test at the ASSERT.
    for (Data::Query *query : {retail->FDQueryInvoice, retail->FDQueryCompanyInfo, retail->FDQueryContract}) {
        SCOPED_TRACE(query->objectName().toStdString());
        EXPECT_EQ(query->macroByName("where_clause").value(), "WHERE t1.invoice_number = :invoice_number");
        ASSERT_TRUE(query->findParam("invoice_number"));
        EXPECT_EQ(query->findParam("invoice_number")->asInteger(), 2001);
        EXPECT_EQ(column(query, "invoice_number"), QStringList{"2001"});
    }
    // Gravel appears twice, as the sale line and as its tax line, with sand between them.
    EXPECT_EQ(column(retail->FDMemTableInvoiceItem, "Material ID"), (QStringList{"GRAVEL", "SAND", "GRAVEL"}));
    EXPECT_EQ(column(retail->FDMemTableInvoiceItemTaxSum, "Invoice"), QStringList{"2001"});
    EXPECT_EQ(dialogs(), QStringList()) << "the designer asks nothing";

    // The parameter goes with the where clause that named it.
    retail->PrepareInvoice("shipment_ticket", 2002);
    EXPECT_EQ(column(retail->FDQueryCompanyInfo, "invoice_number"), QStringList{"2002"});
    EXPECT_EQ(column(retail->FDQueryContract, "contract_id"), QStringList{"C2"});
}

TEST_P(RetailInvoiceDatasets, AMissingFormatLeavesTheReportEmptyWithoutAWord)
{
    // The name is kept although no layout could be loaded from it. Filling the datasets does not
    // depend on a layout, so PrepareInvoice still finds its one row.
    makeRetail()->LoadInvoiceFormat("/no/such/folder/Invoice-Retail.fr3");
    EXPECT_EQ(retail->InvoiceFormatFileName, "/no/such/folder/Invoice-Retail.fr3");
    EXPECT_EQ(retail->frxReport1->layout(), nullptr);
    retail->PrepareInvoice("shipment_ticket", 2001);
    EXPECT_EQ(retail->FDQueryInvoice->recordCount(), 1);
    EXPECT_EQ(dialogs(), QStringList());
}

// A site's seller script that fails: the invoice still prints, without seller rows.
TEST_P(RetailInvoiceDatasets, AFailingSellerScriptLeavesTheInvoiceWithoutSellerRows)
{
    // The script has to be in place before makeRetail, because the module reads it while it is
    // built. The folder can go straight afterwards, and the ASSERT on the SQL text confirms that
    // the script was picked up.
    const QString custom = CurrentCommonSQLFolder() + "/DMReportInvoiceRetail/Custom";
    QDir().mkpath(custom);
    QFile script(custom + "/FDQueryCompanyInfo.sql");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The macros are those the module fills in, so only the unknown column is wrong and the
    // failure comes from the database when the query runs.
    script.write("SELECT t1.invoice_number, c.no_such_column FROM \"&table_name\" t1 JOIN vndrel30_company_info c ON 1 = 1 &where_clause\n");
    script.close();
    makeRetail();
    QDir(custom).removeRecursively();
    ASSERT_TRUE(retail->FDQueryCompanyInfo->sql().contains("no_such_column")) << "the site's script is the one loaded";

    EXPECT_NO_THROW(retail->PrepareInvoiceList("shipment_ticket", {"2001", "2002"}));
    // The failed query stays closed, unlike the open but empty one of a selection without
    // invoices. The other datasets keep their full counts: five lines and two tax sums.
    EXPECT_FALSE(retail->FDQueryCompanyInfo->isActive());
    EXPECT_EQ(column(retail->FDQueryContract, "contract_id"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(retail->FDMemTableInvoiceItem->recordCount(), 5);
    EXPECT_EQ(retail->FDMemTableInvoiceItemTaxSum->recordCount(), 2);
    EXPECT_EQ(dialogs(), QStringList()) << "nothing is shown";
}

// Each test runs once for each engine named here.
INSTANTIATE_TEST_SUITE_P(Engines, RetailInvoiceDatasets, testing::Values("SQLite", "PG"));

// The retail invoice designer opened while another computer takes the ticket table over and over
// (a job that locks it in turns): the invoice and the datasets beside it are read beside the
// window, which answers meanwhile, and the designer opens over the highest invoice whole.
class RetailInvoiceDesignerWhileTheTableIsTaken : public RetailInvoiceDatasets {};

TEST_P(RetailInvoiceDesignerWhileTheTableIsTaken, TheWindowAnswersAndTheDesignerHasTheHighestInvoiceWhole)
{
    makeRetailWithShippedLayout();
    QWidget window;
    // An ASSERT inside a helper ends only that helper. This wrapper ends the test as well, so the
    // designer is not opened over a window that failed to show.
    ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    DesignerCloser editor;
    // The first lambda is the action under test; the second tells when it has reached its goal,
    // which is the designer having opened a file.
    const TakenOverAndOverDuringTheAction run = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("shipment_ticket"), [&] { retail->DesignInvoice("shipment_ticket", -1); }, [&] { return !editor.opened().isEmpty(); });
    EXPECT_TRUE(run.shown) << "the designer did not open";
    EXPECT_EQ(editor.opened().size(), 1);
    // The upper bound further down would also accept a negative value, so the lower one is checked
    // separately.
    EXPECT_GE(run.stalledMs, 0);
    // More than one taking means that the reads really met the lock. Without this the test could
    // pass by finishing before the table was ever taken.
    EXPECT_GT(run.takings, 1) << "the designer's reads did not wait for the table";
    EXPECT_LT(run.stalledMs, 1000) << "the window did not answer for " << run.stalledMs << " ms";
    EXPECT_EQ(column(retail->FDQueryInvoice, "invoice_number"), QStringList{"2002"});
    EXPECT_EQ(column(retail->FDQueryCompanyInfo, "invoice_number"), QStringList{"2002"});
    EXPECT_EQ(column(retail->FDQueryContract, "contract_id"), QStringList{"C2"});
    EXPECT_EQ(column(retail->FDMemTableInvoiceItem, "Invoice"), (QStringList{"2002", "2002"})) << "the highest invoice's lines";
    EXPECT_EQ(dialogs(), QStringList()) << "the designer asks nothing";
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailInvoiceDesignerWhileTheTableIsTaken, testing::Values("PG", "MySQL"));

// The tax summary over line items filled by hand.
class RetailInvoiceTaxSum : public testing::Test {
protected:
    // No query fills the table here, so its columns are defined by hand, and before open().
    void SetUp() override
    {
        Data::MemTable *items = retail.FDMemTableInvoiceItem;
        items->addFieldDef("Invoice", Data::FieldType::Integer);
        items->addFieldDef("Item", Data::FieldType::String, 30);
        items->addFieldDef("Material ID", Data::FieldType::String, 30);
        items->addFieldDef("Description", Data::FieldType::String, 60);
        items->addFieldDef("Rate", Data::FieldType::Float);
        items->addFieldDef("Other2", Data::FieldType::Integer);
        items->addFieldDef("Total", Data::FieldType::Float);
        items->open();
    }
    // Values go in by position, so their order must follow the addFieldDef calls in SetUp. The
    // material is the item in capitals, so "stone" gives STONE, and the description is the same
    // for every line.
    void add(int invoice, const char *item, double rate, int other2, double total)
    {
        retail.FDMemTableInvoiceItem->appendRecord({invoice, QString::fromLatin1(item), QString::fromLatin1(item).toUpper(), "Tax", rate,
                                                    other2, total});
    }
    // Gives each summary row as one line of text, its values parted by blanks, such as "2002 stone
    // STONE 0.05 5 0.81". Number comparisons thus work on the printed value and not on binary
    // fractions.
    QStringList rows()
    {
        Data::MemTable *sum = retail.FDMemTableInvoiceItemTaxSum;
        QStringList found;
        for (int row = 0; row < sum->recordCount(); ++row) {
            QStringList values;
            for (const char *field : {"Invoice", "Item", "Material ID", "Rate", "Other2", "Total"})
                values << sum->valueAt(row, sum->fieldByName(QLatin1String(field))).toString();
            found << values.join(' ');
        }
        return found;
    }

    TDMReportCustomInvoiceRetail retail;
};

TEST_F(RetailInvoiceTaxSum, EqualLinesAreSummedThenRoundedAndOrderedByInvoice)
{
    // These three lines agree in invoice, item, rate and Other2, so they fold into one row.
    add(2002, "stone", 0.05, 5, 0.7);
    add(2002, "stone", 0.05, 5, 0.1);
    add(2002, "stone", 0.05, 5, 0.005); // 0.805 exactly, though the binary sum is 0.80499...
    add(2001, "gravel", 0.05, 4, 30);   // a sale line, not a tax
    add(2001, "gravel", 0.05, 1, 1.25);
    // The next two lines differ in rate, so gravel keeps two rows: 2.104 becomes 2.1 and 1.111
    // becomes 1.11. The gravel lines above, with 4 and 1 in Other2, leave no row, which brings the
    // total to four.
    add(2001, "gravel", 0.07, 6, 2.104);
    add(2001, "gravel", 0.05, 6, 1.111);
    add(2001, "sand", 0.05, 6, 0.333); // summed first: 0.67, where rounding each line gives 0.66
    add(2001, "sand", 0.05, 6, 0.333);
    retail.BuildInvoiceItemTaxSum();
    const QStringList found = rows();
    ASSERT_EQ(found.size(), 4) << found.join('|').toStdString();
    EXPECT_EQ(found.filter(QRegularExpression("^2001 ")).size(), 3);
    // Only the invoice order is fixed. The three rows of 2001 may stand in any order among
    // themselves, so they are looked up by content below.
    EXPECT_TRUE(found[0].startsWith("2001") && found[1].startsWith("2001") && found[2].startsWith("2001")) << "ordered by invoice";
    EXPECT_EQ(found[3], "2002 stone STONE 0.05 5 0.81");
    for (const char *row : {"2001 gravel GRAVEL 0.07 6 2.1", "2001 gravel GRAVEL 0.05 6 1.11", "2001 sand SAND 0.05 6 0.67"})
        EXPECT_TRUE(found.contains(QLatin1String(row))) << row << " not in " << found.join('|').toStdString();

    // Built again over other lines, on the connection that stayed open.
    EXPECT_TRUE(retail.FDConnectionLocalSQL->isConnected());
    // Only the rows go; the columns stay for the next add().
    retail.FDMemTableInvoiceItem->emptyDataSet();
    // A line with 3 in Other2 is not summed either, so the result must be empty. Sums left from
    // the first build would show up here.
    add(2003, "sand", 0.05, 3, 9);
    retail.BuildInvoiceItemTaxSum();
    EXPECT_EQ(rows(), QStringList());
}

} // namespace

