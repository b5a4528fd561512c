// A new retail site set up as the README tells it, on a new SQLite database: the program's first
// start with its Getting Started wizard while the site is still of the standard industry, then
// Industry: Retail on the Print Tickets page of the settings window. A sale of two taxed lines
// on the retail screen then reaches the customer with its money to the cent: the ticket printed
// (its PDF copy), the ticket mailed (the PDF attached, on a mail server on loopback) and the
// invoice posted from it, each read back with pdftotext against the sale's rows and the sums
// worked out here by hand.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "Mail/SmtpSinkMail.h"
#include "RetailYard.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The sale by hand: 3 t of topsoil at 32.50 and 3.25 t of mulch at 41.00, both with the 5 %
// goods and services tax, each tax rounded to the cent on its line.
struct HandLine {
    const char *material;
    const char *description;
    const char *quantity; // tons: the line's net pounds / 2000
    const char *rate;
    const char *subTotal; // quantity x rate
    const char *tax;      // 5 % of the sub-total, to the cent
    const char *total;
};
const HandLine topsoil{"TOPSOIL", "Screened topsoil", "3.00", "32.50", "97.50", "4.88", "102.38"};  // 4.875 -> 4.88
const HandLine mulch{"MULCH", "Cedar mulch", "3.25", "41.00", "133.25", "6.66", "139.91"};         // 6.6625 -> 6.66
const QString saleSubTotal = QStringLiteral("230.75");                                            // 97.50 + 133.25
const QString saleTax = QStringLiteral("11.54");                                                  // 4.88 + 6.66
const QString saleTotal = QStringLiteral("242.29");                                               // 230.75 + 11.54

class RetailNewSite : public RetailYard {
protected:
    bool retailBeforeTheFirstStart() const override { return false; }

    void enterTheYardsMasterData() override
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('GST', 'Goods and Services Tax', 0.05, 0, 0)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, payment_terms, contact_email) "
                                "VALUES ('C400', 'Harbour Landscaping', 2, 'buyer@harbour.example')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                                "SELECT row_id, customer_id, 'O400', 'Spring planting' FROM vndrel30_customer WHERE customer_id = 'C400'"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price, taxes_payable) VALUES "
                                "('TOPSOIL', 'Screened topsoil', 'lb', 'IT', 32.50, ';3:GST'), ('MULCH', 'Cedar mulch', 'lb', 'IT', 41.00, ';3:GST')"));
        for (const HandLine *line : {&topsoil, &mulch})
            siteExec(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, ticket_unit, "
                                    "invoice_unit, unit_price, taxes_payable) SELECT row_id, contract_id, '%1', '%1', '%2', 'lb', 'IT', %3, ';3:GST' "
                                    "FROM vndrel30_contract WHERE contract_id = 'O400'")
                         .arg(QLatin1String(line->material), QLatin1String(line->description), QLatin1String(line->rate)));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('T400', 'Harbour pickup')"));
    }

    // The Print Tickets page of the settings window: Industry Retail, and the page left for the
    // home screen; the program says which layouts became the retail ones.
    void makeTheSiteARetailOne()
    {
        ASSERT_NO_FATAL_FAILURE(openTile(QStringLiteral("dxTileControl1ItemSettings")));
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxNavBar1GroupWeighHeader"), mainWindow()))) << fails();
        ASSERT_TRUE(screen().clickNavLink(QStringLiteral("dxNavBar1GroupWeigh_dxNavBar1ItemWeighIn"), mainWindow())) << fails();
        const Look industry = Look::named(QStringLiteral("WeighOutViewType"), mainWindow());
        const std::optional<ShownThing> list = screen().waitForStill(industry);
        ASSERT_TRUE(list) << fails();
        // The list opens on a click; Retail is its sixth entry.
        screen().click(*list);
        QTest::qWait(500);
        shot(QStringLiteral("01-industries"));
        screen().x().key(QStringLiteral("Home"));
        for (int down = 0; down < 5; ++down)
            screen().x().key(QStringLiteral("Down"));
        screen().x().key(QStringLiteral("Return"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<ShownThing> shown = screen().probe().find(industry);
                return !shown.isEmpty() && shown.first().text == QLatin1String("Retail");
            },
            10000))
            << "the industry is not Retail";
        shot(QStringLiteral("01-industry-retail"));
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("BackButton"), mainWindow()))) << fails();
        const std::optional<QString> told = screen().answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"), 30000);
        ASSERT_TRUE(told) << "nothing is told of the layouts; " << fails();
        EXPECT_TRUE(told->contains(QStringLiteral("These layouts were changed to the retail ones:"))) << told->toStdString();
        EXPECT_TRUE(told->contains(QStringLiteral("shipment_ticket): invoice layout Invoice-Retail-2026.fr3"))) << told->toStdString();
        EXPECT_FALSE(told->contains(QStringLiteral("of your own were kept"))) << "a new site has no layouts of its own: " << told->toStdString();
        ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 30000)) << fails();
        EXPECT_EQ(siteValue(QStringLiteral("SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'")).toString(),
                  "Invoice-Retail-2026.fr3");
    }

    void expectTheStoredLine(int sale, const HandLine &line)
    {
        const QString where = saleLines(sale) + QStringLiteral(" AND material_code = '%1'").arg(QLatin1String(line.material));
        const auto cents = [&](const char *column) {
            return QString::number(siteValue(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(column), where)).toDouble(), 'f', 2);
        };
        EXPECT_EQ(cents("item_net"), QLatin1String(line.quantity)) << line.material;
        EXPECT_EQ(cents("item_rate"), QLatin1String(line.rate)) << line.material;
        EXPECT_EQ(cents("item_sub_total"), QLatin1String(line.subTotal)) << line.material;
        EXPECT_EQ(cents("item_tax_total"), QLatin1String(line.tax)) << line.material;
        EXPECT_EQ(cents("item_total"), QLatin1String(line.total)) << line.material;
    }

    // The printed ticket, filed or mailed (the shipped retail receipt): each line with its
    // quantity, rate and amount, the sale's sums with the tax by its name.
    static void expectTheTicketsMoney(const QString &text, const char *what)
    {
        QStringList figures{QStringLiteral("Customer: Harbour Landscaping")};
        for (const HandLine *line : {&topsoil, &mulch})
            figures << QStringLiteral("Material: ") + QLatin1String(line->description) << QStringLiteral("%1 Tons").arg(QLatin1String(line->quantity))
                    << QStringLiteral("@ %1 $%2").arg(QLatin1String(line->rate), QLatin1String(line->subTotal));
        figures << QStringLiteral("Sub-Total $") + saleSubTotal << QStringLiteral("GST $") + saleTax << QStringLiteral("Total $") + saleTotal;
        for (const QString &figure : figures)
            EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << " is not on the " << what << ":\n" << text.toStdString();
    }

    // The sale's weights in its ticket unit, the wizard's pounds (the order names no unit of its
    // own): stored on the header and printed beside their unit, as whole pounds without grouping
    // like every weight of the shipped layouts. 26500 lb on a truck of 14000 lb is 12500 lb net.
    void expectTheTicketsWeights(int sale, const QString &text)
    {
        EXPECT_EQ(saleValue(sale, QStringLiteral("ticket_unit")).toString(), QStringLiteral("lb")) << "the wizard's pounds";
        EXPECT_EQ(saleValue(sale, QStringLiteral("conversion_factor_1")).toDouble(), 1.0);
        EXPECT_EQ(saleValue(sale, QStringLiteral("ticket_gross")).toInt(), 26500);
        EXPECT_EQ(saleValue(sale, QStringLiteral("ticket_tare")).toInt(), 14000);
        EXPECT_EQ(saleValue(sale, QStringLiteral("ticket_net")).toInt(), 12500);
        for (const QString &figure : {QStringLiteral("Gross: 26500 lb\n"), QStringLiteral("Tare: 14000 lb\n"), QStringLiteral("Net: 12500 lb\n")})
            EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << " is not on the printed ticket:\n" << text.toStdString();
    }

    // The attachment of the mail named so, decoded from its base64, written into the folder.
    static QString attachment(const QByteArray &mail, const QString &name, const QString &folder)
    {
        const qsizetype header = mail.indexOf(QByteArrayLiteral("filename=\"") + name.toUtf8() + '"');
        if (header < 0)
            return QString();
        const qsizetype body = mail.indexOf("\r\n\r\n", header);
        const qsizetype end = mail.indexOf("\r\n--", body + 4);
        if (body < 0 || end < 0)
            return QString();
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QByteArray::fromBase64(mail.mid(body + 4, end - body - 4).replace("\r\n", "")));
        return file.fileName();
    }
};

TEST_P(RetailNewSite, TheInvoiceTheTicketAndTheMailCarryTheSalesMoney)
{
    SmtpSink sink;
    SendMailToSink(sink);
    // The README's order: the first start and its wizard at a site of the standard industry,
    // then the industry changed to Retail.
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    EXPECT_EQ(siteValue(QStringLiteral("SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'")).toString(),
              "Invoice-2026-2.fr3")
        << "the first connect made the table at a standard site";
    ASSERT_NO_FATAL_FAILURE(makeTheSiteARetailOne());
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    shot(QStringLiteral("02-retail-screen"));
    computer->stop();
    enterTheYardsMasterData();
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    ASSERT_TRUE(scaleShows(14000)) << screen().shownWindows().toStdString();

    int sale = 0;
    ASSERT_NO_FATAL_FAILURE(weighInTheEmptyTruck(sale));
    ASSERT_NO_FATAL_FAILURE(fillTheSale(QStringLiteral("T400"), QStringLiteral("C400"), QStringLiteral("O400"), QStringLiteral("Harbour Landscaping")));
    // 20000 lb less the truck's 14000 is 3 t of topsoil; the next 6500 lb are 3.25 t of mulch.
    ASSERT_NO_FATAL_FAILURE(loadTheFirstLine(sale, QStringLiteral("TOPSOIL"), 20000));
    ASSERT_NO_FATAL_FAILURE(loadAnotherLine(sale, 1, QStringLiteral("MULCH"), 26500));
    expectTheStoredLine(sale, topsoil);
    expectTheStoredLine(sale, mulch);
    EXPECT_TRUE(screen().waitFor(Look::showing(QLatin1Char('$') + saleTotal, mainWindow()).ofClass(QStringLiteral("QLabel")), 20000))
        << "the screen's total";
    shot(QStringLiteral("03-two-lines"));

    // Print completes the sale: the ticket goes to the default printer through the row the first
    // print makes, its PDF is filed and mailed to the customer.
    const QString filed = printTheSaleOnTheProgramsRow(sale);
    ASSERT_FALSE(filed.isEmpty());
    shot(QStringLiteral("04-printed"));
    keepBesideTheScreenshots(filed, QStringLiteral("ticket.pdf"));
    expectTheTicketsMoney(layoutText(filed), "printed ticket");
    expectTheTicketsWeights(sale, layoutText(filed));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.messages().isEmpty(); }, 30000)) << "no mail of the sale; " << screen().shownWindows().toStdString();
    const QByteArray mail = sink.messages().front();
    EXPECT_TRUE(mail.contains("buyer@harbour.example"));
    const QStringList attached = AttachedFileNames(mail);
    ASSERT_EQ(attached.size(), 1) << attached.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(attached.first(), QFileInfo(filed).fileName());
    QDir().mkpath(home.filePath(QStringLiteral("mailed")));
    const QString mailedFile = attachment(mail, attached.first(), home.filePath(QStringLiteral("mailed")));
    ASSERT_FALSE(mailedFile.isEmpty()) << "the attachment cannot be read";
    keepBesideTheScreenshots(mailedFile, QStringLiteral("mailed.pdf"));
    expectTheTicketsMoney(layoutText(mailedFile), "mailed ticket");

    // Posted at the end of the day on invoice 7000; the invoice the office sends prints each
    // line at its amount, the taxes by name and the sums.
    ASSERT_NO_FATAL_FAILURE(backHome());
    const PostingRun run{QStringLiteral("retail-new-site"), false, QString(), QStringLiteral("cxRadioButtonQuickBooks"), QStringLiteral("7000"),
                         QStringLiteral("G")};
    const PostingOutcome posted = postTheSales(run, home.filePath(QStringLiteral("Documents/Accounting")));
    ASSERT_TRUE(posted.posted) << "the sale is not posted: " << posted.refusal.toStdString();
    EXPECT_EQ(saleValue(sale, QStringLiteral("invoice_number")).toInt(), 7000);
    const QString invoice = writeTheInvoicePdf(7000);
    ASSERT_TRUE(QFileInfo::exists(invoice)) << invoice.toStdString();
    keepBesideTheScreenshots(invoice, QStringLiteral("invoice.pdf"));
    const QString printed = layoutText(invoice);
    QStringList onTheInvoice{QStringLiteral("SALES INVOICE Invoice No.:"), QStringLiteral(" 7000\n"), QStringLiteral("Harbour Landscaping")};
    for (const HandLine *line : {&topsoil, &mulch})
        onTheInvoice << QStringLiteral("%1 %2 %3 %4 $%5")
                            .arg(QLatin1String(line->material), QLatin1String(line->description), QLatin1String(line->quantity),
                                 QLatin1String(line->rate), QLatin1String(line->subTotal))
                     << QStringLiteral("Goods and Services Tax %1 $%2").arg(QLatin1String(line->material), QLatin1String(line->tax));
    onTheInvoice << QStringLiteral("Sub-total $") + saleSubTotal << QStringLiteral("Tax Total $") + saleTax << QStringLiteral("Invoice Total $") + saleTotal;
    for (const QString &figure : onTheInvoice)
        EXPECT_TRUE(printed.contains(figure)) << figure.toStdString() << " is not on the invoice:\n" << printed.toStdString();
}

// The README's road is walked on the embedded database a new site starts with.
INSTANTIATE_TEST_SUITE_P(Engines, RetailNewSite, testing::Values(RetailEngine::SQLite), RetailEngineName);

} // namespace
