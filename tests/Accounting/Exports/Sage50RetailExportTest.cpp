#include <QDir>
#include <QLocale>

#include "Accounting/Exports/DMSage50Retail.h"
#include "Retail/Data/FirstLayoutItemTable.h"
#include "Sage50Fixture.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The retail ".imp" file: every line ended by CR LF, numbers in the locale's form.
class Sage50RetailExportTest : public Sage50Fixture {
protected:
    void SetUp() override
    {
        Sage50Fixture::SetUp();
        if (IsSkipped())
            return;
        setTaxes({{"GST", 0.05, 0, 1}, {"PST", 0.07, 1, 0}});
    }
    std::unique_ptr<TDMSage50Retail> makeModule(int first = 2001, int last = 2001)
    {
        auto sage = std::make_unique<TDMSage50Retail>();
        sage->TableName = QStringLiteral("shipment_ticket");
        sage->TableDescription = QStringLiteral("Counter");
        sage->InvoiceNumberFirst = first;
        sage->InvoiceNumberLast = last;
        sage->InvoiceDateText = QStringLiteral("3/7/25");
        sage->FolderName = folder;
        return sage;
    }
    // A two-line block: 50.00 at 5 %, and 15.00 for 1.5 at 5 % and PST, a tax per quantity at
    // 0.07 a unit (0.105, 0.11: half cents away from zero), as the counter charges a sale line.
    void twoLines()
    {
        post(2001);
        addMaterial({.invoice = 2001, .ticket = 6001, .item = "ROCK", .quantity = 2, .price = 25, .amount = 50, .taxes = "GST",
                     .paidBySource = "Till 1"});
        addMaterial({.invoice = 2001, .ticket = 6002, .item = "SAND", .quantity = 1.5, .price = 10, .amount = 15, .taxes = "GST;PST",
                     .paidBySource = "Till 1"});
    }
};

TEST_P(Sage50RetailExportTest, InvoiceAndOrderFilesOfATwoLineBlock)
{
    twoLines();
    auto invoice = makeModule();
    invoice->CreateSalesInvoiceFile();
    EXPECT_EQ(invoice->FileName, folder + QStringLiteral("/Counter Sales Invoice 2001 to 2001.imp"));
    EXPECT_EQ(read(invoice->FileName), expected("Sage50RetailSalesInvoice.imp"));
    EXPECT_EQ(invoice->InvoiceDateText, QStringLiteral("03-07-2025"));

    auto order = makeModule();
    order->CreateSalesOrderFile();
    EXPECT_EQ(order->FileName, folder + QStringLiteral("/Counter Sales Order 2001 to 2001.imp"));
    EXPECT_EQ(read(order->FileName), expected("Sage50RetailSalesOrder.imp"));
}

// A range without retail sale lines: a file of version lines alone would import as nothing, yet
// look exported. The clerk is told, no file is written (none of either kind in the folder) and
// the run owes none; a range that has lines is written as before.
TEST_P(Sage50RetailExportTest, ARangeWithoutRetailLinesIsToldAndWritesNoFile)
{
    twoLines();
    const qsizetype before = answerer->texts().size();
    for (const bool invoices : {true, false}) {
        auto sage = makeModule(3000, 3001);
        invoices ? sage->CreateSalesInvoiceFile() : sage->CreateSalesOrderFile();
        EXPECT_TRUE(sage->FileName.isEmpty()) << sage->FileName.toStdString();
        EXPECT_TRUE(sage->NothingToWrite);
        EXPECT_FALSE(sage->WriteFailed);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    const QString told = QStringLiteral("Invoices 3000 to 3001 have no retail sale lines, so no Sage 50 import file was written.");
    EXPECT_EQ(answerer->texts().mid(before), (QStringList{told, told}));
    auto written = makeModule(2001, 3001);
    written->CreateSalesInvoiceFile();
    EXPECT_FALSE(written->NothingToWrite);
    EXPECT_EQ(read(written->FileName), expected("Sage50RetailSalesInvoice.imp"));
}

// An empty Item Number is stripped away in an invoice file but kept in an order file; a customer
// with only a name and the one-time flag collapses to ten lone commas; under a comma locale the
// numbers take the comma.
TEST_P(Sage50RetailExportTest, CleanupsAndTheLocalesDecimalSeparator)
{
    post(2001);
    db()->execSQL("INSERT INTO sage50_material (\"Customer\", \"Invoice No\", \"OneTimeFlag\", \"Paid by Type\", ticket_number, "
                  "\"Item Number\", \"Quantity\", \"Price\", \"Amount\", taxes_payable) VALUES ('Walk-in', 2001, 1, 'Cash', 6001, '', 2.5, 4, 10, '')");
    auto invoice = makeModule();
    invoice->CreateSalesInvoiceFile();
    const QStringList invoiceLines = fileLines(invoice->FileName);
    ASSERT_EQ(invoiceLines.size(), 8);
    EXPECT_EQ(invoiceLines[4], "\"Walk-in\",\"1\",,,,,,,,,,");
    EXPECT_EQ(invoiceLines[6], ",\"2.5000\",\"4.0000\",\"10.00\"");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto order = makeModule();
    order->InvoiceDateText = QStringLiteral("07.03.25");
    order->CreateSalesOrderFile();
    const QStringList orderLines = fileLines(order->FileName);
    ASSERT_EQ(orderLines.size(), 8);
    EXPECT_EQ(orderLines[5], "\"1\",\"2001\",\"03-07-2025\",\"03-07-2025\",\"10,00\",\"0.00\",\"GST\",\"0\",\"1\",\"5,00\",\"0,00\","
                             "\"PST\",\"0\",\"0\",\"7,00\",\"0,00\"");
    EXPECT_EQ(orderLines[6], "\"\",\"2,5000\",\"4,0000\",\"10,00\"");
}

TEST_P(Sage50RetailExportTest, RecordsTheFileCannotCarryAreRefusedAndTheOldFileStays)
{
    post(2001);
    const QList<std::pair<Material, const char *>> cases{
        {{.invoice = 2001, .customer = "Smith \"Big\" Co"}, "Smith \"Big\" Co"},
        {{.invoice = 2001, .street1 = "1 Main St\r\nUnit 4"}, "1 Main St<CR><LF>Unit 4"},
        {{.invoice = 2001, .orderNo = "O-2"}, "Order No"},
    };
    for (const auto &[second, named] : cases) {
        db()->execSQL("DELETE FROM sage50_material");
        if (QByteArray(named) == "Order No")
            addMaterial({.invoice = 2001});
        addMaterial(second);
        const QString path = folder + QStringLiteral("/Counter Sales Invoice 2001 to 2001.imp");
        writeBytes(path, "older file\r\n");
        auto sage = makeModule();
        try {
            sage->CreateSalesInvoiceFile();
            ADD_FAILURE() << named << ": no error";
        } catch (const VdError &error) {
            EXPECT_TRUE(error.message().contains("Invoice 2001")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(named))) << error.message().toStdString();
        }
        EXPECT_EQ(read(path), QByteArray("older file\r\n")) << named;
    }
}

TEST_P(Sage50RetailExportTest, FileNamesAndTheSettingsFolder)
{
    for (int invoice : {5, 9})
        post(invoice);
    addMaterial({.invoice = 5});
    {
        auto sage = makeModule(5, 9);
        sage->TableDescription.clear();
        sage->FolderName = folder + QLatin1Char('/');
        sage->CreateSalesInvoiceFile();
        EXPECT_EQ(sage->FileName, folder + QStringLiteral("// Sales Invoice 5 to 9.imp")) << "joined as plain text";
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/ Sales Invoice 5 to 9.imp")));
    }
    {
        const QString preset = scratchFolder.filePath(QStringLiteral("chosen.imp"));
        auto sage = makeModule(5, 9);
        sage->FileName = preset;
        sage->CreateSalesOrderFile();
        EXPECT_EQ(sage->FileName, preset);
        EXPECT_TRUE(read(preset).startsWith("<Version>\r\n"));
    }
    {
        auto sage = makeModule();
        sage->InvoiceDateText = QStringLiteral("7 March");
        EXPECT_THROW(sage->CreateSalesInvoiceFile(), VdError);
    }
    const QString fallback = TDMFolderUtils().GetDefaultSettingsFolder() + QStringLiteral("/DMSage50Retail_settings.ini");
    QFile::remove(fallback);
    makeModule().reset();
    EXPECT_TRUE(QFile::exists(fallback));
    const QString site = scratchFolder.filePath(QStringLiteral("site"));
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("--settings-folder"), site});
    makeModule().reset();
    EXPECT_TRUE(QFile::exists(site + QStringLiteral("/DMSage50Retail_settings.ini")));
}

// The shipped script over a posted retail ticket and its sale items.
TEST_P(Sage50RetailExportTest, ShippedScriptReadsTheSaleItems)
{
    dropCustom();
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, city) VALUES ('CU', 'Acme Ltd', 'Springfield')");
    addPostedTicket("shipment_ticket", 2001, "O-1", "ROCK", 0);
    db()->execSQL("UPDATE shipment_ticket SET ticket_number = 6001, payment_method = 'Cash', payment_reference = 'Till 1'");
    const int serial = db()->execSQLScalar("SELECT MAX(serial_number) FROM shipment_ticket").toInt();
    db()->execSQL("INSERT INTO shipment_ticket_item (parent_serial_number, item, material_code, item_qty, item_rate, item_sub_total, "
                  "item_taxes_payable) VALUES (:p, 'ROCK', 'ROCK', 2, 25, 50, ';3:GST')",
                  {serial});
    // The line as a site that ran the first layout of the item table has it, upgraded.
    PassItemTableThroughFirstLayout(DMDatabase, "shipment_ticket_item");
    // Sold without a tare: the line is charged its quantity.
    db()->execSQL("UPDATE shipment_ticket_item SET item_net = item_qty");
    auto sage = makeModule();
    sage->CreateSalesInvoiceFile();
    EXPECT_EQ(fileLines(sage->FileName).mid(3), (QStringList{"<SalInvoice>", "\"Acme Ltd\",\"0\",,,,\"Springfield\",,,,,,",
                                                         "\"1\",\"2001\",\"2001\",\"03-07-2025\",\"Cash\",\"Till 1\",\"50.00\",\"0.00\"",
                                                         "\"ROCK\",\"2.0000\",\"25.0000\",\"50.00\",\"GST\",\"0\",\"1\",\"5.00\",\"2.50\"",
                                                         "</SalInvoice>"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Sage50RetailExportTest, testing::Values("SQLite", "PG", "MySQL"));

} // namespace
