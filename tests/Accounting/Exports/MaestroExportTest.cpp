#include <QFileInfo>

#include "Accounting/Exports/DMMaestro.h"
#include "Accounting/Exports/ExportFixture.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/CommandLine.h"

namespace {

const QByteArray MaestroScript = "SELECT customer_id AS \"WTK_CUSTCODE\", contract_id AS \"WTK_JOBCODE\", ticket_number AS \"WTK_TICKNUM\", "
                                 "ticket_date_date AS \"WTK_DATE\", item_total AS \"WTK_AMOUNT\", truck_id AS \"WTK_TRUCK\" "
                                 "FROM &table_name WHERE invoice_number BETWEEN :invoice_number_first AND :invoice_number_last "
                                 "ORDER BY serial_number";

class MaestroExportTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        if (IsSkipped())
            return;
        // Upper case before lower case, and ticket 9 before ticket 10: code points and values.
        addTicket({5010, 100, "A", "J1", 20000, 12.5});
        addTicket({5009, 100, "B", "J1", 21000, 3.0});
        addTicket({509, 100, "A", "J1", 15000, QVariant(), QDate(2026, 3, 3)});
        addTicket({5001, 101, "a", "J0", 10000, 1234.75});
        addTicket({5005, 101, "A", "J2", 12000, 0.5});
        db()->execSQL("UPDATE shipment_ticket SET truck_id = NULL WHERE ticket_number = 5001");
        writeScript("DMMaestro", "QueryInvoiceMaterialRate.sql", MaestroScript);
        useFixtureScripts();
        QFile::remove(settingsFile());
    }

    void TearDown() override
    {
        Sys::ResetCommandLineArguments();
        ExportFixture::TearDown();
    }

    static QString settingsFile() { return TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/DMMaestro_settings.ini"); }

    std::unique_ptr<TDMMaestro> make(int first = 100, int last = 101, const QString &folder = QString())
    {
        auto module = std::make_unique<TDMMaestro>();
        module->TableName = QStringLiteral("shipment_ticket");
        module->TableDescription = QStringLiteral("Yard A");
        module->InvoiceNumberFirst = first;
        module->InvoiceNumberLast = last;
        module->InvoiceDate = QStringLiteral("31.03.26");
        module->FolderName = folder.isNull() ? outFolder.path() : folder;
        return module;
    }
};

TEST_P(MaestroExportTest, TheDatFileIsSortedTabSeparatedUnquotedInRegionalFormsAndCompleteBeforeTheMessage)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto module = make();
    QByteArray seenWithTheMessage;
    answerer->setBeforeAnswer([&] { seenWithTheMessage = bytesOf(module->FileName); });
    const qsizetype shown = answerer->texts().size();
    module->CreateImportFile();

    EXPECT_EQ(module->FileName, out("Yard A Invoice 100 to 101.dat"));
    const QByteArray expected = "A\tJ1\t509\t03.03.26\t\tT1\r\n"
                                "A\tJ1\t5010\t02.03.26\t12,5\tT1\r\n"
                                "A\tJ2\t5005\t02.03.26\t0,5\tT1\r\n"
                                "B\tJ1\t5009\t02.03.26\t3\tT1\r\n"
                                "a\tJ0\t5001\t02.03.26\t1234,75\t\r\n";
    EXPECT_EQ(bytesOf(module->FileName).toStdString(), expected.toStdString());
    ASSERT_EQ(answerer->texts().size(), shown + 1);
    EXPECT_EQ(answerer->texts().last(), "The maestro* Export file has been created.");
    EXPECT_EQ(seenWithTheMessage.toStdString(), expected.toStdString()) << "the file is whole when the message shows";
}

TEST_P(MaestroExportTest, ARangeWithoutLinesWritesAnEmptyFileAndStillTellsSo)
{
    auto module = make(900, 901);
    const qsizetype shown = answerer->texts().size();
    module->CreateImportFile();
    ASSERT_TRUE(QFileInfo::exists(module->FileName));
    EXPECT_EQ(QFileInfo(module->FileName).size(), 0);
    EXPECT_EQ(answerer->texts().size(), shown + 1);
}

TEST_P(MaestroExportTest, TheFolderAndTheNameAreJoinedByOneSeparatorWhateverTheFolderEndsWith)
{
    auto module = make(7, 9, QStringLiteral("/x"));
    EXPECT_THROW(module->CreateImportFile(), VdError) << "no folder /x";
    EXPECT_EQ(module->FileName, "/x/Yard A Invoice 7 to 9.dat");

    module = make(7, 9, outFolder.path() + QLatin1Char('/'));
    module->CreateImportFile();
    EXPECT_EQ(module->FileName, outFolder.path() + "//Yard A Invoice 7 to 9.dat");
    EXPECT_TRUE(QFileInfo::exists(module->FileName));
}

TEST_P(MaestroExportTest, AValueThatWouldShiftTheColumnsIsRefusedAndNothingIsWritten)
{
    db()->execSQL("UPDATE shipment_ticket SET customer_id = 'Big\tRock' WHERE ticket_number = 5009");
    auto module = make();
    const qsizetype shown = answerer->texts().size();
    try {
        module->CreateImportFile();
        FAIL() << "no error";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), "The maestro* file cannot hold a value with its separator (<TAB>) or a line break: WTK_CUSTCODE of ticket 5009 is "
                                   "\"Big<TAB>Rock\".");
    }
    EXPECT_FALSE(QFileInfo::exists(module->FileName));
    EXPECT_EQ(answerer->texts().size(), shown);
}

TEST_P(MaestroExportTest, AResultWithoutTheTicketKeyRaisesAndWritesNothing)
{
    writeScript("DMMaestro", "QueryInvoiceMaterialRate.sql", QByteArray(MaestroScript).replace("\"WTK_TICKNUM\"", "\"TICKET\""));
    auto module = make();
    EXPECT_THROW(module->CreateImportFile(), VdError);
    EXPECT_FALSE(QFileInfo::exists(module->FileName));
}

TEST_P(MaestroExportTest, TheSettingsFileFollowsTheSwitchAndAStoredDefinitionRulesTheNextExport)
{
    QTemporaryDir site;
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("--settings-folder"), site.path()});
    {
        auto module = make();
        module->FDBatchMoveTextWriter1->setSeparatorText(";");
        module->FDBatchMoveTextWriter1->setWithFieldNames(true);
        module->FDMemTable1->setIndexFieldNames("WTK_TRUCK");
    }
    const QString stored = site.filePath("DMMaestro_settings.ini");
    ASSERT_TRUE(QFileInfo::exists(stored));
    auto module = make(101, 101);
    module->CreateImportFile();
    EXPECT_EQ(bytesOf(module->FileName).toStdString(), "WTK_CUSTCODE;WTK_JOBCODE;WTK_TICKNUM;WTK_DATE;WTK_AMOUNT;WTK_TRUCK\r\n"
                                                       "A;J2;5005;3/2/26;0.5;T1\r\n"
                                                       "a;J0;5001;3/2/26;1234.75;\r\n");
    module.reset();
    const QByteArray settings = bytesOf(stored);
    EXPECT_TRUE(settings.contains("WTK_CUSTCODE;WTK_JOBCODE;WTK_TICKNUM")) << "the run's sort keys are stored";
    EXPECT_TRUE(settings.contains("Yard A Invoice 101 to 101.dat")) << "and its file name";
}

TEST_P(MaestroExportTest, TheShippedQueryRunsOnAFreshDatabase)
{
    module->GetConnectionSettings()->SetSQLFolderName(shippedSqlFolder);
    addOrderItem("J1", "SAND", 10.5, 0, 0, "");
    // 15 000 kg sold by the tonne as the weighing screen leaves it, and two loads sold by the load.
    setUnit("MT", 1);
    setUnit("LOAD", 2);
    db()->execSQL("UPDATE shipment_ticket SET conversion_factor_2 = 0.001, item_uom = 'MT', item_qty = 0 WHERE ticket_number = 509");
    db()->execSQL("UPDATE shipment_ticket SET conversion_factor_2 = 0.001, item_uom = 'LOAD', item_qty = 2 WHERE ticket_number = 5010");
    auto module = make();
    module->CreateImportFile();
    const QList<QByteArray> lines = bytesOf(module->FileName).split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("A\tJ1\t509\t100\t")) << lines[0].toStdString();
    auto quantityAndAmount = [](const QByteArray &line) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        return fields.size() < 3 ? QByteArray() : fields[fields.size() - 3] + ' ' + fields.last();
    };
    EXPECT_EQ(quantityAndAmount(lines[0]), "15 157.5") << lines[0].toStdString();
    EXPECT_EQ(quantityAndAmount(lines[1]), "2 21") << lines[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, MaestroExportTest, testing::Values("SQLite", "PG"), [](const auto &info) { return std::string(info.param); });

} // namespace
