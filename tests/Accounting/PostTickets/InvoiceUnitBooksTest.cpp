#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Accounting/XlsxWorkbook.h"
#include "support/TestEnvironment.h"

#include "PostedBooksFixture.h"

namespace {

// A yard whose scale weighs in pounds sells by the metric tonne what its trucks are ticketed in
// pounds: the ticket's net_3 is then in short tons (the pound's second measure), and the invoice
// must bill tonnes at the price per tonne. Every figure below is worked out by hand.
//
//   ticket  material  ticket unit  sold by  net lb  billed on                               amount
//   601     gravel    lb (ton)     MT       40,000  40,000 x 0.00045359237 = 18.14 MT x 12.50   226.75
//   602     gravel    MT           MT       24,000  net_3 10.89 MT (10.886)           x 12.50   136.13 (136.125)
//   603     sand      MT           lb (ton) 30,000  30,000 x 0.0005 = 15.00 ton       x 7.125   106.88 (106.875)
//   604     sand      lb (ton)     lb (ton) 20,000  net_3 10.00 ton                   x 7.125    71.25
//
// Ticket 601 billed on its net_3 would be 20.00 x 12.50 = 250.00, and 603 13.61 x 7.125 = 96.97.
// Invoice 1000, Quarryside Homes: 226.75 + 136.13 + 106.88 + 71.25 = 541.01, no tax.
class InvoiceUnitBooks : public PostedBooksFixture {
protected:
    void SetUp() override
    {
        PostedBooksFixture::SetUp();
        if (!ready())
            return;
        // The pound and the tonne as the imperial unit set ships them.
        addUnit("lb", "Pounds", "lb", "1", "ton", "0.0005");
        addUnit("MT", "Metric Tonnes", "MT", "0.00045359237", "MT", "0.00045359237");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('QUAR', 'Quarryside Homes', 0)");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, "
                      "taxes_payable, ticket_unit, invoice_unit) VALUES ('GRAVEL', 'Gravel', 12.50, 0, 0, '', 'lb', 'MT')");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, "
                      "taxes_payable, ticket_unit, invoice_unit) VALUES ('SAND', 'Sand', 7.125, 0, 0, '', 'MT', 'lb')");
        addTicket(601, "GRAVEL", "lb", "1", "0.0005", "MT", 68000, 28000);
        addTicket(602, "GRAVEL", "MT", "0.00045359237", "0.00045359237", "MT", 52000, 28000);
        addTicket(603, "SAND", "MT", "0.00045359237", "0.00045359237", "lb", 58000, 28000);
        addTicket(604, "SAND", "lb", "1", "0.0005", "lb", 48000, 28000);
        TFrameLayoutPostTickets *f = open();
        chooseExport(f->cxRadioButtonQuickBooks);
        finish(QStringLiteral("1000"), InvoiceDate);
        ASSERT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]") << answerer->texts().join('\n').toStdString();
        quickBooksFile = f->LastImportFileName;
    }

    void addUnit(const char *id, const char *description, const char *label1, const char *factor1, const char *label2, const char *factor2)
    {
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = :u", {QString::fromLatin1(id)});
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, "
                                     "conversion_factor_1, unit_label_2, conversion_factor_2) VALUES (:u, :d, 1, :l1, %1, :l2, %2)")
                          .arg(QLatin1String(factor1), QLatin1String(factor2)),
                      {QString::fromLatin1(id), QString::fromLatin1(description), QString::fromLatin1(label1), QString::fromLatin1(label2)});
    }

    // A ticket as the weighing screen stores it: the weights in pounds, the ticket unit with its
    // factors and the invoice unit of the material; the table's triggers work out net and net_3.
    void addTicket(int number, const char *material, const char *unit, const char *factor1, const char *factor2, const char *invoiceUnit,
                   int gross, int tare)
    {
        db()->execSQL(QStringLiteral("INSERT INTO tickets_a (ml_uuid, ticket_number, parent_serial_number, ticket_date, customer_id, "
                                     "material_code, item, truck_id, gross, tare, ticket_unit, conversion_factor_1, conversion_factor_2, "
                                     "item_uom, item_qty) VALUES (:u, :n, -2, '2026-04-03 09:00:00', 'QUAR', :m, :m, 'T1', :g, :t, :unit, "
                                     "%1, %2, :iu, 0)")
                          .arg(QLatin1String(factor1), QLatin1String(factor2)),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), number, QString::fromLatin1(material), gross, tare,
                       QString::fromLatin1(unit), QString::fromLatin1(invoiceUnit)});
    }

    QString quickBooksFile;
};

TEST_P(InvoiceUnitBooks, TheInvoiceBillsTheInvoiceUnit)
{
    // The tickets keep their nets in their own units.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE ticket_number = 601 AND net = 40000 AND ABS(net_3 - 20) < 0.001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE ticket_number = 603 AND net = 30000 AND ABS(net_3 - 13.61) < 0.001"), 1);

    Exact total;
    EXPECT_EQ(programLines(1000, total), (QStringList{
                                             "601/1 Material GRAVEL: 18.1400 x 12.5000 = 226.7500",
                                             "602/1 Material GRAVEL: 10.8900 x 12.5000 = 136.1300",
                                             "603/1 Material SAND: 15.0000 x 7.1250 = 106.8800",
                                             "604/1 Material SAND: 10.0000 x 7.1250 = 71.2500",
                                         }));
    EXPECT_EQ(total.fixed(2), "541.01");

    const QString paper = pdftotextOf(1000);
    // With a run that keeps pictures, the printed invoice too.
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty() && GetParam() == TicketEngine::SQLite) {
        QDir().mkpath(folder);
        QFile::remove(QDir(folder).filePath(QStringLiteral("invoice-sold-by-another-unit.pdf")));
        QFile::copy(outFolder.filePath(QStringLiteral("Invoice 1000.pdf")), QDir(folder).filePath(QStringLiteral("invoice-sold-by-another-unit.pdf")));
    }
    for (const char *line : {"601 GRAVEL Gravel 18.14 12.5000 226.75", "602 GRAVEL Gravel 10.89 12.5000 136.13",
                             "603 SAND Sand 15.00 7.1250 106.88", "604 SAND Sand 10.00 7.1250 71.25", "Invoice Total 541.01"})
        EXPECT_TRUE(paper.contains(QLatin1String(line))) << line << "\n" << paper.toStdString();

    QStringList drawn;
    for (const SummaryCell &cell : summaryCells())
        drawn << QStringLiteral("%1 [%2] %3").arg(cell.invoice, cell.category.isEmpty() ? QStringLiteral("total") : cell.category, cell.text);
    EXPECT_EQ(drawn, (QStringList{"1000 [1] $541.01", "1000 [total] $541.01"}));
}

// Every import file bills the same lines: the tickets sold by another unit than they were
// ticketed in go to the books in the unit they are sold by.
TEST_P(InvoiceUnitBooks, EveryImportFileBillsTheInvoiceUnit)
{
    const QStringList lines{"1000 601 GRAVEL 18.14 12.5000 226.75", "1000 602 GRAVEL 10.89 12.5000 136.13",
                            "1000 603 SAND 15.00 7.1250 106.88", "1000 604 SAND 10.00 7.1250 71.25"};
    auto rowsOf = [](const QByteArray &bytes, const QStringList &columns) {
        const QStringList fileRows = fileLines(bytes);
        const QStringList header = fileRows.isEmpty() ? QStringList() : csvFields(fileRows.first());
        QStringList rows;
        for (const QString &line : fileRows.mid(1)) {
            const QStringList fields = csvFields(line);
            auto at = [&](int i) { return fields.value(header.indexOf(columns.at(i))); };
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(at(0), at(1), at(2), figure(at(3)).fixed(2), figure(at(4)).fixed(4), figure(at(5)).fixed(2));
        }
        rows.sort();
        return rows;
    };
    EXPECT_EQ(rowsOf(bytesOf(quickBooksFile), {"RefNumber", "Other1", "Item", "Quantity", "ItemRate", "Amount"}), lines);
    EXPECT_EQ(rowsOf(exportAgain(TPostTicketsExportTarget::QuickBooksOnline, false, 1000, 1000),
                     {"InvoiceNo", "Other1", "Item", "Quantity", "ItemRate", "Amount"}),
              lines);
    EXPECT_EQ(rowsOf(exportAgain(TPostTicketsExportTarget::Custom, false, 1000, 1000), {"Invoice", "Other1", "Item", "Quantity", "Price", "Item Total"}),
              lines);

    QStringList maestro;
    for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Maestro, false, 1000, 1000))) {
        const QStringList row = line.split('\t');
        maestro << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(row.value(3), row.value(2), row.value(6), figure(row.value(7)).fixed(2), figure(row.value(8)).fixed(4),
                            figure(row.value(9)).fixed(2));
    }
    maestro.sort();
    EXPECT_EQ(maestro, lines);

    // Sage 50 names the unit each quantity is in.
    const QString sage50 = QString::fromLatin1(exportAgain(TPostTicketsExportTarget::Sage50SalesInvoice, false, 1000, 1000));
    for (const char *text : {"\"GRAVEL\",\"18.1400\",\"12.5000\",\"226.75\"", "\"SAND\",\"15.0000\",\"7.1250\",\"106.88\"", "\"541.01\""})
        EXPECT_TRUE(sage50.contains(QLatin1String(text))) << text << "\n" << sage50.toStdString();

    const Xlsx::Workbook book = Xlsx::Workbook::load(exportAgainFile(TPostTicketsExportTarget::SageExcel, false, 1000, 1000));
    QStringList invoices;
    for (const Xlsx::Sheet &sheet : book.sheets) {
        if (sheet.name != QLatin1String("Invoices"))
            continue;
        for (int c = 0; c < sheet.columnCount(0); ++c)
            if (sheet.cell(0, c) && sheet.cell(0, c)->text == QLatin1String("Amount"))
                for (int r = 1; r < sheet.rowCount(); ++r)
                    invoices << figure(QString::number(sheet.cell(r, c)->number, 'g', 15)).fixed(2);
    }
    EXPECT_EQ(invoices, QStringList{"541.01"});
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceUnitBooks, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
