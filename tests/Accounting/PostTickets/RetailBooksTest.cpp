#include <QPdfDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include "Accounting/Exports/DMQuickBooksRetail.h"
#include "Database/DMDatabase.h"
#include "Accounting/Exports/DMSage50Retail.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Ui/Core/Component.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameLayoutRetailSelectQty.h"

#include "PostedBooksFixture.h"

namespace {

// A retail yard's day: two sales rung up at the counter (its real module prices and taxes each
// line), posted by the Post Tickets wizard at the retail industry, one invoice per sale, then
// the retail invoice printed to PDF and the retail Sage 50 and QuickBooks files written, each
// read back against the books worked out by hand from the sale lines.
//
// The tax list, in the order the lookup reads it (by id): ENV 2.50 per unit of quantity less
// tare, GST 5 %, PST 7 %, QST 9.975 % of the amount and the taxes before it.
//
// Sale 9001 (invoice 9001):
//   GRAVEL 9 less a tare of 3 at 10.00 = 6 x 10.00 = 60.00; ENV 2.50 x 6 = 15.00, GST 3.00
//   SAND 3 at 10.50 = 31.50; GST 1.575 = 1.58 (half away from zero), QST 0.09975 x 33.08 = 3.30
//   items 91.50, taxes 22.88, total 114.38
// Sale 9002 (invoice 9002):
//   FILL 1 at 10.50 twice = 10.50 each; GST 0.525 = 0.53, PST 0.735 = 0.74 each (half cents
//   away from zero, as a till rounds; half to even gave 0.52)
//   ROCK 1 at -20.00 (a credit) = -20.00; GST -1.00
//   items 1.00, taxes 0.53 + 0.53 + 0.74 + 0.74 - 1.00 = 1.54, total 2.54
//   (taxed on the two FILL lines summed, 21.00, GST would be 1.05 and PST 1.47)
class RetailBooks : public PostedBooksFixture {
protected:
    void SetUp() override
    {
        PostedBooksFixture::SetUp();
        if (!ready())
            return;
        // The counter's own windows are answered below; the wizard's once the sales are rung up.
        answerer.reset();
        ASSERT_TRUE(module->CreateTableIfMissing("DMTaxRate", "vndrel30_tax_rate"));
        for (const char *row : {"'ENV', 'Environment levy', 2.5, 1, 0", "'GST', 'GST', 0.05, 0, 0", "'PST', 'PST', 0.07, 0, 0",
                                "'QST', 'QST', 0.09975, 0, 1"})
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES (%1)").arg(QLatin1String(row)));
        DMLookupTables->LoadTaxRates();
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'EA'");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, conversion_factor_2) "
                      "VALUES ('EA', 'Each', 2, 1, 1)");
        DMLookupTables->LoadMeasurementUnits();
        for (const char *row : {"'GRAVEL', 'Crushed gravel', 10, ';3:ENV;3:GST'", "'SAND', 'Washed sand', 10.5, ';3:GST;3:QST'",
                                "'FILL', 'Clean fill', 10.5, ';3:GST;3:PST'", "'ROCK', 'Rip rap', 20, ';3:GST'",
                                "'TOPSOIL', 'Screened topsoil', 32.5, ';3:GST'", "'LIME', 'Agricultural lime', 0.333, ';3:GST'",
                                "'CHIPS', 'Stone chips', 7.125, ';3:GST'"})
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, unit_price, taxes_payable, ticket_unit, "
                                         "invoice_unit) VALUES (%1, 'kg', 'EA')")
                              .arg(QLatin1String(row)));
        // Sold by the ton, and by the load with a minimum charge.
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'TON'");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, conversion_factor_1, "
                      "unit_label_2, conversion_factor_2) VALUES ('TON', 'Tons', 1, 'ton', 0.0005, 'ton', 0.0005)");
        DMLookupTables->LoadMeasurementUnits();
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, taxes_payable, ticket_unit, invoice_unit, "
                      "minimum_charge) VALUES ('STONE', 'Field stone', 18.40, ';3:GST', 'kg', 'TON', 0), "
                      "('LOAM', 'Screened loam', 32.5, ';3:GST', 'kg', 'EA', 50)");
        {
            TWeighOutSettings settings;
            settings.DefaultTicketTable = QStringLiteral("tickets_a");
            settings.DefaultInvoiceUnit = QStringLiteral("EA");
            settings.DefaultTicketUnit = QStringLiteral("kg");
            settings.RetailTotalRoundToRange = -2;
            settings.WeighOutViewType = 5;
            settings.Save();
        }
        QFile::remove(TDMFolderUtils().GetSettingsFolder() + "/" + TDMTicketsRetail::SettingsFileName());
        InstallRetailCopyValuesWindow();
        counter.reset(Ui::Create<TDMTicketsRetail>(nullptr));
        counter->QueryTicketInbound->macroByName("table_name").setAsIdentifier("tickets_a");
        counter->QueryTicketInbound->macroByName("where_clause").setAsRaw(QString());
        counter->QueryTicketInbound->open();
        counter->QueryTicketItem->open();
        // The Copy Values window of a second line, answered with its first choice.
        QObject::connect(&copyValues, &QTimer::timeout, [this] {
            auto *window = QApplication::activeModalWidget();
            if (auto *frame = window ? window->findChild<TFrameLayoutRetailSelectQty *>() : nullptr) {
                ++copyValuesShown;
                frame->cxButton1->click();
            }
        });
        copyValues.start(5);

        ringUp(9001, {{"GRAVEL", 9, 3}, {"SAND", 3, 0}});
        ringUp(9002, {{"FILL", 1, 0}, {"FILL", 1, 0}, {"ROCK", 1, 0, -20}});
        copyValues.stop();
        answerer = std::make_unique<DialogAnswerer>();
        answerer->setClosesOtherDialogs(true);
    }

    void TearDown() override
    {
        copyValues.stop();
        counter.reset();
        TRetailCopyValuesDialog::install(nullptr);
        PostTicketsWizardFixture::TearDown();
    }

    struct Pick {
        const char *material;
        double quantity, tare;
        std::optional<double> rate = {};
        double percent = 0, unitDiscount = 0;
        const char *unit = nullptr; // the line's unit chosen over the one its price source gives
    };
    // A sale of ACME rung up as the operator does: the material picked (the counter prices the
    // line from it), then the quantity and the tare typed; then the sale is completed.
    // A sale of another customer, or one paid at the counter (a payment method), where given.
    void ringUp(int ticketNumber, const QList<Pick> &picks, const QString &customer = QStringLiteral("ACME"), const QString &paidBy = QString())
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, customer_id, "
                      "payment_method) VALUES (:u, :n, -1, :d, :dd, :c, :p)",
                      {uuid, ticketNumber, QDateTime(QDate(2026, 4, 2), QTime(9, 0)), QDate(2026, 4, 2), customer,
                       paidBy.isEmpty() ? QVariant() : QVariant(paidBy)});
        const int serial = db()->execSQLScalar("SELECT serial_number FROM tickets_a WHERE ml_uuid = :u", {uuid}).toInt();
        Data::Query *header = counter->QueryTicketInbound;
        header->close();
        header->open();
        counter->QueryTicketItem->close();
        counter->QueryTicketItem->open();
        ASSERT_TRUE(header->locate("serial_number", serial));
        Data::Query *lines = counter->QueryTicketItem;
        for (const Pick &pick : picks) {
            lines->append();
            lines->fieldByName("material_code")->setAsString(QString::fromLatin1(pick.material));
            if (pick.unit)
                lines->fieldByName("item_uom")->setAsString(QString::fromLatin1(pick.unit));
            lines->fieldByName("item_qty")->setAsFloat(pick.quantity);
            lines->fieldByName("item_tare")->setAsFloat(pick.tare);
            if (pick.rate)
                lines->fieldByName("item_rate")->setAsFloat(*pick.rate);
            if (pick.percent != 0)
                lines->fieldByName("item_discount_pct")->setAsFloat(pick.percent);
            if (pick.unitDiscount != 0)
                lines->fieldByName("item_discount_unit_price")->setAsFloat(pick.unitDiscount);
            lines->post();
        }
        db()->execSQL("UPDATE tickets_a SET parent_serial_number = -2 WHERE serial_number = :s", {serial});
    }

    // Posts every sale, one invoice each numbered as its ticket ("Ticket #"), writing the retail Sage 50 sales-invoice file.
    void post(int invoices = 2)
    {
        TFrameLayoutPostTickets *f = open();
        f->cxCheckBoxGroupByTicket->setChecked(true);
        chooseExport(f->cxRadioButtonSage50SalesInvoice);
        finish(QStringLiteral("500"), QDate(2026, 4, 30));
        ASSERT_EQ(f->cxFormattedLabelInvoiceCount->markup(), QStringLiteral("Total invoices created: [b]%1[/b]").arg(invoices))
            << answerer->texts().join('|').toStdString();
    }

    // The lines of the retail Sage 50 sales-order file of the invoices.
    QStringList sage50OrderLines(int first, int last)
    {
        TDMSage50Retail order;
        order.TableName = QStringLiteral("tickets_a");
        order.TableDescription = QStringLiteral("Yard A");
        order.InvoiceNumberFirst = first;
        order.InvoiceNumberLast = last;
        order.InvoiceDateText = QLocale().toString(QDate(2026, 4, 30), QLocale::ShortFormat);
        order.FolderName = outFolder.path();
        order.CreateSalesOrderFile();
        return impLines(order.FileName);
    }

    // The QuickBooks retail file of the invoices, each line as "RefNumber Item Quantity ItemRate Amount".
    QStringList quickBooksLines(int last)
    {
        TDMQuickBooksRetail books;
        books.TableName = QStringLiteral("tickets_a");
        books.TableDescription = QStringLiteral("Yard A");
        books.InvoiceNumberFirst = 9001;
        books.InvoiceNumberLast = last;
        books.InvoiceDate = DMDatabase->FormatDateForSQL(QDateTime(QDate(2026, 4, 30), QTime()));
        books.TaxCode = QStringLiteral("TAX");
        books.FolderName = outFolder.path();
        books.CreateImportFile();
        QStringList lines = QString::fromLatin1(bytesOf(books.FileName)).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        if (lines.isEmpty())
            return {};
        // RefNumber, Customer, TxnDate, Item, Description, Quantity, ItemRate, Amount.
        EXPECT_EQ(lines[0].split(',').mid(5, 3).join(','), "\"Quantity\",\"ItemRate\",\"Amount\"") << lines[0].toStdString();
        QStringList billed;
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(',');
            billed << QStringList{fields[0], fields[3], fields[5], fields[6], fields[7]}.join(' ').remove('"');
        }
        return billed;
    }

    // The counter's stored figures of the sale lines of a ticket: "item net sub tax total".
    QStringList stored(int ticketNumber)
    {
        QSqlQuery q(db()->database());
        q.prepare("SELECT it.item, it.item_net, it.item_sub_total, it.item_tax_total, it.item_total FROM tickets_a_item it JOIN tickets_a t "
                  "ON t.serial_number = it.parent_serial_number WHERE t.ticket_number = :n ORDER BY it.serial_number");
        q.bindValue(":n", ticketNumber);
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList row{q.value(0).toString()};
            for (int column = 1; column <= 4; ++column)
                row << Data::Decimal::fromDouble(q.value(column).toDouble()).rounded(2, Data::RoundingMode::HalfEven).toString();
            rows << row.join(' ');
        }
        return rows;
    }

    // The retail invoice printed to PDF on the shipped layout; its path, empty when none was written.
    QString printedInvoice(int invoice)
    {
        TDMReportCustomInvoiceRetail report;
        report.LoadInvoiceFormat(TDMFolderUtils().GetDataFolder() + QStringLiteral("/Report/Invoice-Retail-2026.fr3"));
        report.PrepareInvoice(QStringLiteral("tickets_a"), invoice);
        const QString path = outFolder.filePath(QStringLiteral("Invoice %1.pdf").arg(invoice));
        return report.ExportInvoicePDF(path, false) ? path : QString();
    }

    static QString pdfText(const QString &path)
    {
        QPdfDocument doc;
        if (doc.load(path) != QPdfDocument::Error::None)
            return QStringLiteral("<no PDF>");
        QString text;
        for (int page = 0; page < doc.pageCount(); ++page)
            text += doc.getAllText(page).text() + QLatin1Char('\n');
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n')).replace(QChar::LineSeparator, QChar('\n'));
    }

    // Each text found in order, each after the one before it; the ones missing.
    static QStringList missingInOrder(const QString &text, const QStringList &wanted)
    {
        QStringList missing;
        qsizetype from = 0;
        for (const QString &figure : wanted) {
            const qsizetype at = text.indexOf(figure, from);
            if (at < 0)
                missing << figure;
            else
                from = at + figure.size();
        }
        return missing;
    }

    static QStringList impLines(const QString &path)
    {
        QStringList lines = QString::fromLatin1(bytesOf(path)).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    std::unique_ptr<TDMTicketsRetail> counter;
    QTimer copyValues;
    int copyValuesShown = 0;
};

TEST_P(RetailBooks, TheCounterChargesEachLineByTheOneRule)
{
    EXPECT_EQ(copyValuesShown, 3) << "the Copy Values window offers a second line the values of the first";
    EXPECT_EQ(stored(9001), (QStringList{"GRAVEL 6.00 60.00 18.00 78.00", "SAND 3.00 31.50 4.88 36.38"}));
    EXPECT_EQ(stored(9002), (QStringList{"FILL 1.00 10.50 1.27 11.77", "FILL 1.00 10.50 1.27 11.77", "ROCK 1.00 -20.00 -1.00 -21.00"}));
}

TEST_P(RetailBooks, ThePrintedInvoicesAreTheBooksToTheCent)
{
    post();
    TDMReportCustomInvoiceRetail report;
    report.LoadInvoiceFormat(TDMFolderUtils().GetDataFolder() + QStringLiteral("/Report/Invoice-Retail-2026.fr3"));
    struct Case {
        int invoice;
        QStringList lines, taxes;
        const char *subTotal, *taxTotal, *total;
    } cases[] = {
        {9001,
         {"9001 GRAVEL Crushed gravel 6.00 10.00 $60.00", "9001 SAND Washed sand 3.00 10.50 $31.50"},
         {"Environment levy GRAVEL $15.00", "GST GRAVEL $3.00", "GST SAND $1.58", "QST SAND $3.30"},
         "91.50",
         "22.88",
         "114.38"},
        {9002,
         {"9002 FILL Clean fill 1.00 10.50 $10.50", "9002 FILL Clean fill 1.00 10.50 $10.50", "9002 ROCK Rip rap 1.00 -20.00 -$20.00"},
         {"GST FILL $1.06", "PST FILL $1.48", "GST ROCK -$1.00"},
         "1.00",
         "1.54",
         "2.54"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invoice);
        report.PrepareInvoice(QStringLiteral("tickets_a"), c.invoice);
        const QString path = outFolder.filePath(QStringLiteral("Invoice %1.pdf").arg(c.invoice));
        ASSERT_TRUE(report.ExportInvoicePDF(path, false));
        const QString text = pdfText(path);
        // Kept for a person to look at when the shots folder is set.
        if (const QString shots = qEnvironmentVariable("VENDREL_SHOTS_DIR"); !shots.isEmpty() && QDir().mkpath(shots))
            QFile::copy(path, QDir(shots).filePath(QStringLiteral("retail-invoice-%1.pdf").arg(c.invoice)));
        EXPECT_EQ(missingInOrder(text, c.lines), QStringList()) << text.toStdString();
        EXPECT_EQ(missingInOrder(text, c.taxes), QStringList()) << text.toStdString();
        EXPECT_EQ(missingInOrder(text, {QStringLiteral("Sub-total $%1").arg(QLatin1String(c.subTotal)),
                                        QStringLiteral("Tax Total $%1").arg(QLatin1String(c.taxTotal)),
                                        QStringLiteral("Invoice Total $%1").arg(QLatin1String(c.total))}),
                  QStringList())
            << text.toStdString();
    }
}

// The invoice file carries each sale line with the taxes the counter charged it; the order file
// sums a sale's lines of one item and price, and their taxes as charged line by line.
TEST_P(RetailBooks, TheSage50FilesCarryTheSameTaxes)
{
    post();
    const QString invoiceFile = out(QStringLiteral("Yard A Sales Invoice 9001 to 9002.imp"));
    EXPECT_EQ(frame->CreatedFiles, QStringList{invoiceFile});
    EXPECT_EQ(impLines(invoiceFile).mid(3), (QStringList{
                                                "<SalInvoice>",
                                                "\"ACME\",\"0\",,,,,,,,,,",
                                                "\"2\",\"9001\",\"9001\",\"04-30-2026\",,,\"91.50\",\"0.00\"",
                                                "\"GRAVEL\",\"6.0000\",\"10.0000\",\"60.00\",\"ENV\",\"0\",\"0\",\"250.00\",\"15.00\",\"GST\",\"0\","
                                                "\"0\",\"5.00\",\"3.00\"",
                                                "\"SAND\",\"3.0000\",\"10.5000\",\"31.50\",\"GST\",\"0\",\"0\",\"5.00\",\"1.58\",\"QST\",\"0\","
                                                "\"1\",\"9.98\",\"3.30\"",
                                                "</SalInvoice>",
                                                "<SalInvoice>",
                                                "\"ACME\",\"0\",,,,,,,,,,",
                                                "\"3\",\"9002\",\"9002\",\"04-30-2026\",,,\"1.00\",\"0.00\"",
                                                "\"FILL\",\"1.0000\",\"10.5000\",\"10.50\",\"GST\",\"0\",\"0\",\"5.00\",\"0.53\",\"PST\",\"0\","
                                                "\"0\",\"7.00\",\"0.74\"",
                                                "\"FILL\",\"1.0000\",\"10.5000\",\"10.50\",\"GST\",\"0\",\"0\",\"5.00\",\"0.53\",\"PST\",\"0\","
                                                "\"0\",\"7.00\",\"0.74\"",
                                                "\"ROCK\",\"1.0000\",\"-20.0000\",\"-20.00\",\"GST\",\"0\",\"0\",\"5.00\",\"-1.00\"",
                                                "</SalInvoice>",
                                            }));

    const QStringList lines = sage50OrderLines(9001, 9002);
    ASSERT_EQ(lines.size(), 3 + 6 + 6) << lines.join('\n').toStdString();
    // The header's tax groups: every tax of the list with the invoice's total of it.
    EXPECT_EQ(lines[5], "\"2\",\"9001\",\"04-30-2026\",\"04-30-2026\",\"91.50\",\"0.00\",\"ENV\",\"0\",\"0\",\"250.00\",\"15.00\",\"GST\",\"0\","
                        "\"0\",\"5.00\",\"4.58\",\"PST\",\"0\",\"0\",\"7.00\",\"0.00\",\"QST\",\"0\",\"1\",\"9.98\",\"3.30\"");
    EXPECT_EQ(lines[11], "\"2\",\"9002\",\"04-30-2026\",\"04-30-2026\",\"1.00\",\"0.00\",\"ENV\",\"0\",\"0\",\"250.00\",\"0.00\",\"GST\",\"0\","
                         "\"0\",\"5.00\",\"0.06\",\"PST\",\"0\",\"0\",\"7.00\",\"1.48\",\"QST\",\"0\",\"1\",\"9.98\",\"0.00\"");
    const QStringList saleLines = lines.mid(12, 2);
    EXPECT_TRUE(saleLines.contains("\"FILL\",\"2.0000\",\"10.5000\",\"21.00\",\"GST\",\"0\",\"0\",\"5.00\",\"1.06\",\"PST\",\"0\",\"0\",\"7.00\","
                                   "\"1.48\""))
        << saleLines.join('\n').toStdString();
    EXPECT_TRUE(saleLines.contains("\"ROCK\",\"1.0000\",\"-20.0000\",\"-20.00\",\"GST\",\"0\",\"0\",\"5.00\",\"-1.00\"")) << saleLines.join('\n').toStdString();
}

// The QuickBooks file bills each sale line on its charged net (QuickBooks adds the taxes of its
// tax code).
TEST_P(RetailBooks, TheQuickBooksFileBillsTheChargedNets)
{
    post();
    EXPECT_EQ(quickBooksLines(9002), (QStringList{"9001 GRAVEL 6 10 60", "9001 SAND 3 10.5 31.5", "9002 FILL 1 10.5 10.5", "9002 FILL 1 10.5 10.5",
                                                  "9002 ROCK 1 -20 -20"}));
}

// A line sold at a discount is billed at the rate the counter charged it, not at its list rate,
// on the printed invoice and in both files: quantity times rate is the amount to the cent.
//   TOPSOIL 4.5 at 32.50 less 10 % = 29.25; 4.5 x 29.25 = 131.625 = 131.63 (half away from zero); GST 6.5815 = 6.58
//   TOPSOIL 2 at 32.50 less 15 % = 27.625, less 0.50 = 27.125 (the rate is not rounded: the amount
//   is, once); 2 x 27.125 = 54.25; GST 2.7125 = 2.71
TEST_P(RetailBooks, ADiscountedLineIsBilledAtTheRateItWasCharged)
{
    ringUp(9003, {{"TOPSOIL", 4.5, 0, {}, 10}, {"TOPSOIL", 2, 0, {}, 15, 0.5}});
    ASSERT_EQ(stored(9003), (QStringList{"TOPSOIL 4.50 131.63 6.58 138.21", "TOPSOIL 2.00 54.25 2.71 56.96"}));
    post(3);

    TDMReportCustomInvoiceRetail report;
    report.LoadInvoiceFormat(TDMFolderUtils().GetDataFolder() + QStringLiteral("/Report/Invoice-Retail-2026.fr3"));
    report.PrepareInvoice(QStringLiteral("tickets_a"), 9003);
    const QString path = outFolder.filePath(QStringLiteral("Invoice 9003.pdf"));
    ASSERT_TRUE(report.ExportInvoicePDF(path, false));
    if (const QString shots = qEnvironmentVariable("VENDREL_SHOTS_DIR"); !shots.isEmpty() && QDir().mkpath(shots))
        QFile::copy(path, QDir(shots).filePath(QStringLiteral("retail-invoice-discounted-%1.pdf").arg(int(GetParam()))));
    const QString text = pdfText(path);
    EXPECT_EQ(missingInOrder(text, {"9003 TOPSOIL Screened topsoil 4.50 29.25 $131.63", "9003 TOPSOIL Screened topsoil 2.00 27.125 $54.25",
                                    "Sub-total $185.88", "GST TOPSOIL $9.29", "Tax Total $9.29", "Invoice Total $195.17"}),
              QStringList())
        << text.toStdString();

    const QStringList invoiceFile = impLines(out(QStringLiteral("Yard A Sales Invoice 9001 to 9003.imp")));
    const QStringList sold{"\"TOPSOIL\",\"4.5000\",\"29.2500\",\"131.63\",\"GST\",\"0\",\"0\",\"5.00\",\"6.58\"",
                           "\"TOPSOIL\",\"2.0000\",\"27.1250\",\"54.25\",\"GST\",\"0\",\"0\",\"5.00\",\"2.71\""};
    EXPECT_EQ(missingInOrder(invoiceFile.join('\n'), sold), QStringList()) << invoiceFile.join('\n').toStdString();

    // The order file keeps the two prices apart: one line per item and price.
    const QStringList orderLines = sage50OrderLines(9003, 9003).mid(6, 2);
    EXPECT_TRUE(orderLines.contains(sold[0])) << orderLines.join('\n').toStdString();
    EXPECT_TRUE(orderLines.contains(sold[1])) << orderLines.join('\n').toStdString();

    EXPECT_EQ(quickBooksLines(9003).mid(5), (QStringList{"9003 TOPSOIL 4.5 29.25 131.63", "9003 TOPSOIL 2 27.125 54.25"}));
}

// A ticket table added at the yard names the retail invoice layout, which prints a sale's lines
// and totals (the standard layout would print the sale with an invoice total of 0.00).
TEST_P(RetailBooks, ATicketTableAddedAtTheYardPrintsItsInvoicesWithTheRetailLayout)
{
    post();
    {
        std::unique_ptr<TDMTicketNumber> tables(Ui::Create<TDMTicketNumber>(nullptr));
        tables->QueryTicketNumber->open();
        tables->QueryTicketNumber->append();
        tables->QueryTicketNumber->fieldByName("table_name")->setAsString("counter_b");
        tables->QueryTicketNumber->post();
    }
    FreeTicketNumberEventAlerter();
    QSqlQuery row(db()->database());
    ASSERT_TRUE(row.exec("SELECT invoice_path, invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'counter_b'"));
    ASSERT_TRUE(row.next()) << "the new table is registered";
    EXPECT_EQ(row.value(1).toString(), "Invoice-Retail-2026.fr3");
    const QString layout = QDir(row.value(0).toString()).filePath(row.value(1).toString());
    ASSERT_TRUE(QFileInfo(layout).isFile()) << layout.toStdString();

    TDMReportCustomInvoiceRetail report;
    report.LoadInvoiceFormat(layout);
    report.PrepareInvoice(QStringLiteral("tickets_a"), 9001);
    const QString path = outFolder.filePath(QStringLiteral("Invoice 9001.pdf"));
    ASSERT_TRUE(report.ExportInvoicePDF(path, false));
    if (const QString shots = qEnvironmentVariable("VENDREL_SHOTS_DIR"); !shots.isEmpty() && QDir().mkpath(shots))
        QFile::copy(path, QDir(shots).filePath(QStringLiteral("new-table-invoice-%1.pdf").arg(int(GetParam()))));
    const QString text = pdfText(path);
    EXPECT_EQ(missingInOrder(text, {"9001 GRAVEL Crushed gravel 6.00 10.00 $60.00", "Sub-total $91.50", "Invoice Total $114.38"}), QStringList())
        << text.toStdString();
}

// The files that bill a ticket by its header alone would bill each sale with no item and nothing
// to pay (Sage 300: item "" at quantity 0; maestro*: amounts 0; Custom: no line at all). On a
// retail site the export page greys them, saying why; one still chosen (a choice kept from
// before the site was retail) is refused before posting, saying which files carry the sales, and
// nothing is posted; Sage 50 then posts and writes as before.
TEST_P(RetailBooks, TheFilesThatBillOnlyASalesHeaderAreRefusedBeforeAnythingIsPosted)
{
    struct Case {
        const char *file;
        QRadioButton *TFrameLayoutPostTickets::*radio;
    } cases[] = {
        {"Sage 300", &TFrameLayoutPostTickets::cxRadioButtonSage300},
        {"maestro*", &TFrameLayoutPostTickets::cxRadioButtonMaestro},
        {"Custom", &TFrameLayoutPostTickets::cxRadioButtonCustom},
        {"Sage Excel", &TFrameLayoutPostTickets::cxRadioButtonSageExcel},
        {"QuickBooks Online", &TFrameLayoutPostTickets::cxRadioButtonQuickBooksOnline},
    };
    {
        TFrameLayoutPostTickets *f = open();
        wizard()->setActivePageIndex(6);
        f->cxCheckBoxExport->click();
        for (const Case &c : cases) {
            EXPECT_FALSE((f->*c.radio)->isEnabled()) << c.file;
            EXPECT_EQ((f->*c.radio)->toolTip(), QStringLiteral("The %1 file is not written for a retail site: it would bill each sale by its "
                                                               "header, without the materials and amounts of its lines.")
                                                    .arg(QLatin1String(c.file)));
        }
        for (QRadioButton *offered : {f->cxRadioButtonQuickBooks, f->cxRadioButtonSage50SalesOrder, f->cxRadioButtonSage50SalesInvoice})
            EXPECT_TRUE(offered->isEnabled()) << offered->text().toStdString();
        shoot(f, QStringLiteral("post-tickets-retail-export-page-%1").arg(int(GetParam())));
        frame.reset();
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        answerer = std::make_unique<DialogAnswerer>();
        answerer->setClosesOtherDialogs(true);
        TFrameLayoutPostTickets *f = open();
        f->cxCheckBoxGroupByTicket->setChecked(true);
        chooseExport(f->*c.radio);
        f->cxTextEditFileName->setText(QStringLiteral("yard.csv"));
        finish(QStringLiteral("500"), QDate(2026, 4, 30));
        EXPECT_EQ(answerer->texts(),
                  QStringList{QStringLiteral("The %1 file is not written for a retail site: it would bill each sale by its header, without "
                                             "the materials and amounts of its lines.\n\nChoose QuickBooks or Sage 50, whose files carry "
                                             "every line of a sale with its taxes.\n\nNothing has been posted.")
                                  .arg(QLatin1String(c.file))});
        EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 0);
        EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_invoice").toInt(), 0);
        EXPECT_TRUE(frame->CreatedFiles.isEmpty());
        EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files), QStringList());
    }
    answerer = std::make_unique<DialogAnswerer>();
    post();
    EXPECT_EQ(frame->CreatedFiles, QStringList{out(QStringLiteral("Yard A Sales Invoice 9001 to 9002.imp"))});
}

// A counter's day added up by hand, one tax (GST 5 %) on the two sales of the day's end: a sale
// paid in cash at the counter, and one on Hillcrest Paving's account whose lines round.
//   9003 cash:      LIME 3 x 0.333 = 0.999 = 1.00; GST 0.05; total 1.05
//   9004 Hillcrest: CHIPS 2 x 7.125 = 14.25, GST 0.7125 = 0.71; CHIPS 3 x 7.125 = 21.375 = 21.38,
//                   GST 1.069 = 1.07; items 35.63, GST 1.78; total 37.41
// With the two sales before them (114.38 and 2.54) the day bills 155.38 and sells 3 + 5 + 9 + 3
// = 20 each: one unit, so the summary adds the quantities.
TEST_P(RetailBooks, ACounterDayIsTheHandBooksOnEveryPath)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('HILL', 'Hillcrest Paving', 0)");
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('CASH', 'Counter sale', 0)");
    copyValues.start(5);
    ringUp(9003, {{"LIME", 3, 0}}, QStringLiteral("CASH"), QStringLiteral("Cash"));
    ringUp(9004, {{"CHIPS", 2, 0}, {"CHIPS", 3, 0}}, QStringLiteral("HILL"));
    copyValues.stop();
    ASSERT_EQ(stored(9003), (QStringList{"LIME 3.00 1.00 0.05 1.05"}));
    ASSERT_EQ(stored(9004), (QStringList{"CHIPS 2.00 14.25 0.71 14.96", "CHIPS 3.00 21.38 1.07 22.45"}));
    post(4);

    // The printed invoices.
    TDMReportCustomInvoiceRetail report;
    report.LoadInvoiceFormat(TDMFolderUtils().GetDataFolder() + QStringLiteral("/Report/Invoice-Retail-2026.fr3"));
    const std::pair<int, QStringList> printed[] = {
        {9003, {"Counter sale", "9003 LIME Agricultural lime 3.00 0.333 $1.00", "Sub-total $1.00", "GST LIME $0.05", "Tax Total $0.05",
                "Invoice Total $1.05"}},
        {9004, {"Hillcrest Paving", "9004 CHIPS Stone chips 2.00 7.125 $14.25", "9004 CHIPS Stone chips 3.00 7.125 $21.38", "Sub-total $35.63",
                "GST CHIPS $1.78", "Tax Total $1.78", "Invoice Total $37.41"}},
    };
    for (const auto &[invoice, lines] : printed) {
        SCOPED_TRACE(invoice);
        report.PrepareInvoice(QStringLiteral("tickets_a"), invoice);
        const QString path = outFolder.filePath(QStringLiteral("Invoice %1.pdf").arg(invoice));
        ASSERT_TRUE(report.ExportInvoicePDF(path, false));
        const QString text = pdfText(path);
        EXPECT_EQ(missingInOrder(text, lines), QStringList()) << text.toStdString();
    }

    // The receipts the counter prints, on the built-in layout.
    const std::pair<int, QStringList> receipts[] = {
        {9003, {"Customer: Counter sale", "Payment method: Cash", "Material: Agricultural lime", "3.00 Each", "@ 0.333 $1.00",
                "Sub-Total $1.00", "GST $0.05", "Total $1.05"}},
        {9004, {"Customer: Hillcrest Paving", "Material: Stone chips", "2.00 Each", "@ 7.125 $14.25", "Material: Stone chips", "3.00 Each",
                "@ 7.125 $21.38", "Sub-Total $35.63", "GST $1.78", "Total $37.41"}},
    };
    for (const auto &[ticket, lines] : receipts) {
        SCOPED_TRACE(ticket);
        const int serial = db()->execSQLScalar("SELECT serial_number FROM tickets_a WHERE ticket_number = :n", {ticket}).toInt();
        TDMReportCustomTicketRetail receipt;
        receipt.frxPDFExport1->DefaultPath = outFolder.path();
        ASSERT_TRUE(receipt.SelectTicket(serial, QStringLiteral("tickets_a")));
        ASSERT_TRUE(receipt.ExportPDFFormatted(serial));
        const QString text = pdfText(receipt.GetPDFFileName());
        EXPECT_EQ(missingInOrder(text, lines), QStringList()) << text.toStdString();
    }

    // The QuickBooks and Sage 50 files.
    EXPECT_EQ(quickBooksLines(9004).mid(5), (QStringList{"9003 LIME 3 0.333 1", "9004 CHIPS 2 7.125 14.25", "9004 CHIPS 3 7.125 21.38"}));
    const QString invoiceFile = impLines(out(QStringLiteral("Yard A Sales Invoice 9001 to 9004.imp"))).join('\n');
    EXPECT_EQ(missingInOrder(invoiceFile, {"\"Counter sale\"", "\"9003\",\"9003\",\"04-30-2026\",\"Cash\",,\"1.00\"",
                                           "\"LIME\",\"3.0000\",\"0.3330\",\"1.00\",\"GST\",\"0\",\"0\",\"5.00\",\"0.05\"", "\"Hillcrest Paving\"",
                                           "\"9004\",\"9004\",\"04-30-2026\",,,\"35.63\"",
                                           "\"CHIPS\",\"2.0000\",\"7.1250\",\"14.25\",\"GST\",\"0\",\"0\",\"5.00\",\"0.71\"",
                                           "\"CHIPS\",\"3.0000\",\"7.1250\",\"21.38\",\"GST\",\"0\",\"0\",\"5.00\",\"1.07\""}),
              QStringList())
        << invoiceFile.toStdString();
    // The order file sums the two CHIPS lines (5 x 7.125 = 35.625 = 35.63) with the GST charged on them.
    const QStringList orderLines = sage50OrderLines(9004, 9004);
    EXPECT_TRUE(orderLines.contains("\"CHIPS\",\"5.0000\",\"7.1250\",\"35.63\",\"GST\",\"0\",\"0\",\"5.00\",\"1.78\"")) << orderLines.join('\n').toStdString();

    // The Invoices tile's summary of the day: each sale's amounts and quantity, and the
    // day's amounts; last, as it leaves the test in the C locale, whose dates the order file does not read.
    QStringList drawn;
    for (const bool quantities : {false, true})
        for (const SummaryCell &cell : summaryCells(true, quantities ? QStringLiteral("retail-summary-%1").arg(int(GetParam())) : QString(), quantities))
            drawn << QStringLiteral("%1 %2 [%3] %4")
                         .arg(quantities ? "qty" : "amt", (cell.invoice + QLatin1Char(' ') + cell.customer).trimmed(),
                              cell.category.isEmpty() ? QStringLiteral("total") : cell.category, cell.text);
    // GST is the 6th kind of line (after the levy); the day's items are 91.50 + 1.00 + 1.00 + 35.63
    // and its GST 4.58 + 0.06 + 0.05 + 1.78. The summary shows no quantity on the day's row.
    const QStringList wanted{
        "amt 9003 Counter sale [1] $1.00",    "amt 9003 Counter sale [6] $0.05",    "amt 9003 Counter sale [total] $1.05",
        "amt 9004 Hillcrest Paving [1] $35.63", "amt 9004 Hillcrest Paving [6] $1.78", "amt 9004 Hillcrest Paving [total] $37.41",
        "amt day [1] $129.13",                "amt day [6] $6.47",                  "amt day [total] $155.38",
        "qty 9001 ACME [1] 9.00",             "qty 9002 ACME [1] 3.00",             "qty 9003 Counter sale [1] 3.00",
        "qty 9004 Hillcrest Paving [1] 5.00",
    };
    for (const QString &cell : wanted)
        EXPECT_TRUE(drawn.contains(cell)) << cell.toStdString() << "\n" << drawn.join('\n').toStdString();
}

// A sale in two units with a minimum charge, on every path. Hillcrest Paving buys 1 of LOAM
// (32.50 each, minimum charge 50.00), 2.35 tons of STONE (18.40 a ton) and one more STONE that the
// operator sells by the piece (the line's unit changed to Each, at the same 18.40):
//   LOAM 1 x 32.50 = 32.50, below the minimum: billed 50.00 at a rate of 0; GST 2.50; 52.50
//   STONE 2.35 x 18.40 = 43.24; GST 2.162 = 2.16; 45.40
//   STONE 1 x 18.40 = 18.40; GST 0.92; 19.32
//   items 111.64, GST 5.58 (111.64 x 5 % = 5.582, no rounding line), total 117.22.
// Each and tons are no common quantity: the summary shows none for the sale, and the order file
// keeps the two STONE lines apart (one line of 3.35 would add tons to pieces).
TEST_P(RetailBooks, AMinimumChargeAndTwoUnitsOnOneSaleAreTheHandBooks)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('HILL', 'Hillcrest Paving', 0)");
    copyValues.start(5);
    ringUp(9005, {{"LOAM", 1, 0}, {"STONE", 2.35, 0}, {"STONE", 1, 0, {}, 0, 0, "EA"}}, QStringLiteral("HILL"));
    copyValues.stop();
    ASSERT_EQ(stored(9005), (QStringList{"LOAM 1.00 50.00 2.50 52.50", "STONE 2.35 43.24 2.16 45.40", "STONE 1.00 18.40 0.92 19.32"}));
    post(3);

    const QString invoicePdf = printedInvoice(9005);
    ASSERT_FALSE(invoicePdf.isEmpty());
    const QString invoiceText = pdfText(invoicePdf);
    EXPECT_EQ(missingInOrder(invoiceText, {"Hillcrest Paving", "9005 LOAM Screened loam 1.00 0.00 $50.00", "9005 STONE Field stone 2.35 18.40 $43.24",
                                           "9005 STONE Field stone 1.00 18.40 $18.40", "Sub-total $111.64", "GST LOAM $2.50", "GST STONE $3.08",
                                           "Tax Total $5.58", "Invoice Total $117.22"}),
              QStringList())
        << invoiceText.toStdString();

    const int serial = db()->execSQLScalar("SELECT serial_number FROM tickets_a WHERE ticket_number = 9005").toInt();
    TDMReportCustomTicketRetail receipt;
    receipt.frxPDFExport1->DefaultPath = outFolder.path();
    ASSERT_TRUE(receipt.SelectTicket(serial, QStringLiteral("tickets_a")));
    ASSERT_TRUE(receipt.ExportPDFFormatted(serial));
    const QString receiptText = pdfText(receipt.GetPDFFileName());
    EXPECT_EQ(missingInOrder(receiptText, {"Material: Screened loam", "1.00 Each", "@ 0.00 $50.00", "Material: Field stone", "2.35 Tons", "@ 18.40 $43.24", "Material: Field stone", "1.00 Each", "@ 18.40 $18.40",
                                           "Sub-Total $111.64", "GST $5.58", "Total $117.22"}),
              QStringList())
        << receiptText.toStdString();

    EXPECT_EQ(quickBooksLines(9005).mid(5), (QStringList{"9005 LOAM 1 0 50", "9005 STONE 2.35 18.4 43.24", "9005 STONE 1 18.4 18.4"}));
    const QString invoiceFile = impLines(out(QStringLiteral("Yard A Sales Invoice 9001 to 9005.imp"))).join('\n');
    EXPECT_EQ(missingInOrder(invoiceFile, {"\"Hillcrest Paving\"", "\"9005\",\"9005\",\"04-30-2026\",,,\"111.64\"",
                                           "\"LOAM\",\"1.0000\",\"0.0000\",\"50.00\",\"GST\",\"0\",\"0\",\"5.00\",\"2.50\"",
                                           "\"STONE\",\"2.3500\",\"18.4000\",\"43.24\",\"GST\",\"0\",\"0\",\"5.00\",\"2.16\"",
                                           "\"STONE\",\"1.0000\",\"18.4000\",\"18.40\",\"GST\",\"0\",\"0\",\"5.00\",\"0.92\""}),
              QStringList())
        << invoiceFile.toStdString();
    QStringList orderLines;
    for (const QString &line : sage50OrderLines(9005, 9005))
        if (line.startsWith(QLatin1String("\"LOAM\"")) || line.startsWith(QLatin1String("\"STONE\"")))
            orderLines << line;
    orderLines.sort();
    EXPECT_EQ(orderLines, (QStringList{"\"LOAM\",\"1.0000\",\"0.0000\",\"50.00\",\"GST\",\"0\",\"0\",\"5.00\",\"2.50\"",
                                       "\"STONE\",\"1.0000\",\"18.4000\",\"18.40\",\"GST\",\"0\",\"0\",\"5.00\",\"0.92\"",
                                       "\"STONE\",\"2.3500\",\"18.4000\",\"43.24\",\"GST\",\"0\",\"0\",\"5.00\",\"2.16\""}));

    // The summary as the Invoices tile draws it: the sale's amounts, and no quantity for it.
    QStringList drawn;
    for (const bool quantities : {false, true})
        for (const SummaryCell &cell : summaryCells(true, quantities ? QStringLiteral("retail-two-units-%1").arg(int(GetParam())) : QString(), quantities))
            if (cell.invoice == QLatin1String("9005"))
                drawn << QStringLiteral("%1 [%2] %3").arg(quantities ? "qty" : "amt", cell.category.isEmpty() ? QStringLiteral("total") : cell.category,
                                                          cell.text);
    EXPECT_EQ(drawn, (QStringList{"amt [1] $111.64", "amt [6] $5.58", "amt [total] $117.22"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailBooks, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
