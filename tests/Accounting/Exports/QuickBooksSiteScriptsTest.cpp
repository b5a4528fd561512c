#include "Accounting/Exports/DMQuickBooks.h"
#include "Accounting/Exports/DMQuickBooksRetail.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/IniFile.h"
#include "QuickBooksFixture.h"
#include "support/Fakes/SmallDisk.h"

namespace {

const QString Created = QStringLiteral("The QuickBooks Export file has been created.");
const QStringList LineQueries{"QueryInvoiceMaterialRate", "QueryInvoiceMaterialFee", "QueryInvoiceDeliveryRate", "QueryInvoiceDeliveryFee"};

// Scripts of the site's own in the Custom folders, over a small table of invoice lines.
class QuickBooksSiteScripts : public QuickBooksFixture {
protected:
    void SetUp() override
    {
        QuickBooksFixture::SetUp();
        if (IsSkipped())
            return;
        const QString real = db()->rdbmsKind() == Data::Engine::PostgreSQL ? "DOUBLE PRECISION" : "REAL";
        db()->execSQL(QStringLiteral("CREATE TABLE qb_example (ref_number INTEGER, other1 VARCHAR(10), other2 INTEGER, customer VARCHAR(40), "
                                     "txn_date DATE, item_rate %1, quantity %1, memo VARCHAR(40))")
                          .arg(real));
        db()->execSQL("INSERT INTO qb_example VALUES (1001, '0001', 1, :c, :d, 37.02, 12.5, NULL)",
                      {QString("Smith \"Big\" Co, Ltd"), QDate(2025, 3, 7)});
    }

    // The line queries' scripts: the given ones, and none for the others.
    void useScripts(const QString &module, const QMap<QString, QString> &scripts)
    {
        for (const QString &query : LineQueries)
            placeCustomScript(module, query, scripts.value(query));
    }
    std::unique_ptr<TDMQuickBooks> module(int first = 1000, int last = 1002)
    {
        auto qb = std::make_unique<TDMQuickBooks>(nullptr, QString());
        qb->TableName = "shipment_ticket";
        qb->InvoiceNumberFirst = first;
        qb->InvoiceNumberLast = last;
        qb->InvoiceDate = "2026-03-31";
        qb->FolderName = exports.path();
        return qb;
    }
    static QString exampleScript() { return QString::fromUtf8(expectedFile("QueryInvoiceMaterialRate.sql")); }
    int exportFiles() const { return int(QDir(exports.path()).entryList(QDir::Files).size()); }
};

TEST_P(QuickBooksSiteScripts, TheExampleLineAndAHandEditedSeparator)
{
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialRate", exampleScript()}});
    QString written;
    {
        auto qb = module();
        qb->CreateImportFile();
        written = qb->FileName;
    }
    EXPECT_EQ(written, exports.filePath("shipment_ticket Invoice 1000 to 1002.csv"));
    EXPECT_EQ(readFile(written).toStdString(), expectedFile("QuickBooksExample.csv").toStdString());

    const QString settingsFile = settings.filePath("DMQuickBooks_settings.ini");
    Sys::IniFile ini = Sys::IniFile::load(settingsFile);
    ini.setValue("FDBatchMoveTextWriter1", "Separator", ";");
    ASSERT_TRUE(ini.save(settingsFile));
    auto qb = module();
    qb->CreateImportFile();
    EXPECT_EQ(readFile(written).toStdString(), "\"RefNumber\";\"Other1\";\"Other2\";\"Customer\";\"TxnDate\";\"ItemRate\";\"Quantity\";\"Memo\"\r\n"
                                               "1001;\"0001\";1;\"Smith \"\"Big\"\" Co, Ltd\";2025-03-07;37.02;12.5;\"\"\r\n");
    EXPECT_EQ(dialogs(), (QStringList{Created, Created}));
}

TEST_P(QuickBooksSiteScripts, ARangeWithoutRowsWritesTheHeaderAloneAndSaysSo)
{
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialRate", exampleScript()}});
    auto qb = module(5, 9);
    qb->CreateImportFile();
    EXPECT_EQ(readFile(qb->FileName).toStdString(),
              "\"RefNumber\",\"Other1\",\"Other2\",\"Customer\",\"TxnDate\",\"ItemRate\",\"Quantity\",\"Memo\"\r\n");
    EXPECT_EQ(dialogs(), QStringList{Created});
}

TEST_P(QuickBooksSiteScripts, CurrencyAndTaxCodeReachTheScriptsAsLiteralsAndAScriptWithoutThemRunsUnchanged)
{
    useScripts("DMQuickBooks",
               {{"QueryInvoiceMaterialRate", "SELECT ref_number AS \"RefNumber\", other1 AS \"Other1\", other2 AS \"Other2\", "
                                             "{lit &currency} AS \"Currency\", {lit &tax_id} AS \"Tax\" FROM qb_example"},
                {"QueryInvoiceDeliveryFee", "SELECT ref_number AS \"RefNumber\", other1 AS \"Other1\", 4 AS \"Other2\", "
                                            "'none' AS \"Tax\" FROM qb_example"}});
    auto qb = module();
    qb->TaxId = "Out of Scope";
    qb->CreateImportFile();
    EXPECT_EQ(readFile(qb->FileName).toStdString(), "\"RefNumber\",\"Other1\",\"Other2\",\"Currency\",\"Tax\"\r\n"
                                                    "1001,\"0001\",1,\"CAD\",\"Out of Scope\"\r\n"
                                                    "1001,\"0001\",4,\"\",\"none\"\r\n");
}

TEST_P(QuickBooksSiteScripts, WithoutAScriptForTheFirstLineQueryTheSecondGivesTheColumns)
{
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialFee", "SELECT 'fee' AS \"Kind\", ref_number AS \"RefNumber\", other1 AS \"Other1\", "
                                                            "2 AS \"Other2\" FROM qb_example"}});
    auto qb = module();
    qb->CreateImportFile();
    EXPECT_EQ(readFile(qb->FileName).toStdString(), "\"Kind\",\"RefNumber\",\"Other1\",\"Other2\"\r\n\"fee\",1001,\"0001\",2\r\n");
}

TEST_P(QuickBooksSiteScripts, ABareTaxCodeMacroIsRefusedBeforeAnythingRuns)
{
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialRate", "SELECT ref_number AS \"RefNumber\", other1 AS \"Other1\", other2 AS \"Other2\" "
                                                             "FROM qb_example WHERE other1 IN ('&tax_id')"},
                                {"QueryInvoiceMaterialFee", "SELECT ref_number AS \"RefNumber\", other1 AS \"Other1\", other2 AS \"Other2\" "
                                                            "FROM qb_example WHERE other1 = &tax_id"}});
    auto qb = module();
    qb->TaxId = "x'); DROP TABLE shipment_ticket; --";
    qb->CreateImportFile();
    EXPECT_TRUE(qb->FileName.isEmpty());
    EXPECT_EQ(dialogs(), QStringList{"The macro tax_id holds text; use {lit &tax_id}."});
    EXPECT_EQ(exportFiles(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 5) << "the table is still there";
}

TEST_P(QuickBooksSiteScripts, ALineScriptThatFailsAtTheDatabaseWritesNoFile)
{
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialRate", exampleScript()},
                                {"QueryInvoiceDeliveryRate", "SELECT no_such_column AS \"RefNumber\" FROM qb_example"}});
    auto qb = module();
    qb->CreateImportFile();
    EXPECT_TRUE(qb->FileName.isEmpty());
    EXPECT_EQ(exportFiles(), 0);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_NE(dialogs()[0].indexOf("no_such_column", 0, Qt::CaseInsensitive), -1) << dialogs()[0].toStdString();
}

TEST_P(QuickBooksSiteScripts, AMissingFolderGivesOneDialogWithTheReasonAndNoFileName)
{
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialRate", exampleScript()}});
    auto qb = module();
    qb->FolderName = exports.filePath("missing");
    qb->CreateImportFile();
    EXPECT_TRUE(qb->FileName.isEmpty());
    ASSERT_EQ(dialogs().size(), 1) << dialogs().join('\n').toStdString();
    EXPECT_NE(dialogs()[0], Created);
    EXPECT_NE(dialogs()[0].indexOf("missing"), -1) << dialogs()[0].toStdString();
}

TEST_P(QuickBooksSiteScripts, AFullDiskLeavesTheOlderFileAsItWas)
{
    SmallDisk disk(512);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    useScripts("DMQuickBooks", {{"QueryInvoiceMaterialRate", exampleScript()}});
    const QString path = disk.filePath("shipment_ticket Invoice 1000 to 1002.csv");
    const QByteArray older = "\"RefNumber\"\r\n999\r\n";
    Sys::WriteFileReplacing(path, older);
    disk.fill();
    auto qb = module();
    qb->FolderName = disk.path();
    qb->CreateImportFile();
    disk.free();
    EXPECT_EQ(readFile(path), older);
    EXPECT_TRUE(qb->FileName.isEmpty());
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_NE(dialogs()[0], Created);
}

TEST_P(QuickBooksSiteScripts, ARetailScriptWithoutTheInvoiceDateRaisesBeforeAnyFileExists)
{
    placeCustomScript("DMQuickBooksRetail", "QueryInvoiceMaterialRate",
                      "SELECT ref_number AS \"RefNumber\", other1 AS \"Other1\", other2 AS \"Other2\" FROM qb_example "
                      "WHERE \"&table_name\" IS NOT NULL AND ref_number BETWEEN :invoice_number_first AND :invoice_number_last");
    TDMQuickBooksRetail retail;
    retail.TableName = "qb_example";
    retail.InvoiceNumberFirst = 1000;
    retail.InvoiceNumberLast = 1002;
    retail.FolderName = exports.path();
    EXPECT_THROW(retail.CreateImportFile(), VdError);
    EXPECT_EQ(exportFiles(), 0);
    EXPECT_TRUE(dialogs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, QuickBooksSiteScripts, testing::Values("SQLite", "PG"));

// File names, before anything is written.
TEST(QuickBooksFileName, JoinsTheFolderAsThePathCombineDoes)
{
    TDMQuickBooks qb(nullptr, QString());
    qb.InvoiceNumberFirst = 5;
    qb.InvoiceNumberLast = 9;
    qb.TableDescription = "Shipments";
    qb.FolderName = "/x/";
    EXPECT_EQ(qb.GetFileName(), "/x/Shipments Invoice 5 to 9.csv");
    qb.FileName.clear();
    qb.FolderName.clear();
    EXPECT_EQ(qb.GetFileName(), "Shipments Invoice 5 to 9.csv") << "the current folder";
    qb.FileName.clear();
    qb.TableDescription = "Ship|ments";
    EXPECT_THROW(qb.GetFileName(), VdError);
}

} // namespace
