// A cash customer at the retail yard, on the built program: a load of two materials from the
// customer's order, one of them at the order's price rule and under two taxes, the other under
// one, weighed in and out on the
// retail sale screen and paid in cash with change. Every amount the screen shows and stores
// agrees to the cent with the books worked out here from the site's rows; the sale prints on the
// ticket printer and the receipt roll, is in today's totals and, posted, on its invoice and in
// the QuickBooks file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QTest>
#include <iostream>

#include "EndToEnd/Books/OfficeBooksExact.h"
#include "RetailYard.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteTotals.h"

namespace {

using OfficeBooks::Exact;

// One line of the sale as the books bill it; each tax it carries by its name.
struct BookLine {
    Exact quantity, price, subTotal, tax, total;
    QMap<QString, Exact> taxes;
};

class RetailCashCustomer : public RetailYard {
protected:
    // The counter's cash customer with an order of two materials: topsoil at the yard's price
    // rule of 10 % off, mulch at its list price; both carry the 5 % goods and services tax, the
    // topsoil also the 7 % provincial sales tax. Each tax of the topsoil's line is rounded on its
    // own: 6.5815 and 9.2141 are 6.58 and 9.21, 15.79 together, where their sum rounded is 15.80.
    // The mulch's tax is an exact half cent (5 % of 90.90 is 4.545), which every path rounds away
    // from zero to 4.55 (to the even cent it would be 4.54).
    void enterTheYardsMasterData() override
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('GST', 'Goods and Services Tax', 0.05, 0, 0), "
                                "('PST', 'Provincial Sales Tax', 0.07, 0, 0)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_price_rule (rule_name, description, adjustment_type, adjustment_value) "
                                "VALUES ('YARD10', 'Counter sales', 'Percent', 10)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('CASH', 'Counter Cash Sales', 2)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                                "SELECT row_id, customer_id, 'O300', 'Counter' FROM vndrel30_customer WHERE customer_id = 'CASH'"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price, taxes_payable) VALUES "
                                "('TOPSOIL', 'Screened topsoil', 'lb', 'IT', 32.50, ';3:GST;3:PST'), ('MULCH', 'Cedar mulch', 'lb', 'IT', 40.40, ';3:GST')"));
        // The order item's discount is what the order editor writes from the rule it names.
        siteExec(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, ticket_unit, "
                                "invoice_unit, unit_price, pr_rule_name, pct_discount, taxes_payable) "
                                "SELECT row_id, contract_id, 'TOPSOIL', 'TOPSOIL', 'Screened topsoil', 'lb', 'IT', 32.50, 'YARD10', 10, ';3:GST;3:PST' "
                                "FROM vndrel30_contract WHERE contract_id = 'O300'"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, ticket_unit, "
                                "invoice_unit, unit_price, taxes_payable) "
                                "SELECT row_id, contract_id, 'MULCH', 'MULCH', 'Cedar mulch', 'lb', 'IT', 40.40, ';3:GST' "
                                "FROM vndrel30_contract WHERE contract_id = 'O300'"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('T300', 'Walk-in pickup')"));
        // The counter's receipt roll: a printer of its own with an 80 mm layout, beside the
        // ticket printer row the program made on the first day.
        ASSERT_TRUE(cups.addQueue(receiptQueue, false)) << cups.error().toStdString();
        const QString layout = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report/Receipt-80mm.fr3"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VENDREL_TEST_SOURCE_DIR "/EndToEnd/layouts/counter-receipt-80mm.fr3"), layout));
        receiptFolder = home.filePath(QStringLiteral("Documents/Receipts"));
        QDir().mkpath(receiptFolder);
        addAPrinter(QStringLiteral("Receipt"), receiptQueue, layout, receiptFolder);
    }

    // The line of the material as the books work it out from the rows: the order's item (its
    // price less the rule's percent, as it stands), the quantity weighed (the line's gross
    // less its tare, in tons of 2000 lb) and the invoice-amount taxes the item names.
    BookLine bookLine(int sale, const QString &material)
    {
        BookLine line;
        QSqlQuery rows(site());
        rows.exec(QStringLiteral("SELECT i.unit_price, i.pct_discount, i.unit_price_discount, i.taxes_payable, t.gross, t.tare "
                                 "FROM vndrel30_contract_item i JOIN shipment_ticket_item t ON t.material_code = i.material_code "
                                 "WHERE i.contract_id = 'O300' AND i.material_code = '%1' AND t.parent_serial_number = %2")
                      .arg(material)
                      .arg(sale));
        if (!rows.next()) {
            ADD_FAILURE() << "no order item or line of " << material.toStdString();
            return line;
        }
        const Exact listPrice = Exact::fromValue(rows.value(0));
        const Exact keep = Exact::fromInt(100) - Exact::fromValue(rows.value(1));
        line.price = listPrice * keep * Exact::parse(QStringLiteral("0.01")) - Exact::fromValue(rows.value(2));
        line.quantity = (Exact::fromValue(rows.value(4)) - Exact::fromValue(rows.value(5))) * Exact::parse(QStringLiteral("0.0005"));
        line.subTotal = (line.quantity * line.price).rounded(2);
        const QString taxes = rows.value(3).toString();
        QSqlQuery rates(site());
        rates.exec(QStringLiteral("SELECT tax_id, rate FROM vndrel30_tax_rate WHERE type = 0"));
        while (rates.next())
            if (taxes.contains(QString::number(rates.value(0).toString().size()) + QLatin1Char(':') + rates.value(0).toString())) {
                const Exact charged = (line.subTotal * Exact::fromValue(rates.value(1))).rounded(2);
                line.taxes.insert(rates.value(0).toString(), charged);
                line.tax += charged;
            }
        line.total = line.subTotal + line.tax;
        return line;
    }

    static QString money(const Exact &amount) { return QLatin1Char('$') + QLocale(QLocale::English).toString(amount.fixed(2).toDouble(), 'f', 2); }

    void expectTheStoredLine(int sale, const QString &material, const BookLine &book)
    {
        const QString where = saleLines(sale) + QStringLiteral(" AND material_code = '%1'").arg(material);
        EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT item_net FROM ") + where)), book.quantity) << material.toStdString();
        EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT item_sub_total FROM ") + where)), book.subTotal) << material.toStdString();
        EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT item_tax_total FROM ") + where)), book.tax) << material.toStdString();
        EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT item_total FROM ") + where)), book.total) << material.toStdString();
    }

    // The lines of the QuickBooks file: each line's fields, quotes taken off; the header first.
    static QList<QStringList> csvLines(const QString &path)
    {
        QFile file(path);
        QList<QStringList> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QString &line : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            QStringList fields = line.split(QLatin1Char(','));
            for (QString &field : fields)
                field.remove(QLatin1Char('"'));
            lines << fields;
        }
        return lines;
    }

    // The file bills each line of the sale on its quantity and amount of the books, under the
    // invoice's number, the customer's name and the tax code chosen.
    void expectTheBilledLine(const QList<QStringList> &lines, const QString &material, const BookLine &book, int invoice)
    {
        ASSERT_FALSE(lines.isEmpty());
        const QStringList &header = lines.first();
        const auto at = [&](const QStringList &line, const char *column) { return line.value(header.indexOf(QLatin1String(column))); };
        for (const QStringList &line : lines.mid(1)) {
            if (at(line, "Item") != material)
                continue;
            EXPECT_EQ(at(line, "RefNumber"), QString::number(invoice));
            EXPECT_EQ(at(line, "Customer"), "Counter Cash Sales");
            EXPECT_EQ(Exact::parse(at(line, "Quantity")), book.quantity) << material.toStdString();
            EXPECT_EQ(Exact::parse(at(line, "Amount")), book.subTotal) << material.toStdString();
            EXPECT_EQ(at(line, "SalesTaxCode"), "G");
            return;
        }
        ADD_FAILURE() << material.toStdString() << " is not billed: " << header.join(QLatin1Char(',')).toStdString();
    }

    const QString receiptQueue = QStringLiteral("Vendrel-Receipt");
    QString receiptFolder;

    bool labelShows(const QString &name, const QString &text)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownThing> label = screen().probe().find(Look::named(name, mainWindow()));
                return !label.isEmpty() && label.first().text == text;
            },
            20000);
    }
};

TEST_P(RetailCashCustomer, ACashLoadOfTwoMaterialsAgreesToTheCentWithTheBooks)
{
    const QDate firstDay = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(openTheYard(true));
    int sale = 0;
    ASSERT_NO_FATAL_FAILURE(weighInTheEmptyTruck(sale));
    ASSERT_NO_FATAL_FAILURE(fillTheSale(QStringLiteral("T300"), QStringLiteral("CASH"), QStringLiteral("O300"), QStringLiteral("Counter Cash Sales")));
    fill(QStringLiteral("cxDBLookupComboBoxPaymentMethod"), QStringLiteral("Cash"));
    // 4.5 tons of topsoil (23000 lb less the truck's 14000), then 2.25 tons of mulch.
    ASSERT_NO_FATAL_FAILURE(loadTheFirstLine(sale, QStringLiteral("TOPSOIL"), 23000));
    ASSERT_NO_FATAL_FAILURE(loadAnotherLine(sale, 1, QStringLiteral("MULCH"), 27500));

    const BookLine topsoil = bookLine(sale, QStringLiteral("TOPSOIL"));
    const BookLine mulch = bookLine(sale, QStringLiteral("MULCH"));
    EXPECT_EQ(topsoil.price, Exact::parse(QStringLiteral("29.25"))) << "the rule's 10 % off 32.50";
    EXPECT_EQ(topsoil.tax, Exact::parse(QStringLiteral("15.79"))) << "6.58 GST and 9.21 PST, each rounded on its own";
    EXPECT_EQ(mulch.tax, Exact::parse(QStringLiteral("4.55"))) << "the half cent of 4.545 goes away from zero";
    const Exact gst = topsoil.taxes.value(QStringLiteral("GST")) + mulch.taxes.value(QStringLiteral("GST"));
    const Exact pst = topsoil.taxes.value(QStringLiteral("PST"));
    expectTheStoredLine(sale, QStringLiteral("TOPSOIL"), topsoil);
    expectTheStoredLine(sale, QStringLiteral("MULCH"), mulch);
    const Exact subTotal = topsoil.subTotal + mulch.subTotal;
    const Exact tax = topsoil.tax + mulch.tax;
    // Worked by hand: 4.5 t x 29.25 = 131.625, billed 131.63; 2.25 t x 40.40 = 90.90; GST 6.58 and
    // 4.55 (4.545), PST 9.21.
    EXPECT_EQ(subTotal, Exact::parse(QStringLiteral("222.53")));
    EXPECT_EQ(gst, Exact::parse(QStringLiteral("11.13")));
    EXPECT_EQ(pst, Exact::parse(QStringLiteral("9.21")));
    EXPECT_EQ(subTotal + tax, Exact::parse(QStringLiteral("242.87")));
    EXPECT_TRUE(labelShows(QStringLiteral("cxLabelTicketInboundSubTotal"), money(subTotal))) << money(subTotal).toStdString();
    EXPECT_TRUE(labelShows(QStringLiteral("cxLabelTicketInboundTaxTotal"), money(tax))) << money(tax).toStdString();
    EXPECT_TRUE(labelShows(QStringLiteral("cxLabelTicketInboundTotal"), money(subTotal + tax))) << money(subTotal + tax).toStdString();
    // The line's taxes show by name, not as the keys the line stores.
    // The editor takes the line's text a moment after it shows.
    QString taxes;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> shown = screen().probe().find(Look::named(QStringLiteral("cxDBCheckComboBoxItemTaxes"), mainWindow()));
            taxes = shown.isEmpty() ? QStringLiteral("(not shown)") : shown.first().text;
            return !shown.isEmpty() && !taxes.isEmpty() && !taxes.contains(QLatin1Char(';'));
        },
        15000))
        << taxes.toStdString();
    shot(QStringLiteral("01-priced"));
    std::cout << "[ FIGURE   ] the cash sale: sub-total " << subTotal.fixed(2).toStdString() << ", tax " << tax.fixed(2).toStdString() << " (GST "
              << gst.fixed(2).toStdString() << ", PST " << pst.fixed(2).toStdString() << "), total "
              << (subTotal + tax).fixed(2).toStdString() << std::endl;

    // Paid with "300", typed as the cashier types it: the counter shows the tender and the change
    // without being customised, and keeps them with the sale when Print completes it.
    fill(QStringLiteral("AmountTendered"), QStringLiteral("300"));
    const Exact change = Exact::parse(QStringLiteral("300")) - (subTotal + tax);
    EXPECT_TRUE(labelShows(QStringLiteral("ChangeDue"), money(change))) << money(change).toStdString();
    shot(QStringLiteral("01-change-due"));

    const int receiptsBefore = cups.completedJobs(receiptQueue);
    const QString ticket = printTheSaleOnTheProgramsRow(sale);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(saleValue(sale, QStringLiteral("payment_method")).toString(), "Cash");
    const QString cashRow = QStringLiteral("FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'shipment_ticket' AND serial_number = %1").arg(sale);
    EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT amount_tendered ") + cashRow)), Exact::parse(QStringLiteral("300")));
    EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT payment_total ") + cashRow)), subTotal + tax);
    // The change as the row keeps it: the tender less the total, each stored to the cent.
    EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT amount_tendered ") + cashRow)) -
                  Exact::fromValue(siteValue(QStringLiteral("SELECT payment_total ") + cashRow)),
              change);
    EXPECT_EQ(Exact::fromValue(siteValue(QStringLiteral("SELECT payment_amount FROM shipment_ticket_payment WHERE serial_number = %1").arg(sale))),
              subTotal + tax);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT payment_method FROM shipment_ticket_payment WHERE serial_number = %1").arg(sale)).toString(), "Cash");
    if (!ticket.isEmpty()) {
        // The shipped receipt: the tender and the change, and each tax on a line of its own.
        const QString text = layoutText(ticket);
        for (const QString &figure : {QStringLiteral("Tendered $300.00"), QStringLiteral("Change $") + change.fixed(2),
                                      QStringLiteral("GST $") + gst.fixed(2), QStringLiteral("PST $") + pst.fixed(2), QStringLiteral("@ 40.40 $")})
            EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << " is not on the ticket:\n" << text.toStdString();
    }
    // The next sale starts with nothing tendered.
    ASSERT_NO_FATAL_FAILURE(weigh(14000));
    press(QStringLiteral("cxButton4")); // New, the switch still on Loading
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1")) == 1; }, 20000))
        << "no open sale after New; " << fails();
    const int next = siteValue(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE parent_serial_number = -1")).toInt();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<ShownThing> field = screen().probe().find(Look::named(QStringLiteral("AmountTendered"), mainWindow()));
        return !field.isEmpty() && field.first().text.isEmpty();
    }, 10000)) << "the tender of the sale before stays in the field";
    shot(QStringLiteral("01-next-sale"));
    // $20 on a larger total is asked about first; No leaves the sale open.
    ASSERT_NO_FATAL_FAILURE(fillTheSale(QStringLiteral("T300"), QStringLiteral("CASH"), QStringLiteral("O300"), QStringLiteral("Counter Cash Sales")));
    ASSERT_NO_FATAL_FAILURE(loadTheFirstLine(next, QStringLiteral("MULCH"), 23000));
    fill(QStringLiteral("AmountTendered"), QStringLiteral("20"));
    press(QStringLiteral("cxButtonPrint"));
    const std::optional<QString> question = screen().answerBox(QStringLiteral("^Confirm"), QStringLiteral("No"), 20000);
    ASSERT_TRUE(question) << "Print completes a sale short of its total without a question; " << fails();
    EXPECT_TRUE(question->startsWith(QStringLiteral("The amount tendered, $20.00, is less than the Sale's total of $"))) << question->toStdString();
    EXPECT_EQ(saleValue(next, QStringLiteral("parent_serial_number")).toInt(), -1) << "the sale stays open";
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_ticket_cash_sale WHERE serial_number = %1").arg(next)), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(receiptQueue) > receiptsBefore; }, 60000)) << "no job on the receipt roll";
    shot(QStringLiteral("02-printed"));
    if (!ticket.isEmpty())
        keepBesideTheScreenshots(ticket, QStringLiteral("ticket.pdf"));
    // The receipt: each line at its total, its quantity, rate and discount, the sale's sums and
    // how it was paid.
    QStringList receipts;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(receipts = pdfsUnder(receiptFolder)).isEmpty(); }, 30000)) << "no PDF of the receipt";
    if (!receipts.isEmpty()) {
        keepBesideTheScreenshots(receipts.last(), QStringLiteral("receipt.pdf"));
        const QString receipt = pdfText(receipts.last());
        const QString figures[] = {QStringLiteral("Screened topsoil"), topsoil.total.fixed(2), QStringLiteral("4.50 t at 32.50, discount 10 %"),
                                   QStringLiteral("Cedar mulch"), mulch.total.fixed(2), QStringLiteral("2.25 t at 40.40, discount 0 %"),
                                   QStringLiteral("Sub-total"), subTotal.fixed(2), QStringLiteral("Tax"), tax.fixed(2),
                                   QStringLiteral("Total"), (subTotal + tax).fixed(2), QStringLiteral("Paid by Cash")};
        for (const QString &figure : figures)
            EXPECT_TRUE(receipt.contains(figure)) << figure.toStdString() << " is not on the receipt:\n" << receipt.toStdString();
    }

    // The day's totals, as the weighing screen counts them, hold the sale's load.
    computer->stop();
    const DayTotals totals = ReadDayTotalsSince(QStringLiteral("shipment_ticket"), firstDay);
    ASSERT_TRUE(totals.error.isEmpty()) << totals.error.toStdString();
    EXPECT_EQ(totals.loads, 1);
    EXPECT_NEAR(totals.quantity, saleValue(sale, QStringLiteral("net_3")).toDouble(), 0.005);

    // Posted at the end of the day: the sale on invoice 5000 and in the QuickBooks file, its
    // lines billed as the books bill them.
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    const QString books = home.filePath(QStringLiteral("Documents/Accounting"));
    const PostingRun run{QStringLiteral("retail"), false, QString(), QStringLiteral("cxRadioButtonQuickBooks"), QStringLiteral("5000"), QStringLiteral("G")};
    const PostingOutcome posted = postTheSales(run, books);
    ASSERT_TRUE(posted.posted) << "the sale is not posted: " << posted.refusal.toStdString();
    EXPECT_EQ(posted.invoices, 1);
    EXPECT_EQ(saleValue(sale, QStringLiteral("invoice_number")).toInt(), 5000);
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_invoice WHERE invoice_number = 5000 AND table_name = 'shipment_ticket'")), 1);
    EXPECT_EQ(QFileInfo(posted.file).absolutePath(), books);
    keepBesideTheScreenshots(posted.file, QStringLiteral("quickbooks.csv"));
    const QList<QStringList> billed = csvLines(posted.file);
    ASSERT_EQ(billed.size(), 3) << "a header and the sale's two lines";
    expectTheBilledLine(billed, QStringLiteral("TOPSOIL"), topsoil, 5000);
    expectTheBilledLine(billed, QStringLiteral("MULCH"), mulch, 5000);

    // The retail invoice the office sends: each line at its amount, the taxes by name, the sums.
    const QString invoice = writeTheInvoicePdf(5000);
    ASSERT_TRUE(QFileInfo::exists(invoice)) << invoice.toStdString();
    keepBesideTheScreenshots(invoice, QStringLiteral("invoice.pdf"));
    const QString printed = pdfText(invoice);
    const QString onTheInvoice[] = {
        QStringLiteral("Invoice No.: 5000"),
        QStringLiteral("Counter Cash Sales"),
        QStringLiteral("TOPSOIL Screened topsoil %1").arg(topsoil.quantity.fixed(2)),
        QStringLiteral("$") + topsoil.subTotal.fixed(2),
        QStringLiteral("MULCH Cedar mulch %1").arg(mulch.quantity.fixed(2)),
        QStringLiteral("$") + mulch.subTotal.fixed(2),
        QStringLiteral("Sub-total $") + subTotal.fixed(2),
        QStringLiteral("Goods and Services Tax TOPSOIL $") + topsoil.taxes.value(QStringLiteral("GST")).fixed(2),
        QStringLiteral("Provincial Sales Tax TOPSOIL $") + topsoil.taxes.value(QStringLiteral("PST")).fixed(2),
        QStringLiteral("Goods and Services Tax MULCH $") + mulch.taxes.value(QStringLiteral("GST")).fixed(2),
        QStringLiteral("Tax Total $") + tax.fixed(2),
        QStringLiteral("Invoice Total $") + (subTotal + tax).fixed(2),
    };
    for (const QString &figure : onTheInvoice)
        EXPECT_TRUE(printed.contains(figure)) << figure.toStdString() << " is not on the invoice:\n" << printed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailCashCustomer, testing::Values(RetailEngine::SQLite, RetailEngine::PostgreSQL, RetailEngine::MariaDB),
                         RetailEngineName);

} // namespace
