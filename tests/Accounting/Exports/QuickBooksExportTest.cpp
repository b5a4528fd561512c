#include "Accounting/Exports/DMQuickBooks.h"
#include "Database/DMDatabase.h"
#include "Accounting/Exports/DMQuickBooksRetail.h"
#include "Platform/Sys/Files/IniFile.h"
#include "QuickBooksFixture.h"
#include "support/Fakes/SmallDisk.h"

namespace {

const QString Created = QStringLiteral("The QuickBooks Export file has been created.");

// The shipped scripts on every engine: whole files compared with the expected ones.
class QuickBooksShippedScripts : public QuickBooksFixture {
protected:
    std::unique_ptr<TDMQuickBooks> desktop(const QString &name = {})
    {
        auto module = std::make_unique<TDMQuickBooks>(nullptr, name);
        module->TableName = "shipment_ticket";
        module->InvoiceNumberFirst = 101;
        module->InvoiceNumberLast = 140;
        module->InvoiceDate = "2026-03-31";
        module->FolderName = exports.path();
        module->TaxId = "G";
        return module;
    }
};

TEST_P(QuickBooksShippedScripts, DesktopFileInterleavesTheLineQueriesByInvoiceTicketAndLineKind)
{
    auto module = desktop();
    module->CreateImportFile();
    EXPECT_EQ(module->FileName, exports.filePath("shipment_ticket Invoice 101 to 140.csv")) << "the table names the file";
    EXPECT_EQ(readFile(module->FileName).toStdString(), expectedFile("QuickBooksDesktop.csv").toStdString());
    EXPECT_EQ(dialogs(), QStringList{Created}) << dialogs().join("\n").toStdString();
}

TEST_P(QuickBooksShippedScripts, OnlineFileIsSortedByInvoiceNoAndBothTargetsShareOneSettingsFile)
{
    {
        auto first = desktop();
        first->CreateImportFile();
    }
    const QString settingsFile = settings.filePath("DMQuickBooks_settings.ini");
    ASSERT_TRUE(QFile::exists(settingsFile)) << "in the --settings-folder folder";
    EXPECT_TRUE(Sys::IniFile::load(settingsFile).value("FDBatchMoveTextWriter1", "Fields").startsWith("RefNumber;"));

    auto online = std::make_unique<TDMQuickBooks>(nullptr, "DMQuickBooksOnline");
    online->FolderName = exports.path();
    online->IndexFieldNames = "InvoiceNo;Other1;Other2";
    online->InvoiceDate = "2026-03-31";
    online->InvoiceNumberFirst = 101;
    online->InvoiceNumberLast = 140;
    online->TableName = "shipment_ticket";
    // The wizard composes the name before the description is set.
    EXPECT_EQ(online->GetFileName(), exports.filePath(" Invoice 101 to 140.csv"));
    online->TableDescription = "Shipments";
    online->TaxId = "G";
    online->CreateImportFile();
    EXPECT_EQ(online->FileName, exports.filePath(" Invoice 101 to 140.csv")) << "a name set before the call is kept";
    EXPECT_EQ(readFile(online->FileName).toStdString(), expectedFile("QuickBooksOnline.csv").toStdString());
    online.reset();
    const Sys::IniFile ini = Sys::IniFile::load(settingsFile);
    EXPECT_TRUE(ini.value("FDBatchMoveTextWriter1", "Fields").startsWith("InvoiceNo;")) << "rewritten by the online run";
    EXPECT_EQ(ini.value("FDMemTableExport", "IndexFieldNames"), "InvoiceNo;Other1;Other2");
    EXPECT_EQ(dialogs(), (QStringList{Created, Created}));

    // The restored order of the online run does not reach the next desktop run, whose file is
    // the same as before.
    auto again = desktop();
    again->CreateImportFile();
    EXPECT_EQ(readFile(again->FileName).toStdString(), expectedFile("QuickBooksDesktop.csv").toStdString());
}

// Each invoice is dated as its printed invoice, by its own date in the invoice table, whatever
// date the wizard handed over; the text is the database module's date for the engine, the same
// on every engine whatever the computer's regional settings.
TEST_P(QuickBooksShippedScripts, EachInvoiceCarriesItsOwnDateAsTheSameTextOnEveryEngine)
{
    db()->execSQL("UPDATE vndrel30_invoice SET invoice_date = '2026-03-04' WHERE invoice_number = 101");
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        auto module = desktop();
        module->InvoiceDate = DMDatabase->FormatDateForSQL(QDateTime(QDate(2026, 5, 6), QTime(0, 0)));
        module->CreateImportFile();
        QLocale::setDefault(QLocale::c());
        const QList<QByteArray> lines = readFile(module->FileName).split('\n');
        ASSERT_GT(lines.size(), 2);
        EXPECT_TRUE(lines[1].contains(",\"2026-03-04\",\"GRAVEL\",")) << lines[1].toStdString();
    }
}

TEST_P(QuickBooksShippedScripts, RetailFileHoldsTheItemsOfItsOneScriptSortedAndItsSettingsStayInTheDataFolder)
{
    const QString settingsFile = QDir(TDMFolderUtils().GetDataFolder()).filePath("Settings/DMQuickBooksRetail_settings.ini");
    QFile::remove(settingsFile);
    {
        TDMQuickBooksRetail retail;
        retail.TableName = "shipment_ticket";
        retail.InvoiceNumberFirst = 201;
        retail.InvoiceNumberLast = 201;
        retail.InvoiceDate = "2026-03-31";
        retail.FolderName = exports.path() + "/";
        retail.TaxCode = "S";
        retail.CreateImportFile();
        EXPECT_EQ(retail.FileName, exports.path() + "//shipment_ticket Invoice 201 to 201.csv") << "joined plainly";
        EXPECT_EQ(readFile(retail.FileName).toStdString(), expectedFile("QuickBooksRetail.csv").toStdString());
    }
    EXPECT_EQ(dialogs(), QStringList{Created});
    EXPECT_TRUE(QFile::exists(settingsFile)) << "whatever the settings-folder switch says";
    EXPECT_FALSE(QFile::exists(settings.filePath("DMQuickBooksRetail_settings.ini")));
}

// A customer name typed on two lines: the importer would end the record at the break, even
// inside quotes, so the file writes a space there, keeps one record a line, and says so.
TEST_P(QuickBooksShippedScripts, ALineBreakInANameIsWrittenAsASpaceAndTold)
{
    db()->execSQL("UPDATE vndrel30_customer SET name = :n WHERE customer_id = 'CU'", {QString("Smith \"Big\" Co,\r\nLtd\nYard\r2")});
    const QByteArray expectedName = "\"Smith \"\"Big\"\" Co, Ltd Yard 2\"";
    auto module = desktop();
    module->CreateImportFile();
    QByteArray expected = expectedFile("QuickBooksDesktop.csv");
    expected.replace("\"Smith \"\"Big\"\" Co, Ltd\"", expectedName);
    EXPECT_EQ(readFile(module->FileName).toStdString(), expected.toStdString());
    {
        TDMQuickBooksRetail retail;
        retail.TableName = "shipment_ticket";
        retail.InvoiceNumberFirst = 201;
        retail.InvoiceNumberLast = 201;
        retail.InvoiceDate = "2026-03-31";
        retail.FolderName = exports.path();
        retail.TaxCode = "S";
        retail.CreateImportFile();
        QByteArray expectedRetail = expectedFile("QuickBooksRetail.csv");
        expectedRetail.replace("\"Smith \"\"Big\"\" Co, Ltd\"", expectedName);
        EXPECT_EQ(readFile(retail.FileName).toStdString(), expectedRetail.toStdString());
    }
    const QString told = Created + "\n\nLine breaks in customer names were written as spaces.";
    EXPECT_EQ(dialogs(), (QStringList{told, told}));
}

INSTANTIATE_TEST_SUITE_P(Engines, QuickBooksShippedScripts, testing::Values("SQLite", "PG", "MariaDB"));

} // namespace
