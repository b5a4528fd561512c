/*
 * Follows a selection of invoice numbers through the report module: into the SQL, the rows of the
 * bound datasets, the preview options and the visible memos of the layout. Set-up posts four
 * invoices with one ticket each, and a test then prepares several selections on the same module.
 * Each later step therefore also shows that nothing of the selection before it is left behind.
 * Refused selections are the exception, as they must leave the last good one in place.
 */
#include "InvoiceReportFixture.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

class InvoiceSelection : public InvoiceReportFixture {
protected:
    void SetUp() override
    {
        InvoiceReportFixture::SetUp();
        if (IsSkipped())
            return;
        addOrderItem("C1", "M1", 10.0, 0, 0, "");
        addOrderItem("C2", "M1", 12.0, 0, 0, "");
        // The net weight carries the invoice number, so invoice 5 weighs 1005 and invoice 7 weighs
        // 1007. Only invoice 7 is for contract C2, whose price differs, so rows mixed up between
        // invoices show in the totals.
        for (int number : {5, 7, 9, 12})
            addInvoice(number, {1000 + number}, number == 7 ? "C2" : "C1");
        makeReportWithShippedLayout();
    }

    // The statement as last prepared. The tests match the WHERE line with its newline, so a
    // further condition on that line would fail them.
    QString where() { return report->FDQueryInvoice->preparedText(); }
    bool thumbnails() { return report->frxReport1->previewOptions().thumbnailVisible; }
};

TEST_P(InvoiceSelection, WhereClausesFollowTheSelection)
{
    // One invoice by its number as a value of the statements.
    report->PrepareInvoice("shipment_ticket", 12);
    EXPECT_TRUE(where().contains("WHERE t1.invoice_number = ?\n")) << where().toStdString();
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), QStringList{"12"});
    EXPECT_FALSE(thumbnails());
    EXPECT_EQ(report->frxReport1->previewOptions().zoomMode, Report::ZoomMode::WholePage);

    // A list of one entry must end up like PrepareInvoice: a bound value instead of an IN list,
    // and no thumbnails.
    report->PrepareInvoiceList("shipment_ticket", {"9"});
    EXPECT_TRUE(where().contains("WHERE t1.invoice_number = ?\n")) << where().toStdString();
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), QStringList{"9"});
    EXPECT_EQ(column(report->FDQueryTicket, "invoice_number"), QStringList{"9"});
    EXPECT_FALSE(thumbnails());

    // With several entries the numbers stand in the statement itself, which is why each must be
    // proven a whole number before the text is built.
    report->PrepareInvoiceList("shipment_ticket", {"5", "7", "9"});
    EXPECT_TRUE(where().contains("WHERE t1.invoice_number IN (5,7,9)\n")) << where().toStdString();
    EXPECT_TRUE(thumbnails());
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), (QStringList{"5", "7", "9"}));
    EXPECT_EQ(report->frxReport1->previewOptions().zoomMode, Report::ZoomMode::WholePage);
}

TEST_P(InvoiceSelection, EntriesThatAreNoWholeNumbersAreRefusedBeforeAnyQueryRuns)
{
    // Gives the refused lists a known selection to leave alone; the loop checks for this 12 after
    // each of them.
    report->PrepareInvoice("shipment_ticket", 12);
    // A number with a letter behind it, a good entry followed by one that would end the statement,
    // and no entry at all. The second case shows that checking the first entry is not enough.
    for (const QStringList &entries : {QStringList{"12x"}, QStringList{"5", "7); DROP TABLE shipment_ticket; --"}, QStringList{}}) {
        SCOPED_TRACE(entries.join(',').toStdString());
        try {
            report->PrepareInvoiceList("shipment_ticket", entries);
            ADD_FAILURE() << "refused entries must raise";
        } catch (const VdError &error) {
            const QString text = QString::fromUtf8(error.what());
            // The message must name the refused entry, which is the last in both filled lists. The
            // empty list is tested first because last() needs an element.
            EXPECT_TRUE(entries.isEmpty() ? text.contains("No invoice numbers") : text.contains(entries.last())) << error.what();
        }
        // The last selection stays as it was: nothing was sent to the database.
        EXPECT_TRUE(where().contains("WHERE t1.invoice_number = ?\n"));
        EXPECT_EQ(report->FDQueryInvoice->paramByName("invoice_number").asInteger(), 12);
    }
    // One ticket for each of the four invoices, so the table is still there with its rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 4);
    // The number is valid here, so the quote in the table name is what must raise. Any exception
    // derived from std::exception will do, not just VdError.
    EXPECT_THROW(report->PrepareInvoice("shipment_ticket\" --", 12), std::exception) << "the table name is an identifier";
}

TEST_P(InvoiceSelection, AListFillsEveryDatasetWithTheRowsOfEachInvoice)
{
    // Asked for as 7, 5 and expected as 5, 7: the rows come in the order of the numbers, whatever
    // the order of the selection.
    report->PrepareInvoiceList("shipment_ticket", {"7", "5"});
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), (QStringList{"5", "7"}));
    EXPECT_EQ(column(report->FDQueryTicket, "invoice_number"), (QStringList{"5", "7"}));
    EXPECT_EQ(column(report->FDQueryCompanyInfo, "invoice_number"), (QStringList{"5", "7"}));
    // Both invoices have the same company, yet it has a row for each, so that every invoice finds
    // its own by number.
    EXPECT_EQ(column(report->FDQueryCompanyInfo, "name"), (QStringList{"Orvane Quarry Ltd", "Orvane Quarry Ltd"}));
    EXPECT_EQ(column(report->FDQueryContract, "invoice_number"), (QStringList{"5", "7"}));
    EXPECT_EQ(column(report->FDQueryContract, "contract_id"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(column(report->FDMemTableInvoiceItem, "Invoice"), (QStringList{"5", "7"}));
    // Net times price, with no tax on the order items: 1005 x 10 = 10050 for C1 and 1007 x 12 =
    // 12084 for C2.
    EXPECT_EQ(column(report->FDMemTableInvoiceItem, "Item Total"), (QStringList{"10050", "12084"}));
    EXPECT_EQ(report->GetInvoiceName(), "Acme Aggregates");

    // Layouts may address a field by its display label.
    report->FDQueryTicket->fieldByName("net")->setDisplayLabel("Net Weight");
    SetReportFieldAliases(report->FDQueryTicket, report->reportDatasetOf(report->FDQueryTicket));
    // Prepared again after the label has changed, so the aliases checked below have to outlast a
    // new run of the queries.
    report->PrepareInvoiceList("shipment_ticket", {"7", "5"});
    for (Data::Dataset *dataset : std::initializer_list<Data::Dataset *>{report->FDQueryInvoice, report->FDQueryTicket,
                                                                          report->FDQueryCompanyInfo, report->FDQueryContract,
                                                                          report->FDMemTableInvoiceItem}) {
        const Report::ReportDataset *bound = report->reportDatasetOf(dataset);
        ASSERT_TRUE(bound);
        // The sizes must agree before the loop, which uses one index for both the aliases and the
        // fields.
        ASSERT_EQ(bound->fieldAliases().size(), dataset->fieldCount()) << dataset->objectName().toStdString();
        for (int i = 0; i < dataset->fieldCount(); ++i)
            EXPECT_EQ(bound->fieldAliases()[i].second, dataset->fields().at(i)->displayLabel());
    }
    EXPECT_EQ(report->reportDatasetOf(report->FDMemTableTaxByWeightInvoiceTotal)->fieldAliases().size(), 0);
}

// Page counts and the footer's invoice number belong to one invoice's pages.
TEST_P(InvoiceSelection, FooterMemosShowForOneInvoiceOnly)
{
    // The object found is used without a check, so this may only be asked for names that the
    // loaded layout has.
    auto visible = [this](const char *name) { return report->frxReport1->findObject(QLatin1String(name))->visible; };
    report->PrepareInvoiceList("shipment_ticket", {"5"});
    EXPECT_TRUE(visible("MemoPageCount"));
    EXPECT_TRUE(visible("MemoFooterInvoiceNumber"));
    report->PrepareInvoiceList("shipment_ticket", {"5", "7"});
    EXPECT_FALSE(visible("MemoPageCount"));
    EXPECT_FALSE(visible("MemoFooterInvoiceNumber"));
    // Back to one invoice after a list: the memo hidden a moment ago must be shown again, not
    // merely left alone.
    report->PrepareInvoice("shipment_ticket", 7);
    EXPECT_TRUE(visible("MemoPageCount"));

    // A layout without them prepares with no message.
    const int before = int(answerer->texts().size());
    // Replaces the shipped layout by one band with a single memo, so neither footer memo exists
    // any more. In the XML, &#34; stands for the quotes around the field name.
    report->frxReport1->loadFromData("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">"
                                     "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">"
                                     "<TfrxMasterData Name=\"M\" Top=\"0\" Height=\"20\" DataSetName=\"Invoice\">"
                                     "<TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"18\" "
                                     "Text=\"[Invoice.&#34;invoice_number&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>");
    report->PrepareInvoiceList("shipment_ticket", {"5", "7"});
    // The two invoice rows make two bands of height 20, which fit on one page.
    EXPECT_EQ(report->frxReport1->preparedPages().size(), 1u);
    EXPECT_EQ(answerer->texts().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceSelection, testing::Values("SQLite", "PG"));

} // namespace
