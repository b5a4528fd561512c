// A sale line's money through the retail screen: the weight it was sold by, the rate typed into
// the Rate field key by key, and what comes of them on the screen, in the stored row and on the
// receipt. The rate charged is the rate shown, stored and printed: the amount is the quantity
// times that rate, rounded once to the cent; each tax is worked on that amount.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "RetailScreenFixture.h"

namespace {

struct MoneyCase {
    const char *name;
    int netPounds;        // the sale's gross less its tare of 10,000 lb; 0: the quantity is typed
    const char *quantity; // typed into the line's Gross/Quantity cell when the weight gives none
    const char *rate;     // typed into the Rate field
    const char *shownRate; // the Rate field afterwards: the rate with its cents and every further decimal
    const char *discount; // typed into the Discount % field, or none
    const char *printedRate; // the rate the receipt prints beside the line: the rate charged
    const char *qty;      // the line's charged quantity in tons
    double amount, gst, pst, total;
    const char *shownTotal;
    const char *printedLine; // the line's rate and amount as the receipt prints them, the amount in dollars
};

// GST 5 %, PST 7 %, each on the line's amount. By hand:
//   12,380 lb = 6.19 t x 23.75 = 147.0125 -> 147.01; GST 7.3505 -> 7.35; PST 10.2907 -> 10.29
//   1,000 lb = 0.5 t x 12.3456789 = 6.17283945 -> 6.17 (a rate rounded first gave 6.18);
//     GST 0.3085 -> 0.31; PST 0.4319 -> 0.43
//   11,000 lb = 5.5 t x 23.75 = 130.625, the half cent -> 130.63; GST 6.5315 -> 6.53; PST 9.1441 -> 9.14
//   99,999,999 t x 23.75 = 2,374,999,976.25; GST 118,749,998.8125 -> .81; PST 166,249,998.3375 -> .34
//   9,000 lb = 4.5 t at 32.50 less 10 % = 29.25; x 4.5 = 131.625 -> 131.63; GST 6.58125 -> 6.58;
//     PST 9.2141 -> 9.21; 131.63 + 6.58 + 9.21 = 147.42
const MoneyCase moneyCases[] = {
    {"12380 lb at 23.75", 12380, nullptr, "23.75", "23.75", nullptr, "23.75", "6.19", 147.01, 7.35, 10.29, 164.65, "$164.65", "@ 23.75 $147.01"},
    {"1000 lb at 12.3456789", 1000, nullptr, "12.3456789", "12.3456789", nullptr, "12.3456789", "0.5", 6.17, 0.31, 0.43, 6.91, "$6.91",
     "@ 12.3456789 $6.17"},
    {"11000 lb at 23.75, the half cent", 11000, nullptr, "23.75", "23.75", nullptr, "23.75", "5.5", 130.63, 6.53, 9.14, 146.30, "$146.30",
     "@ 23.75 $130.63"},
    {"99,999,999 t at 23.75", 0, "99999999", "23.75", "23.75", nullptr, "23.75", "99999999", 2374999976.25, 118749998.81, 166249998.34,
     2659999973.40, "$2,659,999,973.40", "@ 23.75 $2,374,999,976.25"},
    {"9000 lb at 32.50 less 10 %", 9000, nullptr, "32.5", "32.50", "10", "29.25", "4.5", 131.63, 6.58, 9.21, 147.42, "$147.42",
     "@ 29.25 $131.63"},
};

class SaleLineMoney : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'TN'");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, unit_label_2, "
                      "conversion_factor_1, conversion_factor_2) VALUES ('TN', 'Tons', 1, 'ton', 'ton', 0.0005, 0.0005)");
        DMLookupTables->LoadMeasurementUnits();
        useTaxRates({"'GST', 0.05, 0, 0", "'PST', 0.07, 0, 0"});
        ASSERT_TRUE(module->CreateTableIfMissing("DMCompanyInfo", "vndrel30_company_info"));
        ASSERT_TRUE(module->CreateTableIfMissing("DMCustomer", "vndrel30_customer"));
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price, taxes_payable) "
                      "VALUES ('TOPSOIL', 'Screened topsoil', 'lb', 'TN', 1.00, 'GST,PST')");
    }

    // An open sale weighed at 10,000 lb in and that much more out (none of both for a typed
    // quantity), its one line of TOPSOIL chosen as the line's material list chooses it.
    int saleOf(int serial, int netPounds)
    {
        const int tare = netPounds > 0 ? 10000 : 0;
        db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, ticket_date, ticket_date_date, parent_serial_number, ticket_number, "
                      "gross, tare, total_tare, net) VALUES (:s, { fn CONVERT(:u, uuid) }, :d, :dd, -1, :s, :g, :t, :t, :n)",
                      {serial, QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime(), QDate::currentDate(),
                       tare + netPounds, tare, netPounds});
        return serial;
    }

    void chooseTopsoil()
    {
        items()->append();
        items()->fieldByName("material_code")->setAsString("TOPSOIL");
    }

    // Replaces what the line's cell of that column holds by the text, key by key, and Enter.
    void typeIntoLineCell(const QString &fieldName, const QString &text)
    {
        Ui::GridTableView *lines = screen->TicketItemGrid()->cxGridFrameQGridDBTableView1;
        Ui::GridColumn *column = lines->findColumnByFieldName(fieldName);
        ASSERT_NE(column, nullptr) << fieldName.toStdString();
        auto *table = lines->findChild<QTableView *>();
        ASSERT_NE(table, nullptr);
        const QModelIndex cell = table->model()->index(items()->recNo() - 1, lines->columns().indexOf(column));
        QApplication::setActiveWindow(screen.get());
        table->setFocus();
        table->setCurrentIndex(cell);
        table->edit(cell);
        QLineEdit *editor = nullptr;
        for (QLineEdit *shown : table->viewport()->findChildren<QLineEdit *>())
            if (shown->isVisible())
                editor = shown;
        ASSERT_NE(editor, nullptr) << "the cell opens no editor";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    void typeInto(QLineEdit *field, const QString &text)
    {
        QApplication::setActiveWindow(screen.get());
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void typeTheRate(const QString &rate) { typeInto(screen->cxDBTextEditItemRate, rate); }

    QVariant storedLine(int serial, const char *column)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a_item WHERE parent_serial_number = :p").arg(QLatin1String(column)),
                                   {serial});
    }

    // The receipt of the sale as the built-in layout prints it.
    QString receiptText(int serial)
    {
        TDMReportCustomTicketRetail *report = screen->DataModule()->ReportModule.get();
        report->frxPDFExport1->DefaultPath = pdfs.path();
        if (!report->SelectTicket(serial, QStringLiteral("tickets_a")) || !report->ExportPDFFormatted(serial))
            return QStringLiteral("(no receipt)");
        // Read in its layout, so that a caption and the amount beside it are one line.
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfs.filePath(QStringLiteral("%1.pdf").arg(serial)), QStringLiteral("-")});
        if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
            return QStringLiteral("(unreadable receipt)");
        return QString::fromUtf8(reader.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    QTemporaryDir pdfs;
};

} // namespace

TEST_P(SaleLineMoney, TheRateChargedIsTheRateShownStoredAndPrinted)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, print_cash_sale_details) VALUES ('C1', 'Walk-in', 1)");
    int serial = 700;
    for (const MoneyCase &c : moneyCases)
        saleOf(++serial, c.netPounds);
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    serial = 700;
    for (const MoneyCase &c : moneyCases) {
        SCOPED_TRACE(c.name);
        goToSale(++serial);
        chooseTopsoil();
        if (c.quantity)
            typeIntoLineCell(QStringLiteral("item_qty"), QString::fromLatin1(c.quantity));
        typeTheRate(QString::fromLatin1(c.rate));
        if (c.discount)
            typeInto(screen->cxDBTextEditItemDiscount, QString::fromLatin1(c.discount));
        screen->ActionSaveTicket->trigger();
        ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :p", {serial}), 1);

        EXPECT_EQ(storedLine(serial, "item_net").toDouble(), QString::fromLatin1(c.qty).toDouble());
        EXPECT_EQ(storedLine(serial, "item_rate").toDouble(), QString::fromLatin1(c.rate).toDouble()) << "the stored rate";
        EXPECT_EQ(screen->cxDBTextEditItemRate->text(), QString::fromLatin1(c.shownRate)) << "the shown rate";
        EXPECT_DOUBLE_EQ(storedLine(serial, "item_sub_total").toDouble(), c.amount);
        EXPECT_DOUBLE_EQ(storedLine(serial, "item_tax_total").toDouble(), c.gst + c.pst);
        EXPECT_DOUBLE_EQ(storedLine(serial, "item_total").toDouble(), c.total);
        EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), QString::fromLatin1(c.shownTotal));
        EXPECT_EQ(screen->cxDBLabelItemUom->text(), "ton") << "the unit by its label, not its id TN";

        // The receipt's line, its taxes and its total, each as the hand worked them above.
        const QString receipt = receiptText(serial);
        const QLocale locale;
        for (const QString &printed : {QString::fromLatin1(c.printedLine), QStringLiteral("GST $") + locale.toString(c.gst, 'f', 2),
                                       QStringLiteral("PST $") + locale.toString(c.pst, 'f', 2)})
            EXPECT_TRUE(receipt.contains(printed)) << printed.toStdString() << " is not on the receipt: " << receipt.toStdString();
        // A total too wide for its place wraps below its caption.
        const QRegularExpression total(QStringLiteral("\\bTotal\\s+") + QRegularExpression::escape(QString::fromLatin1(c.shownTotal)));
        EXPECT_TRUE(receipt.contains(total)) << c.shownTotal << " is not the receipt's total: " << receipt.toStdString();
    }
}

// A site whose settings hold a coarser rounding of totals (tenths, from before the range stopped
// at cents) is charged the cents its invoice asks for: 9,000 lb at 32.50 less 10 % is 147.42 on
// the screen, in the row and on the receipt, not 147.40.
TEST_P(SaleLineMoney, ATotalRoundedToTenthsInTheSettingsIsChargedToTheCent)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, print_cash_sale_details) VALUES ('C1', 'Walk-in', 1)");
    changeSettings([](TWeighOutSettings &settings) { settings.RetailTotalRoundToRange = -1; });
    const MoneyCase &c = moneyCases[4];
    const int serial = saleOf(750, c.netPounds);
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    goToSale(serial);
    chooseTopsoil();
    typeTheRate(QString::fromLatin1(c.rate));
    typeInto(screen->cxDBTextEditItemDiscount, QString::fromLatin1(c.discount));
    screen->ActionSaveTicket->trigger();
    EXPECT_DOUBLE_EQ(storedLine(serial, "item_total").toDouble(), 147.42);
    EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), "$147.42");
    EXPECT_TRUE(receiptText(serial).contains(QRegularExpression(QStringLiteral("\\bTotal\\s+\\$147\\.42"))));
}

// A quantity, or the amount it makes at the line's rate, that the line cannot hold is refused
// with the limit named; the line keeps what it had.
TEST_P(SaleLineMoney, AQuantityBeyondWhatTheLineHoldsIsRefusedWithTheLimitNamed)
{
    saleOf(801, 0);
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    goToSale(801);
    chooseTopsoil();
    typeTheRate(QStringLiteral("23.75"));
    typeIntoLineCell(QStringLiteral("item_qty"), QStringLiteral("2"));
    const struct {
        const char *typed, *message;
    } refused[] = {
        {"1000000000000", "A quantity of 1,000,000,000,000 is more than a sale line holds: at most 999,999,999,999.999."},
        {"999999999999", "A line amount of 23,749,999,999,976.25 is more than a sale line holds: at most 9,999,999,999,999.99."},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        const qsizetype before = answerer->texts().size();
        typeIntoLineCell(QStringLiteral("item_qty"), QString::fromLatin1(r.typed));
        waitUntil([&] { return answerer->texts().size() > before; }, 5000);
        EXPECT_EQ(answerer->texts().mid(before).join(QStringLiteral(" | ")).toStdString(), r.message);
        EXPECT_EQ(items()->fieldByName("item_qty")->asFloat(), 2.0) << "the line keeps its quantity";
    }
    screen->ActionSaveTicket->trigger();
    EXPECT_DOUBLE_EQ(storedLine(801, "item_sub_total").toDouble(), 47.50);
}

// A material that names no invoice unit (imported from a file without the column) sells in the
// site's default invoice unit: 7 t by the ton, not one piece at its price.
TEST_P(SaleLineMoney, AMaterialWithoutAnInvoiceUnitSellsInTheSitesDefaultUnit)
{
    changeSettings([](TWeighOutSettings &s) { s.DefaultInvoiceUnit = QStringLiteral("TN"); });
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, ticket_unit, unit_price, taxes_payable) "
                  "VALUES ('FILL', 'Clean fill', 'lb', 23.75, '')");
    saleOf(901, 14000);
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    goToSale(901);
    items()->append();
    items()->fieldByName("material_code")->setAsString("FILL");
    screen->ActionSaveTicket->trigger();
    EXPECT_EQ(storedLine(901, "item_uom").toString(), "TN");
    EXPECT_DOUBLE_EQ(storedLine(901, "item_net").toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(storedLine(901, "item_sub_total").toDouble(), 166.25) << "7 t x 23.75";
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleLineMoney, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
