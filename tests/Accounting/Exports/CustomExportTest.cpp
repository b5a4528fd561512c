/*
 * Runs TDMPostTicketsCustom on "SQLite" and on "PG" and compares the file it writes with text
 * worked out from three seeded tickets. SetUp adds the tickets and four small scripts, make()
 * hands out a module set to both invoices, and CreateImportFile turns the query rows into the
 * file. Settings pass from one module to the next through an ini file that is there once a module
 * has been freed, so the tests on settings use two modules in turn. The last test swaps the small
 * scripts for the shipped ones.
 */
#include <QFileInfo>
#include <QTreeWidget>

#include "Accounting/Exports/DMMaestro.h"
#include "Accounting/Exports/DMPostTicketsCustom.h"
#include "Accounting/Exports/ExportFixture.h"
#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Shell/FrameLayoutRTTI.h"

namespace {

// Builds one script from its varying parts. A non-empty `extra` must end with a comma, since the
// line literal follows it, and a non-empty `where` must begin with AND, since it continues the
// BETWEEN condition. The order by ticket number makes the row order independent of the order in
// which tickets were added.
QByteArray lineQuery(const char *line, const char *extra, const char *where)
{
    // The explicit QByteArray turns the chain of + into byte array joins; two plain char pointers
    // cannot be added.
    return QByteArray("SELECT invoice_number AS \"Invoice\", ticket_number AS \"Ticket\", ") + extra + " '" + line +
           "' AS \"Line\", item_total AS \"Amount\" FROM &table_name WHERE invoice_number BETWEEN :invoice_number_first AND "
           ":invoice_number_last " +
           where + " ORDER BY ticket_number";
}

// The base fixture has a member named `module` as well. Most tests hide it with a local of that
// name, so a use ahead of the local declaration means the fixture's module.
class CustomExportTest : public ExportFixture {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the database is touched.
        ExportFixture::SetUp();
        if (IsSkipped())
            return;
        // 5002 goes in ahead of 5001, so only the ORDER BY of the scripts puts 5001 first. The é
        // of Café makes the encoding of the file visible.
        addTicket({5002, 100, "CU", "J1", 21000, 10.25});
        addTicket({5001, 100, "Café", "J1", 20000, 1234.5});
        addTicket({5003, 101, "DD", "J2", 15000, 99.0});
        writeScript("DMPostTicketsCustom", "QueryInvoiceMaterialRate.sql", lineQuery("Material", "customer_id AS \"Customer\",", ""));
        // A column that only a fee query has is no column of the file.
        writeScript("DMPostTicketsCustom", "QueryInvoiceMaterialFee.sql",
                    lineQuery("Fee", "customer_id AS \"Customer\", net AS \"FeeOnly\",", "AND ticket_number = 5001"));
        // A column the query lacks stays empty in its rows.
        writeScript("DMPostTicketsCustom", "QueryInvoiceDeliveryRate.sql", lineQuery("Haul", "", "AND ticket_number = 5003"));
        // The condition 1 = 0 is never true: this script runs but gives no rows, so no "Haul fee"
        // line is expected anywhere.
        writeScript("DMPostTicketsCustom", "QueryInvoiceDeliveryFee.sql", lineQuery("Haul fee", "", "AND 1 = 0"));
        useFixtureScripts();
        // Without a stored file the test starts from the module's own defaults, which the expected
        // texts rely on.
        QFile::remove(settingsFile());
    }

    // The command line arguments outlive a test, and one test points them at a temporary folder;
    // left in place they would reach the tests that follow.
    void TearDown() override
    {
        Sys::ResetCommandLineArguments();
        ExportFixture::TearDown();
    }

    static QString settingsFile() { return TDMFolderUtils().GetDefaultSettingsFolder() + QStringLiteral("/DMPostTicketsCustom_settings.ini"); }

    // The range 100 to 101 includes both ends and so takes in all three tickets. No file name is
    // set here: a test either gives one or leaves it to CreateImportFile, which then builds it
    // from TableDescription and the range.
    std::unique_ptr<TDMPostTicketsCustom> make()
    {
        auto module = std::make_unique<TDMPostTicketsCustom>();
        module->TableName = QStringLiteral("shipment_ticket");
        module->TableDescription = QStringLiteral("Yard A");
        module->InvoiceNumberFirst = 100;
        module->InvoiceNumberLast = 101;
        module->InvoiceDate = QStringLiteral("3/31/26");
        module->FolderName = outFolder.path();
        return module;
    }

    // The file of an export whose module was set up, then freed, by the given step: what the
    // Settings window does before the next export.
    QByteArray exportAfter(const std::function<void(TDMPostTicketsCustom &)> &settle)
    {
        // The temporary module dies at the end of this statement, so its settings are stored
        // before the second module is built. Kept in a variable, it would still be alive during
        // the export.
        settle(*make());
        auto module = make();
        module->SetExportFileName(QStringLiteral("export.txt"));
        module->CreateImportFile();
        return bytesOf(module->FileName);
    }
};

TEST_P(CustomExportTest, TheFourQueriesGiveTheDesignedCsvUnderTheTypedName)
{
    auto module = make();
    module->SetExportFileName(QStringLiteral("export"));
    // The name is settled before the export runs, and no extension is added to a typed name that
    // has none.
    EXPECT_EQ(module->FileName, out("export"));
    QByteArray seenWithTheMessage;
    // The callback runs while the message still waits for its answer, so it reads the file as a
    // user would find it at that moment.
    answerer->setBeforeAnswer([&] { seenWithTheMessage = bytesOf(module->FileName); });
    const qsizetype shown = answerer->texts().size();
    module->CreateImportFile();

    // Rows follow query by query, by ticket within each. Text is quoted and numbers are not, 99.0
    // is written as 99, and é is the single byte E9. The haul row of 5003 has no customer and gets
    // an empty quoted text.
    const QByteArray expected = "\"Invoice\",\"Ticket\",\"Customer\",\"Line\",\"Amount\"\r\n"
                                "100,5001,\"Caf\xE9\",\"Material\",1234.5\r\n"
                                "100,5002,\"CU\",\"Material\",10.25\r\n"
                                "101,5003,\"DD\",\"Material\",99\r\n"
                                "100,5001,\"Caf\xE9\",\"Fee\",1234.5\r\n"
                                "101,5003,\"\",\"Haul\",99\r\n";
    EXPECT_EQ(bytesOf(out("export")).toStdString(), expected.toStdString());
    ASSERT_EQ(answerer->texts().size(), shown + 1);
    EXPECT_EQ(answerer->texts().last(), "The Export file has been created.");
    EXPECT_EQ(seenWithTheMessage.toStdString(), expected.toStdString()) << "the file is whole when the message shows";
}

TEST_P(CustomExportTest, WithoutATypedNameTheInvoiceRangeNamesTheFile)
{
    auto module = make();
    module->CreateImportFile();
    EXPECT_EQ(module->FileName, out("Yard A Invoice 100 to 101.csv"));
    EXPECT_TRUE(QFileInfo::exists(module->FileName));
}

TEST_P(CustomExportTest, StoredSettingsShapeTheNextFile)
{
    struct Case {
        const char *title;
        std::function<void(TDMPostTicketsCustom &)> settle;
        QByteArray expected;
    };
    // Each `settle` changes one module, and `expected` is the file of the module made after it.
    const Case cases[] = {
        {"index fields sort the rows",
         [](TDMPostTicketsCustom &m) { m.FDMemTableExport->setIndexFieldNames("Line;Ticket"); },
         "\"Invoice\",\"Ticket\",\"Customer\",\"Line\",\"Amount\"\r\n"
         "100,5001,\"Caf\xE9\",\"Fee\",1234.5\r\n"
         "101,5003,\"\",\"Haul\",99\r\n"
         "100,5001,\"Caf\xE9\",\"Material\",1234.5\r\n"
         "100,5002,\"CU\",\"Material\",10.25\r\n"
         "101,5003,\"DD\",\"Material\",99\r\n"},
        {"semicolons with double quotes",
         [](TDMPostTicketsCustom &m) { m.FDBatchMoveTextWriter1->setRecordFormat("SemicolonDoubleQuote"); },
         "\"Invoice\";\"Ticket\";\"Customer\";\"Line\";\"Amount\"\r\n"
         "100;5001;\"Caf\xE9\";\"Material\";1234.5\r\n"
         "100;5002;\"CU\";\"Material\";10.25\r\n"
         "101;5003;\"DD\";\"Material\";99\r\n"
         "100;5001;\"Caf\xE9\";\"Fee\";1234.5\r\n"
         "101;5003;\"\";\"Haul\";99\r\n"},
        {"fixed length: padded or cut to the stored widths, numbers to the right",
         [](TDMPostTicketsCustom &m) {
             // The widths add up to 4 + 5 + 3 + 6 + 8 = 26 characters a line: Café is cut to
             // "Caf", "CU" is padded to "CU ", Material is cut to "Materi", and 1234.5 gets two
             // spaces in front to fill 8.
             m.FDBatchMoveTextWriter1->setRecordFormat("FixedLength");
             m.FDBatchMoveTextWriter1->setWithFieldNames(false);
             m.FDBatchMoveTextWriter1->setFieldList("Invoice=4;Ticket=5;Customer=3;Line=6;Amount=8");
         },
         " 100 5001CafMateri  1234.5\r\n"
         " 100 5002CU Materi   10.25\r\n"
         " 101 5003DD Materi      99\r\n"
         " 100 5001CafFee     1234.5\r\n"
         " 101 5003   Haul        99\r\n"},
        {"a value per line and an empty line after each record",
         [](TDMPostTicketsCustom &m) {
             m.FDBatchMoveTextWriter1->setRecordFormat("FieldPerLine");
             m.FDBatchMoveTextWriter1->setWithFieldNames(false);
             // A mapping reads source=target, and columns without one are left out. Here the names
             // stay the same; in the next case the targets become the names in the heading line.
             m.FDBatchMove1->setMappings({"Ticket=Ticket", "Line=Line"});
         },
         "5001\r\n\"Material\"\r\n\r\n5002\r\n\"Material\"\r\n\r\n5003\r\n\"Material\"\r\n\r\n"
         "5001\r\n\"Fee\"\r\n\r\n5003\r\n\"Haul\"\r\n\r\n"},
        {"a two-column mapping",
         [](TDMPostTicketsCustom &m) { m.FDBatchMove1->setMappings({"Ticket=TicketNo", "Amount=Total"}); },
         "\"TicketNo\",\"Total\"\r\n"
         "5001,1234.5\r\n"
         "5002,10.25\r\n"
         "5003,99\r\n"
         "5001,1234.5\r\n"
         "5003,99\r\n"},
    };
    for (const Case &c : cases) {
        // Otherwise a case would start from what the one before it stored, such as a fixed length
        // format without field names.
        QFile::remove(settingsFile());
        EXPECT_EQ(exportAfter(c.settle).toStdString(), c.expected.toStdString()) << c.title;
    }
}

TEST_P(CustomExportTest, AMissingScriptRaisesAndNoFileIsWritten)
{
    // Neither the engine folder nor the common one holds it (the data folder is made anew for
    // every test).
    QFile::remove(sqlFolder.filePath("DMPostTicketsCustom/QueryInvoiceDeliveryFee.sql"));
    // This is the fixture's module, as the local one is declared on the next line. The assertion
    // makes sure that the common folder did hold a copy and that it is gone, so there is nothing
    // left to fall back on.
    ASSERT_TRUE(QFile::remove(module->GetCommonSQLFolderName() + "/DMPostTicketsCustom/QueryInvoiceDeliveryFee.sql"));
    auto module = make();
    module->SetExportFileName(QStringLiteral("export.csv"));
    EXPECT_THROW(module->CreateImportFile(), VdError);
    // The other three scripts are still in place, so this also shows that their rows leave no
    // partial file behind.
    EXPECT_FALSE(QFileInfo::exists(module->FileName));
}

TEST_P(CustomExportTest, WhatTheInspectorSetsOnTheWriterIsStoredAndUsedByTheNextExport)
{
    {
        // The frame is declared after the module and therefore destroyed before it, while the
        // object it inspects still exists. The end of the block then frees the module, ahead of
        // the export below.
        auto module = make();
        TFrameLayoutRTTI frame;
        frame.SetInspectedObject(module->FDBatchMoveTextWriter1);
        ASSERT_NE(frame.Row("Separator"), nullptr);
        ASSERT_NE(frame.Row("Encoding"), nullptr);
        // Only the text of the row changes and the writer is never called directly, so the new
        // separator reaches the file only if the frame passes the edit on.
        frame.Row("Separator")->setText(1, ";");
        frame.Row("Encoding")->setText(1, "UTF-8");
    }
    auto module = make();
    module->SetExportFileName(QStringLiteral("export.csv"));
    module->CreateImportFile();
    const QByteArray bytes = bytesOf(module->FileName);
    EXPECT_TRUE(bytes.startsWith("\"Invoice\";\"Ticket\";")) << bytes.toStdString();
    // The bytes are C, a, f and then C3 A9, the two-byte form of é, where the default file has E9
    // alone.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("436166C3A9"))) << "Café in UTF-8";
}

TEST_P(CustomExportTest, EachModuleKeepsItsSettingsFileInItsOwnFolder)
{
    QTemporaryDir site;
    // The first entry takes the place of the program name; the switch and its value follow.
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("--settings-folder"), site.path()});
    make().reset();
    std::make_unique<TDMMaestro>().reset();
    EXPECT_TRUE(QFileInfo::exists(site.filePath("DMMaestro_settings.ini")));
    EXPECT_FALSE(QFileInfo::exists(site.filePath("DMPostTicketsCustom_settings.ini")));
    // SetUp removed this file, so it can only have come from the module made and freed above,
    // which did not follow the switch.
    EXPECT_TRUE(QFileInfo::exists(settingsFile()));
    EXPECT_EQ(QFileInfo(settingsFile()).path(), TDMFolderUtils().GetDataFolder() + "/Settings");
}

TEST_P(CustomExportTest, TheShippedQueriesRunOnAFreshDatabase)
{
    // Turns the fixture's connection settings from the small scripts to the shipped ones before
    // the exporting module is made.
    module->GetConnectionSettings()->SetSQLFolderName(shippedSqlFolder);
    addOrderItem("J1", "SAND", 10.5, 2.0, 0, "");
    // 21 000 kg sold by the tonne as the weighing screen leaves it, and two loads sold by the load.
    setUnit("MT", 1);
    setUnit("LOAD", 2);
    // The quantity comes from the weight here: 21000 x 0.001 = 21 t, and 21 x 10.5 = 220.5. For
    // 5001 the two loads count instead and the weight does not: 2 x 10.5 = 21.
    db()->execSQL("UPDATE shipment_ticket SET conversion_factor_2 = 0.001, item_uom = 'MT', item_qty = 0 WHERE ticket_number = 5002");
    db()->execSQL("UPDATE shipment_ticket SET conversion_factor_2 = 0.001, item_uom = 'LOAD', item_qty = 2 WHERE ticket_number = 5001");
    auto module = make();
    module->SetExportFileName(QStringLiteral("shipped.csv"));
    module->CreateImportFile();
    const QList<QByteArray> lines = bytesOf(module->FileName).split('\n');
    // The sixth piece is the empty one after the last line break. Ticket 5003, on J2, gives no
    // line.
    ASSERT_EQ(lines.size(), 6) << "the header, two material and two fee lines";
    EXPECT_TRUE(lines[0].startsWith("\"Invoice\",\"Invoice Date\",")) << lines[0].toStdString();
    const QString all = QString::fromUtf8(bytesOf(module->FileName));
    EXPECT_TRUE(all.contains(QStringLiteral(",\"Material\",5001,1,\"SAND\",\"SAND stone\",2,10.5,21,"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(",\"Material\",5002,1,\"SAND\",\"SAND stone\",21,10.5,220.5,"))) << all.toStdString();
}

// The last argument names the runs after their engine instead of by index.
INSTANTIATE_TEST_SUITE_P(Engines, CustomExportTest, testing::Values("SQLite", "PG"), [](const auto &info) { return std::string(info.param); });

} // namespace
