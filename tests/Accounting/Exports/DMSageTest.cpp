#include <QFileInfo>

#include "Accounting/Exports/DMSage.h"
#include "Accounting/Exports/SageExportFixture.h"
#include "Platform/Data/Sql/Query.h"

namespace {

using Rows = QList<QStringList>;

const QStringList InvoiceColumns{"RECTYPE", "ORDUNIQ", "CUSTOMER", "SHPNAME", "ORDDATE", "LOCATION", "DESC",
                                 "HASJOB",  "PONUMBER", "SPARE1", "SPARE2", "invoice_number"};
const QStringList DetailColumns{"RECTYPE",    "ORDUNIQ",  "LINENUM", "ITEM",      "QTYORDERED", "SHIPTRACK",     "CUSTITEMNO",
                                "CONTRACT",   "PROJECT",  "CCATEGORY", "EXPDATE", "invoice_number", "ticket_number"};
const QStringList PaymentColumns{"RECTYPE", "CODEPYMTYP", "CNTBTCH", "IDCUST", "DATERMIT", "AMTRMIT", "CODEPAYM", "RMITTYPE", "DOCTYPE",
                                 "serial_number"};
const QStringList PaymentDetailColumns{"RECTYPE", "CODEPAYM", "CNTBTCH",  "CNTLINE",  "IDCUST",  "IDINVC",  "TRXTYPE",
                                       "AMTPAYM", "CDAPPLYTO", "DOCTYPE", "TRXTYPEID", "RMITTYPE", "serial_number"};

const QStringList OrderFieldNames{
    R"("RECTYPE","ORDUNIQ","CUSTOMER","SHPNAME","ORDDATE","LOCATION","DESC","HASJOB","PONUMBER","","")",
    R"("RECTYPE","ORDUNIQ","LINENUM","ITEM","QTYORDERED","SHIPTRACK","CUSTITEMNO","CONTRACT","PROJECT","CCATEGORY","EXPDATE")",
    R"("RECTYPE","ORDUNIQ","LINENUM","SERIALNUMF","","","","","","","")",
    R"("RECTYPE","ORDUNIQ","LINENUM","LOTNUMF","","","","","","","")",
    R"("RECTYPE","ORDUNIQ","PAYMENT","","","","","","","","")",
    R"("RECTYPE","ORDUNIQ","UNIQUIFIER","","","","","","","","")",
};
const QStringList ReceiptFieldNames{
    R"("RECTYPE","CODEPYMTYP","CNTBTCH","CNTITEM","IDCUST","DATERMIT","AMTRMIT","CODEPAYM","RMITTYPE","DOCTYPE","","","")",
    R"("RECTYPE","CODEPAYM","CNTBTCH","CNTITEM","CNTLINE","","","","","","","","")",
    R"("RECTYPE","CODEPAYM","CNTBTCH","CNTITEM","CNTLINE","","","","","","","","")",
    R"("RECTYPE","CODEPAYM","CNTBTCH","CNTITEM","CNTLINE","IDCUST","IDINVC","TRXTYPE","AMTPAYM","CDAPPLYTO","DOCTYPE","TRXTYPEID","RMITTYPE")",
    R"("RECTYPE","CODEPAYM","CNTBTCH","CNTITEM","CNTLINE","CNTSEQ","","","","","","","")",
};

QStringList invoice(int number, const QString &customer = QStringLiteral("'ACME'"))
{
    const QString n = QString::number(number);
    return {"1", n, customer, "'Acme Ltd'", "&invoice_date", "'YARD'", QStringLiteral("'Invoice %1'").arg(n), "0", "'PO-7'", "NULL", "NULL", n};
}

// A detail line of an invoice and ticket; its position 2 is a number the module must not copy.
QStringList detail(int invoiceNumber, int ticket, const QString &item, const QString &quantity)
{
    const QString n = QString::number(invoiceNumber);
    return {"2", n, "99", QStringLiteral("'%1'").arg(item), quantity, "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", n,
            QString::number(ticket)};
}

QStringList withBlanks(QStringList values, int columns)
{
    while (values.size() < columns)
        values << QString();
    QStringList quoted;
    for (const QString &v : values)
        quoted << QLatin1Char('"') + v + QLatin1Char('"');
    return {quoted.join(QLatin1Char(','))};
}

QString orderLine(const QStringList &values)
{
    return withBlanks(values, 11).first();
}

struct OrderScript {
    Rows invoices, items, levies, fees, deliveries;
    Rows payments = {}, paymentDetails = {};
};

struct OrderCase {
    const char *name;
    OrderScript script;
    QStringList dataLines; // after the six field-name rows
};

class DMSageTest : public SageExportFixture {
protected:
    void SetUp() override
    {
        SageExportFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(out.isValid());
    }

    void setScripts(const OrderScript &s)
    {
        setFixedRows("DMSage", "QueryInvoice", InvoiceColumns, s.invoices, false, QStringLiteral("&invoice_date > 0"));
        setFixedRows("DMSage", "QueryItem", DetailColumns, s.items);
        setFixedRows("DMSage", "QueryLevy", DetailColumns, s.levies);
        setFixedRows("DMSage", "QueryEnvironmentalFee", DetailColumns, s.fees);
        setFixedRows("DMSage", "QueryDelivery", DetailColumns, s.deliveries);
        setFixedRows("DMSage", "QueryPayment", PaymentColumns, s.payments, true);
        setFixedRows("DMSage", "QueryPaymentDetail", PaymentDetailColumns, s.paymentDetails, true);
        setFixedRows("DMSage", "QueryFixedCharge", {"invoice_number", "ticket_number", "charge_kind", "item", "amount"}, {});
    }

    // The module as the wizard's export step makes it, given the wizard's inputs.
    std::unique_ptr<TDMSage> makeModule(bool receipts = false)
    {
        auto sage = std::make_unique<TDMSage>();
        sage->TableName = QStringLiteral("shipment_ticket");
        sage->TableDescription = QStringLiteral("Scale 2");
        sage->InvoiceNumberFirst = 1001;
        sage->InvoiceNumberLast = 1002;
        sage->InvoiceDate = QStringLiteral("3/7/25");
        sage->FolderName = out.path();
        sage->CreateARImportFile = receipts;
        return sage;
    }

    QString orderFile() const { return outPath("Scale 2 Sage 300 Invoice 1001 to 1002.csv"); }
    QString receiptFile() const { return outPath("Scale 2 Sage 300 Invoice 1001 to 1002-AR.csv"); }
};

const OrderScript Example{
    {invoice(1001)},
    {detail(1001, 5001, "SAND", "12.5"), detail(1001, 5002, "GRAVEL", "8")},
    {detail(1001, 5001, "LEVY", "12.5")},
    {},
    {detail(1001, 0, "HAUL", "20.5")},
};

const OrderCase OrderCases[] = {
    {"Example",
     Example,
     {R"("1","1001","ACME","Acme Ltd","20250307","YARD","Invoice 1001","0","PO-7","","")",
      R"("2","1001","1","SAND","12.5","","","","","","")", R"("2","1001","2","LEVY","12.5","","","","","","")",
      R"("2","1001","3","GRAVEL","8","","","","","","")", R"("2","1001","4","HAUL","20.5","","","","","","")",
      R"("5","1001","5","","","","","","","","")"}},
    {"NoInvoices", {}, {}},
    {"InvoicesWithoutItems", {{invoice(1001), invoice(1002)}, {}, {}, {}, {detail(1001, 0, "HAUL", "3")}}, {}},
    {"InvoiceWithoutItemsLeftOutWithItsDeliveries",
     {{invoice(1001), invoice(1002)}, {detail(1002, 7, "SAND", "1")}, {}, {}, {detail(1001, 0, "HAUL", "3")}},
     {orderLine({"1", "1002", "ACME", "Acme Ltd", "20250307", "YARD", "Invoice 1002", "0", "PO-7"}),
      orderLine({"2", "1002", "1", "SAND", "1"}), orderLine({"5", "1002", "2"})}},
    {"LineNumbersRunThroughTheFile",
     {{invoice(1001), invoice(1002)},
      {detail(1001, 1, "A", "1"), detail(1001, 2, "B", "2"), detail(1002, 3, "C", "3"), detail(1002, 4, "D", "4")},
      {},
      {},
      {}},
     {orderLine({"1", "1001", "ACME", "Acme Ltd", "20250307", "YARD", "Invoice 1001", "0", "PO-7"}),
      orderLine({"2", "1001", "1", "A", "1"}), orderLine({"2", "1001", "2", "B", "2"}), orderLine({"5", "1001", "3"}),
      orderLine({"1", "1002", "ACME", "Acme Ltd", "20250307", "YARD", "Invoice 1002", "0", "PO-7"}),
      orderLine({"2", "1002", "4", "C", "3"}), orderLine({"2", "1002", "5", "D", "4"}), orderLine({"5", "1002", "6"})}},
    {"LeviesThenFeesFollowTheirItem",
     {{invoice(1001)},
      {detail(1001, 1, "SAND", "10"), detail(1001, 2, "GRAVEL", "5")},
      {detail(1001, 1, "LEVY1", "10"), detail(1001, 1, "LEVY2", "10")},
      {detail(1001, 1, "ENV", "1")},
      {}},
     {orderLine({"1", "1001", "ACME", "Acme Ltd", "20250307", "YARD", "Invoice 1001", "0", "PO-7"}),
      orderLine({"2", "1001", "1", "SAND", "10"}), orderLine({"2", "1001", "2", "LEVY1", "10"}),
      orderLine({"2", "1001", "3", "LEVY2", "10"}), orderLine({"2", "1001", "4", "ENV", "1"}),
      orderLine({"2", "1001", "5", "GRAVEL", "5"}), orderLine({"5", "1001", "6"})}},
};

} // namespace

TEST_P(DMSageTest, OrderEntryFileHoldsTheOrdersOfTheRange)
{
    for (const OrderCase &c : OrderCases) {
        SCOPED_TRACE(c.name);
        setScripts(c.script);
        auto sage = makeModule();
        sage->CreateImportFile();
        EXPECT_EQ(sage->FileName, orderFile());
        EXPECT_EQ(sage->InvoiceDate, QStringLiteral("20250307"));
        EXPECT_EQ(readAll(orderFile()), crlfLines(OrderFieldNames + c.dataLines));
    }
}

TEST_P(DMSageTest, ReceiptsFileAlternatesReceiptAndAppliedRowsWithTheEntryNumber)
{
    OrderScript script = Example;
    const QString longCode = QStringLiteral("'%1'").arg(QString(130, QLatin1Char('L')));
    script.payments = {{"1", "'CA'", "7", "'ACME'", "20250307", "50.25", "'CASH'", "1", "1", "11"},
                       {"1", "'CA'", "7", "'BETA'", "20250307", "10", "'CHEQUE'", "1", "1", "12"},
                       {"1", "'CA'", "7", "'GAMMA'", "20250307", "5", "'CASH'", "1", "1", "13"}};
    script.paymentDetails = {{"4", "'CASH'", "7", "99", "'ACME'", "'1001'", "11", "50.25", "''", "1", longCode, "'1'", "11"},
                             {"4", "'CASH'", "7", "98", "'ACME'", "'1001'", "11", "0", "''", "1", "'11'", "'1'", "11"},
                             {"4", "'CHEQUE'", "7", "99", "'BETA'", "'1002'", "11", "10", "''", "1", "'11'", "'1'", "12"}};
    setScripts(script);
    auto sage = makeModule(true);
    sage->CreateImportFile();
    ASSERT_EQ(sage->FileNameAR, receiptFile());
    const QString cut20(20, QLatin1Char('L'));
    QStringList lines = ReceiptFieldNames;
    lines << withBlanks({"1", "CA", "7", "1", "ACME", "20250307", "50.25", "CASH", "1", "1"}, 13)
          << withBlanks({"4", "CASH", "7", "1", "99", "ACME", "1001", "11", "50.25", "", "1", cut20, "1"}, 13)
          << withBlanks({"1", "CA", "7", "2", "BETA", "20250307", "10", "CHEQUE", "1", "1"}, 13)
          << withBlanks({"4", "CHEQUE", "7", "2", "99", "BETA", "1002", "11", "10", "", "1", "11", "1"}, 13)
          << withBlanks({"1", "CA", "7", "3", "GAMMA", "20250307", "5", "CASH", "1", "1"}, 13)
          << withBlanks({"", "", "", "3"}, 13);
    EXPECT_EQ(readAll(receiptFile()), crlfLines(lines));
    EXPECT_TRUE(QFileInfo::exists(orderFile()));
}

TEST_P(DMSageTest, OneMessageOnceTheFilesAreComplete)
{
    struct Case {
        const char *name;
        bool box;
        bool payments;
        QString message;
        bool receipts;
    } cases[] = {
        {"BoxNotTicked", false, true, "The Sage 300 import files have been created.", false},
        {"BoxTickedNoPayments", true, false, "The Sage 300 import file has been created.", false},
        {"BoxTickedWithPayments", true, true, "The Sage 300 import files have been created.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        OrderScript script = Example;
        if (c.payments) {
            script.payments = {{"1", "'CA'", "7", "'ACME'", "20250307", "5", "'CASH'", "1", "1", "11"}};
            script.paymentDetails = {{"4", "'CASH'", "7", "1", "'ACME'", "'1001'", "11", "5", "''", "1", "'11'", "'1'", "11"}};
        }
        setScripts(script);
        DialogAnswerer &dialogs = freshDialogs();
        // The message comes last: the files it announces are there when it shows.
        dialogs.setBeforeAnswer([&] {
            EXPECT_TRUE(QFileInfo::exists(orderFile()));
            EXPECT_EQ(QFileInfo::exists(receiptFile()), c.receipts);
        });
        auto sage = makeModule(c.box);
        sage->CreateImportFile();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(sage->FileNameAR.isEmpty(), !c.receipts);
        EXPECT_EQ(QFileInfo::exists(receiptFile()), c.receipts);
    }
}

TEST_P(DMSageTest, ValuesAreCutQuotedAndWrittenInWindows1252)
{
    OrderScript script = Example;
    script.invoices = {invoice(1001)};
    script.invoices[0][3] = QStringLiteral("'Say \"hi\"'");
    script.invoices[0][5] = QStringLiteral("'Caf%1'").arg(QChar(0xE9));
    script.invoices[0][6] = QStringLiteral("'%1'").arg(QString(130, QLatin1Char('x')));
    setScripts(script);
    auto sage = makeModule();
    sage->CreateImportFile();
    const QByteArray file = readAll(orderFile());
    const QByteArray header = file.split('\n').value(6);
    EXPECT_TRUE(header.startsWith("\"1\",\"1001\",\"ACME\",\"Say \"\"hi\"\"\",\"20250307\",\"Caf\xE9\",\"" + QByteArray(128, 'x') + "\",\"0\","))
        << header.constData();
}

TEST_P(DMSageTest, FileNames)
{
    struct Case {
        const char *name;
        QString description;
        QString folder; // "out" for the test's folder, empty for the current one
        QString fileName;
        QString expected;
        QString expectedAR;
    } cases[] = {
        {"DescriptionWithAPeriod", "Scale 1.5", "out", "", "Scale 1.5 Sage 300 Invoice 100 to 120.csv", "Scale 1.5 Sage 300 Invoice 100 to 120-AR.csv"},
        {"EmptyDescription", "", "out", "", "shipment_ticket Sage 300 Invoice 100 to 120.csv", "shipment_ticket Sage 300 Invoice 100 to 120-AR.csv"},
        {"EmptyFolder", "Scale 2", "", "", "Scale 2 Sage 300 Invoice 100 to 120.csv", "Scale 2 Sage 300 Invoice 100 to 120-AR.csv"},
        {"SetByTheCaller", "Scale 2", "out", "mine.txt", "mine.txt", "mine-AR.csv"},
    };
    OrderScript script = Example;
    script.payments = {{"1", "'CA'", "7", "'ACME'", "20250307", "5", "'CASH'", "1", "1", "11"}};
    setScripts(script);
    const QString before = QDir::currentPath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir current;
        QDir::setCurrent(current.path());
        const QString folder = c.folder.isEmpty() ? current.path() : out.path();
        auto sage = makeModule(true);
        sage->TableDescription = c.description;
        sage->InvoiceNumberFirst = 100;
        sage->InvoiceNumberLast = 120;
        sage->FolderName = c.folder.isEmpty() ? QString() : out.path();
        if (!c.fileName.isEmpty())
            sage->FileName = QDir(folder).filePath(c.fileName);
        // An existing file of the name is replaced without a question.
        QFile old(QDir(folder).filePath(c.expected));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'o'));
        old.close();
        DialogAnswerer &dialogs = freshDialogs();
        sage->CreateImportFile();
        EXPECT_EQ(QFileInfo(sage->FileName).absoluteFilePath(), QDir(folder).filePath(c.expected));
        EXPECT_EQ(QFileInfo(sage->FileNameAR).absoluteFilePath(), QDir(folder).filePath(c.expectedAR));
        EXPECT_TRUE(readAll(QDir(folder).filePath(c.expected)).startsWith(crlfLines(OrderFieldNames)));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(c.expectedAR)));
        EXPECT_EQ(dialogs.texts().size(), 1);
        if (c.description.isEmpty()) {
            EXPECT_EQ(sage->TableDescription, QStringLiteral("shipment_ticket"));
        }
        QDir::setCurrent(before);
    }
}

TEST_P(DMSageTest, FailuresWriteNoFileTheyDidNotFinish)
{
    setScripts(Example);
    {
        SCOPED_TRACE("InvoiceDateThatIsNoDate");
        auto sage = makeModule(true);
        sage->InvoiceDate = QStringLiteral("not a date");
        DialogAnswerer &dialogs = freshDialogs();
        EXPECT_THROW(sage->CreateImportFile(), VdError);
        EXPECT_FALSE(sage->QueryInvoice->isActive());
        EXPECT_FALSE(QFileInfo::exists(orderFile()));
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
    {
        SCOPED_TRACE("ItemQueryOfFiveColumns");
        setFixedRows("DMSage", "QueryItem", DetailColumns.mid(0, 4) + QStringList{"invoice_number"},
                     {{"2", "1001", "0", "'SAND'", "1001"}});
        auto sage = makeModule();
        DialogAnswerer &dialogs = freshDialogs();
        EXPECT_THROW(sage->CreateImportFile(), VdError);
        EXPECT_FALSE(QFileInfo::exists(orderFile()));
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
    {
        SCOPED_TRACE("PaymentQueryOfFiveColumns");
        OrderScript script = Example;
        script.payments = {{"1", "'CA'", "7", "'ACME'", "11"}};
        setScripts(script);
        setFixedRows("DMSage", "QueryPayment", PaymentColumns.mid(0, 4) + QStringList{"serial_number"}, script.payments, true);
        auto sage = makeModule(true);
        DialogAnswerer &dialogs = freshDialogs();
        EXPECT_THROW(sage->CreateImportFile(), VdError);
        EXPECT_TRUE(QFileInfo::exists(orderFile()));
        EXPECT_FALSE(QFileInfo::exists(receiptFile()));
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// A customer number longer than Sage 300's 12 characters would be cut into another customer's:
// the file is refused before anything is written, naming the invoice and the number. A line
// break inside a name would end the record: it is written as a space, and the clerk is told.
TEST_P(DMSageTest, ALongCustomerIdIsRefusedAndALineBreakInANameIsASpace)
{
    setScripts({{invoice(1001, QStringLiteral("'ACME-AGGREGATES-01'"))}, {detail(1001, 5001, "SAND", "12.5")}, {}, {}, {}});
    {
        auto sage = makeModule();
        DialogAnswerer &dialogs = freshDialogs();
        try {
            sage->CreateImportFile();
            ADD_FAILURE() << "the file was made";
        } catch (const VdError &e) {
            EXPECT_EQ(e.message(), "Invoice 1001: the customer ID \"ACME-AGGREGATES-01\" has 18 characters, and Sage 300 takes 12 at most. "
                                   "Nothing was written: give the customer a shorter ID, then create the file again.");
        }
        EXPECT_FALSE(QFileInfo::exists(orderFile()));
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
    QStringList named = invoice(1001, QStringLiteral("'ACME-AGG-001'"));
    named[3] = QStringLiteral("'Acme\nAggregates'");
    setScripts({{named}, {detail(1001, 5001, "SAND", "12.5")}, {}, {}, {}});
    auto sage = makeModule();
    DialogAnswerer &dialogs = freshDialogs();
    sage->CreateImportFile();
    EXPECT_EQ(readAll(orderFile()), crlfLines(OrderFieldNames + QStringList{R"("1","1001","ACME-AGG-001","Acme Aggregates","20250307","YARD","Invoice 1001","0","PO-7","","")",
                                                                             R"("2","1001","1","SAND","12.5","","","","","","")",
                                                                             R"("5","1001","2","","","","","","","","")"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"The Sage 300 import files have been created.\n\nLine breaks in customer names were written as spaces."});
}

TEST_P(DMSageTest, ADefinitionEditedInTheSettingsFileChangesTheNextFile)
{
    // The file lies in <data folder>/Settings, wherever the settings switch points.
    QTemporaryDir elsewhere;
    Sys::SetCommandLineArguments({"vendrel", "--settings-folder", elsewhere.path()});
    setScripts({{invoice(1001)}, {detail(1001, 1, "SAND", "1")}, {}, {}, {}});
    makeModule()->CreateImportFile();
    const QString settings = QDir(TDMFolderUtils().GetDataFolder()).filePath("Settings/DMSage_settings.ini");
    ASSERT_TRUE(QFileInfo::exists(settings));
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath("DMSage_settings.ini")));
    EXPECT_EQ(Sys::IniFile::load(settings).value("FDBatchMoveTextWriter1", "FileName"), orderFile());

    editWriterSettings(settings, {{"Separator", ";"}, {"QuoteChar", ""}});
    makeModule()->CreateImportFile();
    const QList<QByteArray> lines = readAll(orderFile()).split('\n');
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], "RECTYPE;ORDUNIQ;CUSTOMER;SHPNAME;ORDDATE;LOCATION;DESC;HASJOB;PONUMBER;;\r");
    EXPECT_EQ(lines[7], "2;1001;1;SAND;1;;;;;;\r");
}

INSTANTIATE_TEST_SUITE_P(Engines, DMSageTest, testing::Values("SQLite", "PG"));
