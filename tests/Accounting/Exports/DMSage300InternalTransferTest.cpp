/*
 * Checks the transfer file that TDMSage300InternalTransfer writes on "PG", and that it refuses to
 * run on "SQLite" and "MariaDB". Rows come either from tickets inserted into shipment_ticket or
 * from fixed rows put in place of QueryInvoice and QueryItem, which lets a test choose their order
 * and number. CreateImportFile then names and writes the file, and the tests compare its name, its
 * lines and the messages shown.
 */
#include <QUuid>

#include "Accounting/Exports/DMSage300InternalTransfer.h"
#include "Accounting/Exports/SageExportFixture.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// The values of header() and itemRow() must keep the order of these two lists, as they are matched
// by position.
const QStringList HeaderColumns{"RECTYPE", "TRANFENSEQ", "HDRDESC", "TRANSDATE", "REFERENCE", "DOCTYPE"};
const QStringList LineColumns{"RECTYPE", "TRANFENSEQ", "LINENO", "ITEMNO", "FROMLOC", "TOLOC", "QUANTITY", "UNIT", "QTYREQ", "UNITREQ"};
// Both lines open the file even when there are no transfers. The first has six names and is filled
// up to the ten fields of the second with empty ones.
const QStringList FieldNameLines{
    R"("RECTYPE","TRANFENSEQ","HDRDESC","TRANSDATE","REFERENCE","DOCTYPE","","","","")",
    R"("RECTYPE","TRANFENSEQ","LINENO","ITEMNO","FROMLOC","TOLOC","QUANTITY","UNIT","QTYREQ","UNITREQ")",
};

// The inner single quotes make a value an SQL text, while the number goes in bare. header(17)
// gives '1', 17, 'Transfer 17', '20250307', 'T-17', '1'.
QStringList header(int number)
{
    const QString n = QString::number(number);
    return {"'1'", n, QStringLiteral("'Transfer %1'").arg(n), "'20250307'", QStringLiteral("'T-%1'").arg(n), "'1'"};
}

// The line number is 1 whatever the item, so several rows of one transfer differ only in ITEMNO.
// Quantity and unit appear twice, once more for QTYREQ and UNITREQ.
QStringList itemRow(int number, const QString &item)
{
    return {"'2'", QString::number(number), "1", QStringLiteral("'%1'").arg(item), "'YARD'", "'SITE'", "12.5", "'t'", "12.5", "'t'"};
}

class DMSage300InternalTransferTest : public SageExportFixture {
protected:
    // The description has a dot in it, so a file name built from it shows whether the part after
    // the dot is wrongly taken for an extension. Invoices 100 to 120 are the range, both ends
    // included.
    std::unique_ptr<TDMSage300InternalTransfer> makeModule()
    {
        auto transfer = std::make_unique<TDMSage300InternalTransfer>();
        transfer->TableName = QStringLiteral("shipment_ticket");
        transfer->TableDescription = QStringLiteral("Scale 1.5");
        transfer->InvoiceNumberFirst = 100;
        transfer->InvoiceNumberLast = 120;
        transfer->InvoiceDate = QStringLiteral("3/7/25");
        transfer->FolderName = out.path();
        return transfer;
    }
};

// The engines the export refuses to run on.
class DMSage300InternalTransferRefusalTest : public DMSage300InternalTransferTest {};

} // namespace

TEST_P(DMSage300InternalTransferRefusalTest, RefusedOffPostgreSql)
{
    auto transfer = makeModule();
    DialogAnswerer &dialogs = freshDialogs();
    transfer->CreateImportFile();
    EXPECT_EQ(dialogs.texts(), QStringList{"Sage 300 Internal Transfer is not supported by the current database server."});
    // Inactive queries, an empty name and an empty folder together show that the refusal comes
    // before any work is done, and as a message, not an exception.
    EXPECT_FALSE(transfer->QueryInvoice->isActive());
    EXPECT_FALSE(transfer->QueryItem->isActive());
    EXPECT_TRUE(transfer->FileName.isEmpty());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_P(DMSage300InternalTransferTest, TransfersOfPostedTickets)
{
    // 12 500 kg weighed in tonnes and sold by the tonne (the weighing screen leaves the item
    // quantity 0), or sold by the load.
    setUnit("MT", 1);
    setUnit("LOAD", 2);
    // The insert leaves the ticket number to the database. MAX finds it again because numbers rise
    // and nothing else adds tickets in between.
    auto add = [&](const QVariant &material, int invoice, const QString &sellUnit = "MT", double itemQty = 0) {
        db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                      "material_code, source, placed_at, truck_id, gross, tare, net, conversion_factor_2, ticket_unit, item_uom, item_qty) "
                      "VALUES (:u, :d, :dd, -2, :i, :m, 'YARD', 'SITE', 'T7', 12500, 0, 12500, 0.001, 't', :uom, :q)",
                      {QUuid::createUuid().toString(), QDateTime(QDate(2025, 3, 7), QTime(9, 0)), QDate(2025, 3, 7), invoice, material,
                       sellUnit, itemQty});
        return db()->execSQLScalar("SELECT MAX(ticket_number) FROM shipment_ticket").toInt();
    };
    // A typed QVariant without a value is bound as NULL. This ticket gives no lines in the file,
    // yet it is in the range and its number starts the file name.
    const int first = add(QVariant(QMetaType(QMetaType::QString)), 100); // moves no material
    const int sand = add(QStringLiteral("SAND"), 101);
    // Invoice 120 is the upper end of the range and must still be included; 121 below must not.
    const int gravel = add(QStringLiteral("GRAVEL"), 120, "LOAD", 3);
    add(QStringLiteral("ROCK"), 121); // outside the range
    auto transfer = makeModule();
    DialogAnswerer &dialogs = freshDialogs();
    transfer->CreateImportFile();

    // The numbers in the name are ticket numbers, not the invoice numbers that select them.
    EXPECT_EQ(transfer->FileName, outPath(QStringLiteral("Scale 1.5 %1 to %2.csv").arg(first).arg(gravel)));
    auto lines = FieldNameLines;
    // SAND is sold by weight: 12500 x 0.001 = 12.5 t. GRAVEL weighs the same but is sold by the
    // load, so its quantity is the 3 loads.
    const struct {
        int number;
        const char *item, *quantity, *unit;
    } moved[] = {{sand, "SAND", "12.5", "t"}, {gravel, "GRAVEL", "3", "LOAD"}};
    for (const auto &m : moved) {
        const QString n = QString::number(m.number);
        lines << QStringLiteral(R"("1","%1","Ticket %1","20250307","T7","1","","","","")").arg(n)
              << QStringLiteral(R"("2","%1","1","%2","YARD","SITE","%3","%4","%3","%4")")
                     .arg(n, QLatin1String(m.item), QLatin1String(m.quantity), QLatin1String(m.unit));
    }
    EXPECT_EQ(readAll(transfer->FileName), crlfLines(lines));
    EXPECT_EQ(dialogs.texts(), QStringList{"The Sage 300 Internal Transfer Export file has been created."});
}

TEST_P(DMSage300InternalTransferTest, OneLinePerTransferInTransferOrder)
{
    // 16 and 19 have no lines but still name the file; 17 has three lines.
    setFixedRows("DMSage300InternalTransfer", "QueryInvoice", HeaderColumns, {header(19), header(17), header(16), header(18)});
    // Transfer 18 comes before 17 here, yet the file has 17 first. Of the three rows of 17 only
    // the first, SAND, is written; ROCK and FILL are dropped.
    setFixedRows("DMSage300InternalTransfer", "QueryItem", LineColumns,
                 {itemRow(18, "GRAVEL"), itemRow(17, "SAND"), itemRow(17, "ROCK"), itemRow(17, "FILL")});
    auto transfer = makeModule();
    DialogAnswerer &dialogs = freshDialogs();
    transfer->CreateImportFile();

    // The name takes the lowest and highest number, not the first and last row, which are 19 and
    // 18.
    EXPECT_EQ(transfer->FileName.toStdString(), outPath("Scale 1.5 16 to 19.csv").toStdString());
    EXPECT_EQ(readAll(transfer->FileName).toStdString(), crlfLines(FieldNameLines + QStringList{
                                                         R"("1","17","Transfer 17","20250307","T-17","1","","","","")",
                                                         R"("2","17","1","SAND","YARD","SITE","12.5","t","12.5","t")",
                                                         R"("1","18","Transfer 18","20250307","T-18","1","","","","")",
                                                         R"("2","18","1","GRAVEL","YARD","SITE","12.5","t","12.5","t")",
                                                     }).toStdString());
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_P(DMSage300InternalTransferTest, NoTransfersGiveTheFieldNamesAndZeroToZero)
{
    auto transfer = makeModule();
    // With an empty description the module falls back on the table name, for the file name as well
    // as in the field itself.
    transfer->TableDescription.clear();
    // An existing file of the name is replaced without a question.
    const QString path = outPath("shipment_ticket 0 to 0.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new, so a file that was overwritten but not cut off would
    // still end in a run of "o".
    old.write(QByteArray(4000, 'o'));
    old.close();
    DialogAnswerer &dialogs = freshDialogs();
    transfer->CreateImportFile();
    EXPECT_EQ(transfer->FileName, path);
    EXPECT_EQ(transfer->TableDescription, QStringLiteral("shipment_ticket"));
    EXPECT_EQ(readAll(path), crlfLines(FieldNameLines));
    EXPECT_EQ(dialogs.texts(), QStringList{"The Sage 300 Internal Transfer Export file has been created."});
}

TEST_P(DMSage300InternalTransferTest, SettingsFileFollowsTheSwitchAndItsDefinitionChangesTheNextFile)
{
    QTemporaryDir site;
    Sys::SetCommandLineArguments({"vendrel", "--settings-folder", site.path()});
    setFixedRows("DMSage300InternalTransfer", "QueryInvoice", HeaderColumns, {header(17)});
    setFixedRows("DMSage300InternalTransfer", "QueryItem", LineColumns, {itemRow(17, "SAND")});
    // The module is freed at the end of this statement, and the settings file has to be in the
    // switch's folder by then.
    makeModule()->CreateImportFile();
    const QString settings = QDir(site.path()).filePath("DMSage300InternalTransfer_settings.ini");
    ASSERT_TRUE(QFileInfo::exists(settings));

    // The edit is made between two modules: the first is gone and cannot write over it, and the
    // second is yet to be made.
    editWriterSettings(settings, {{"Separator", "TAB"}, {"QuoteChar", ""}});
    auto transfer = makeModule();
    transfer->CreateImportFile();
    // Index 3 is the item line, after two lines of field names and the transfer's own line.
    // Splitting at the line feed leaves the carriage return at the end, and value() gives an empty
    // array if the file is too short.
    EXPECT_EQ(readAll(transfer->FileName).split('\n').value(3), "2\t17\t1\tSAND\tYARD\tSITE\t12.5\tt\t12.5\tt\r");
}

TEST_P(DMSage300InternalTransferTest, AFolderNoPathMayHoldWritesNothing)
{
    auto transfer = makeModule();
    // Windows does not allow "|" in a file name. The export must throw before it creates a folder
    // or file or shows its message.
    transfer->FolderName = out.path() + QStringLiteral("/a|b");
    DialogAnswerer &dialogs = freshDialogs();
    EXPECT_THROW(transfer->CreateImportFile(), VdError);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The refusal fixture inherits the helpers but not the tests, since a TEST_P belongs to the suite
// it names. The file tests therefore run on "PG" alone.
INSTANTIATE_TEST_SUITE_P(Engines, DMSage300InternalTransferTest, testing::Values("PG"));
INSTANTIATE_TEST_SUITE_P(Engines, DMSage300InternalTransferRefusalTest, testing::Values("SQLite", "MariaDB"));
