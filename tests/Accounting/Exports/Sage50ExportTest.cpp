#include <QDir>
#include <QLocale>

#include "Accounting/Exports/DMSage50.h"
#include "Sage50Fixture.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The wholesale ".imp" file of the posted invoices, as the wizard's export step makes it.
class Sage50ExportTest : public Sage50Fixture {
protected:
    std::unique_ptr<TDMSage50> makeModule(int first = 1001, int last = 1001)
    {
        auto sage = std::make_unique<TDMSage50>();
        sage->TableName = QStringLiteral("shipment_ticket");
        sage->TableDescription = QStringLiteral("Shipments");
        sage->InvoiceNumberFirst = first;
        sage->InvoiceNumberLast = last;
        sage->InvoiceDate = QDateTime(QDate(2025, 3, 7), QTime(0, 0));
        sage->FolderName = folder;
        return sage;
    }
    void example()
    {
        post(1001);
        addMaterial({});
        addFreight({});
    }
};

TEST_P(Sage50ExportTest, SalesInvoiceFileOfTheExampleByteForByte)
{
    exampleTaxes();
    example();
    auto sage = makeModule();
    sage->InvoiceDateText = QStringLiteral("3/7/25");
    sage->CreateSalesInvoiceFile();
    EXPECT_EQ(sage->FileName, folder + QStringLiteral("/Shipments Sales Invoice 1001 to 1001.imp"));
    EXPECT_EQ(read(sage->FileName), expected("Sage50SalesInvoice.imp"));
    EXPECT_EQ(sage->InvoiceDateText, QStringLiteral("03-07-2025")) << "the caller's text is replaced";
}

// A double quote in a customer's record stops the file before anything is written, and the clerk
// is told which invoice and which customer to mend.
TEST_P(Sage50ExportTest, AQuoteInACustomersRecordNamesTheInvoiceAndTheCustomer)
{
    post(1001);
    addMaterial({.street1 = "Unit 4 \"Rear\""});
    addFreight({});
    auto sage = makeModule();
    try {
        sage->CreateSalesInvoiceFile();
        ADD_FAILURE() << "the file was made";
    } catch (const VdError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Invoice 1001 of the customer \"Acme Ltd\": the Street 1 \"Unit 4 \"Rear\"\"")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "no file is left";
}

TEST_P(Sage50ExportTest, SalesOrderFileMatchesFreightByInvoiceAndListsEveryTax)
{
    setTaxes({{"GST", 0.05, 0, 1}, {"NWT", 0.2, 1, 0}, {"PST", 0.07, 0, 0}});
    example();
    auto sage = makeModule();
    sage->CreateSalesOrderFile();
    EXPECT_EQ(sage->FileName, folder + QStringLiteral("/Shipments Sales Order 1001 to 1001.imp"));
    EXPECT_EQ(read(sage->FileName), expected("Sage50SalesOrder.imp"));
}

// Every line of a ticket is written once: the material rate and fee rows each with one freight
// line after them all, both freight rows of a ticket, and the freight of a ticket without material.
TEST_P(Sage50ExportTest, EveryFreightRowIsWrittenAndCountedOnce)
{
    post(1001);
    addMaterial({.ticket = 5001, .item = "SAND", .amount = 125.0, .taxes = ""});
    addMaterial({.ticket = 5001, .item = "SANDFEE", .quantity = 1, .price = 20, .amount = 20.0, .taxes = ""});
    addFreight({.ticket = 5001, .taxes = ""});
    addMaterial({.ticket = 5002, .item = "SAND", .quantity = 10, .price = 10, .amount = 100.0, .taxes = ""});
    addFreight({.ticket = 5002, .item = "HAUL", .quantity = 10, .price = 4, .amount = 40.0, .taxes = ""});
    addFreight({.ticket = 5002, .item = "HAULFEE", .quantity = 1, .price = 15, .amount = 15.0, .taxes = ""});
    addFreight({.ticket = 5003, .item = "HAUL", .quantity = 7.5, .price = 4, .amount = 30.0, .taxes = ""});
    auto sage = makeModule();
    sage->CreateSalesInvoiceFile();
    const QStringList lines = fileLines(sage->FileName);
    ASSERT_EQ(lines.size(), 12) << lines.join('|').toStdString();
    EXPECT_EQ(lines[3], "<! Invoice # 1001\n\"7\",\"1001\",\"1001\",\"03-07-2025\",\"Cash\",,\"380.00\",\"0.00\"");
    EXPECT_EQ(lines.mid(4, 7), (QStringList{
                                   "<! Ticket # 5001\n\"SAND\",\"12.5000\",\"10.0000\",\"125.00\"",
                                   "<! Ticket # 5001\n\"SANDFEE\",\"1.0000\",\"20.0000\",\"20.00\"",
                                   "<! Ticket # 5001\n\"HAUL\",\"12.5000\",\"4.0000\",\"50.00\"",
                                   "<! Ticket # 5002\n\"SAND\",\"10.0000\",\"10.0000\",\"100.00\"",
                                   "<! Ticket # 5002\n\"HAUL\",\"10.0000\",\"4.0000\",\"40.00\"",
                                   "<! Ticket # 5002\n\"HAULFEE\",\"1.0000\",\"15.0000\",\"15.00\"",
                                   "<! Ticket # 5003\n\"HAUL\",\"7.5000\",\"4.0000\",\"30.00\"",
                               }));
}

// The field settings of a query replace the number formats of its lines only.
TEST_P(Sage50ExportTest, FieldSettingsReplaceTheFormatsOfTheirOwnLines)
{
    example();
    writeCustom("DMSage50", "QueryInvoiceMaterial_Settings.ini", "[DisplayFormat]\nAmount=0.000\nQuantity=0.0\n");
    auto sage = makeModule();
    sage->CreateSalesInvoiceFile();
    const QStringList lines = fileLines(sage->FileName);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], "<! Ticket # 5001\n\"SAND\",\"12.5\",\"10.0000\",\"125.000\"");
    EXPECT_EQ(lines[5], "<! Ticket # 5001\n\"HAUL\",\"12.5000\",\"4.0000\",\"50.00\"");
    EXPECT_EQ(sage->MaterialFormats.AmountFormat, "0.000");
}

// Freight of an invoice without material lines has no customer line: refused, not left out.
TEST_P(Sage50ExportTest, FreightOfAnInvoiceWithoutMaterialIsRefused)
{
    example();
    post(1002);
    addFreight({.invoice = 1002, .ticket = 5009});
    auto sage = makeModule(1001, 1002);
    try {
        sage->CreateSalesInvoiceFile();
        ADD_FAILURE() << "no error";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().startsWith("Invoice 1002 has freight lines but no material line")) << error.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Shipments Sales Invoice 1001 to 1002.imp")));
}

TEST_P(Sage50ExportTest, EmptyRangeGivesTheVersionItemAlone)
{
    exampleTaxes();
    example();
    auto sage = makeModule(2000, 2010);
    sage->CreateSalesInvoiceFile();
    EXPECT_EQ(read(sage->FileName), QByteArray("<Version>\n\"12001\",\"1\"\n</Version>\r\n"));
}

// A record the importer would misread ends the build naming the invoice, and the older file of
// the same name stays as it was.
TEST_P(Sage50ExportTest, RecordsTheFileCannotCarryAreRefusedAndTheOldFileStays)
{
    exampleTaxes();
    struct Case {
        const char *title;
        Material second; // a second row of invoice 1001
        const char *named;
    };
    const QList<Case> cases{
        {"a customer holding a double quote", {.customer = "Smith \"Big\" Co"}, "Smith \"Big\" Co"},
        {"an address with a line break", {.street1 = "1 Main St\nUnit 4"}, "1 Main St<LF>Unit 4"},
        {"two Paid by Type values", {.paidByType = "Cheque"}, "Paid by Type"},
    };
    post(1001);
    for (const Case &c : cases) {
        db()->execSQL("DELETE FROM sage50_material");
        Material first;
        if (QByteArray(c.title).contains("Paid by"))
            addMaterial(first);
        addMaterial(c.second);
        const QString path = folder + QStringLiteral("/Shipments Sales Invoice 1001 to 1001.imp");
        writeBytes(path, "older file\r\n");
        auto sage = makeModule();
        try {
            sage->CreateSalesInvoiceFile();
            ADD_FAILURE() << c.title << ": no error";
        } catch (const VdError &error) {
            EXPECT_TRUE(error.message().contains("Invoice 1001")) << c.title << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.named))) << c.title << ": " << error.message().toStdString();
        }
        EXPECT_EQ(read(path), QByteArray("older file\r\n")) << c.title;
    }
}

TEST_P(Sage50ExportTest, FileNamesSettingsAndTimeOfDay)
{
    exampleTaxes();
    for (int invoice : {5, 9})
        post(invoice);
    addMaterial({.invoice = 5, .customer = "Caf\u00e9 \u20ac"});
    const QString settings = TDMFolderUtils().GetDefaultSettingsFolder() + QStringLiteral("/DMSage50_settings.ini");
    QFile::remove(settings);
    {
        auto sage = makeModule(5, 9);
        sage->TableDescription.clear();
        sage->InvoiceDate = QDateTime(QDate(2025, 3, 7), QTime(14, 30, 0));
        sage->CreateSalesInvoiceFile();
        EXPECT_EQ(sage->FileName, folder + QStringLiteral("/ Sales Invoice 5 to 9.imp"));
        EXPECT_TRUE(read(sage->FileName).contains("\"Caf\xE9 \x80\"")) << "windows-1252";
        EXPECT_TRUE(fileLines(sage->FileName)[3].contains("\"03-07-2025 2:30:00 PM\"")) << fileLines(sage->FileName)[3].toStdString();
        sage->QueryInvoiceMaterial->first();
        EXPECT_EQ(sage->QueryInvoiceMaterial->fieldByName("Entry Date")->asString(), "03-07-2025 2:30:00 PM")
            << "the macro holds the same text";
    }
    {
        auto sage = makeModule(5, 9);
        sage->TableDescription = QStringLiteral("North|South");
        EXPECT_THROW(sage->CreateSalesInvoiceFile(), VdError) << "the path combine refuses what a path may not hold";
        EXPECT_TRUE(sage->FileName.isEmpty());
    }
    const QString preset = scratchFolder.filePath(QStringLiteral("chosen.imp"));
    {
        auto sage = makeModule(5, 9);
        sage->FileName = preset;
        sage->FolderName = QStringLiteral("/nonexistent");
        sage->CreateSalesOrderFile();
        EXPECT_EQ(sage->FileName, preset);
        EXPECT_TRUE(read(preset).startsWith("<Version>"));
    }
    // The default settings folder whatever the switch says; its writer settings, edited by hand,
    // change the next file.
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("--settings-folder"), scratchFolder.filePath("site")});
    QFile::remove(settings);
    makeModule().reset();
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_FALSE(QFile::exists(scratchFolder.filePath("site/DMSage50_settings.ini")));
    QByteArray ini = read(settings);
    ASSERT_TRUE(ini.contains("Encoding=windows-1252")) << ini.toStdString();
    writeBytes(settings, ini.replace("Encoding=windows-1252", "Encoding=UTF-8"));
    auto sage = makeModule(5, 9);
    sage->CreateSalesInvoiceFile();
    EXPECT_TRUE(read(sage->FileName).contains("\"Caf\u00e9 \u20ac\"")) << "UTF-8 from the settings file";
    sage.reset();
    QFile::remove(settings);
}

TEST_P(Sage50ExportTest, ScriptWithoutTheDateMacroRaisesAndWritesNothing)
{
    exampleTaxes();
    example();
    writeCustom("DMSage50", "QueryInvoiceMaterial.sql",
                "SELECT f.* FROM sage50_material f WHERE f.\"Invoice No\" BETWEEN :invoice_number_first AND :invoice_number_last "
                "AND EXISTS (SELECT 1 FROM \"&table_name\" t1)");
    auto sage = makeModule();
    EXPECT_THROW(sage->CreateSalesInvoiceFile(), VdError);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Shipments Sales Invoice 1001 to 1001.imp")));
}

// The shipped scripts over real posted tickets: order lines, haul rates and the customer.
TEST_P(Sage50ExportTest, ShippedScriptsReadThePostedTickets)
{
    dropCustom();
    exampleTaxes();
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, addr1, city, province, postal_code, phone1, contact_name) "
                  "VALUES ('CU', 'Acme Ltd', '1 Main St', 'Springfield', 'ON', 'K1A 0B1', '555-1234', 'Jo Smith')");
    addOrderItem("O-1", "SAND", 10.0, 0.0, 0.0, ";3:GST;3:NWT");
    addHaulRate("O-1", 4.0, 0.0, 0.0, ";3:GST");
    // 12 500 kg sold by the tonne, as the weighing screen leaves it.
    setUnit("MT", 1);
    addSoldTicket("shipment_ticket", 1001, "O-1", "SAND", 12500, 0.001, "MT", 0);
    db()->execSQL("UPDATE shipment_ticket SET ticket_number = 5001, payment_method = 'Cash'");
    auto sage = makeModule();
    sage->CreateSalesInvoiceFile();
    const QStringList lines = fileLines(sage->FileName);
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    EXPECT_EQ(lines[2], "\"Acme Ltd\",\"0\",\"Jo Smith\",\"1 Main St\",,\"Springfield\",\"ON\",\"K1A 0B1\",,\"555-1234\",,,");
    EXPECT_EQ(lines[3], "<! Invoice # 1001\n\"3\",\"1001\",\"1001\",\"03-07-2025\",\"Cash\",,\"186.38\",\"0.00\"")
        << "the invoice's GST of 6.25 + 0.125 + 2.50 = 8.875 is billed 8.88, as on the invoice";
    EXPECT_EQ(lines[5], "\"NWT\",\"12.5000\",\"0.2000\",\"2.50\",\"GST\",\"0\",\"1\",\"5.00\",\"0.13\"");
    EXPECT_EQ(lines[4], "<! Ticket # 5001\n\"SAND\",\"12.5000\",\"10.0000\",\"125.00\",\"GST\",\"0\",\"1\",\"5.00\",\"6.25\"");
    EXPECT_EQ(lines[6], "<! Ticket # 5001\n\"Z1\",\"12.5000\",\"4.0000\",\"50.00\",\"GST\",\"0\",\"1\",\"5.00\",\"2.50\"");
}

INSTANTIATE_TEST_SUITE_P(Engines, Sage50ExportTest, testing::Values("SQLite", "PG", "MySQL"));

} // namespace
