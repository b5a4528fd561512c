#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Accounting/Screens/FrameGridLoadSummary.h"
#include "Accounting/XlsxWorkbook.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Sys/Program/VdError.h"
#include "support/TestEnvironment.h"

#include "PostedBooksFixture.h"

namespace {

// One day at a small yard whose scale weighs in pounds, posted by the Post Tickets wizard, against
// the office's books worked out by hand: every figure below is a literal, none is computed here.
//
// Hillcrest Paving buys on order O7 (its gravel at 12.35 a metric tonne, its sand at 7.125 a
// short ton) hauled to zone 2 at 1.85 a unit with a minimum charge of 40.00; Riverside Farms buys
// without an order at the materials' prices (lime at 0.333 a pound, gravel at 12.35 a tonne). GST
// of 5 % on every line. Ticket 503 was keyed in by hand (both weights manual); ticket 504 was
// deleted before posting and bills nothing.
//
//   ticket  customer   material  net lb  billed on                     material         haulage
//   501     Hillcrest  gravel    41,660  41,660 x 0.00045359237 18.90 t  x 12.35 233.42   34.97, minimum 40.00
//   502     Hillcrest  sand      52,300  52,300 x 0.0005 = 26.15 ton   x 7.125 186.32   x 1.85 48.38
//   503     Hillcrest  sand      35,000  17.50 ton                     x 7.125 124.69   32.38, minimum 40.00
//   504     Hillcrest  gravel    40,000  deleted
//   505     Riverside  lime       2,545  2,545 lb                      x 0.333 847.49 (847.485)
//   506     Riverside  lime       1,245  1,245 lb                      x 0.333 414.59 (414.585)
//   507     Riverside  gravel    24,000  10.89 t (10.886)              x 12.35 134.49 (134.4915)
//
// Invoice 1000, Hillcrest: lines 544.43 + haulage 128.38 = 672.81; GST per line 11.67 + 2.00 +
// 9.32 + 2.42 + 6.23 + 2.00 = 33.64 = 672.81 x 5 % (33.6405); total 706.45.
// Invoice 1001, Riverside: lines 1,396.57; GST per line 42.37 (42.3745) + 20.73 (20.7295) + 6.72
// (6.7245) = 69.82, the invoice's 1,396.57 x 5 % = 69.8285 is 69.83: a rounding line of 0.01;
// total 1,466.40.
// The day: 2,069.38 before tax, GST 103.47, 2,172.85 billed.
class HandBooksCheck : public PostedBooksFixture {
protected:
    void SetUp() override
    {
        PostedBooksFixture::SetUp();
        if (!ready())
            return;
        addSite();
        addDay();
        beforePosting();
        post();
    }

    // What the site changes before the day is posted.
    virtual void beforePosting() {}

    void addSite()
    {
        db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('GST', 'GST', 0.05, 0, 0)");
        DMLookupTables->LoadTaxRates();
        // Short tons and metric tonnes from pounds, and pounds by the pound for what is sold so.
        addUnit("TON", "Tons", "ton", "0.0005");
        addUnit("MT", "Metric Tonnes", "MT", "0.00045359237");
        addUnit("LBS", "Pounds", "lb", "1");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('HILL', 'Hillcrest Paving', 0)");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('RIVR', 'Riverside Farms', 0)");
        for (const char *sql : {
                 "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES ('GRAVEL', 'Gravel', 12.35, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES ('SAND', 'Sand', 7.125, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES ('LIME', 'Agricultural lime', 0.333, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_contract (contract_id, customer_id, description) VALUES ('O7', 'HILL', 'Hill Road')",
                 "INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                 "minimum_charge, taxes_payable) VALUES ('O7', 'GRAVEL', 'GRAVEL', 'Gravel on order', 12.35, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                 "minimum_charge, taxes_payable) VALUES ('O7', 'SAND', 'SAND', 'Sand on order', 7.125, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, description, charge_rate, charge_fee, minimum_charge, "
                 "taxes_payable) VALUES ('O7', 'Z2', 'TRI', 'Haul to zone 2', 1.85, 0, 40, ';3:GST')",
             })
            db()->execSQL(QString::fromLatin1(sql));
    }

    void addUnit(const char *id, const char *description, const char *label, const char *factor)
    {
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = :u", {QString::fromLatin1(id)});
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, "
                                     "conversion_factor_1, unit_label_2, conversion_factor_2) VALUES (:u, :d, 1, :l, %1, :l, %1)")
                          .arg(QLatin1String(factor)),
                      {QString::fromLatin1(id), QString::fromLatin1(description), QString::fromLatin1(label)});
    }

    // A ticket as the weighing screen stores it: gross and tare in pounds, the ticket unit and its
    // factors; the table's triggers work out the net and the net in the ticket unit (net_3).
    void addTicket(int number, const char *customer, const char *material, const char *unit, const char *factor, int gross, int tare,
                   bool onOrder, bool manual = false)
    {
        const QVariant none(QMetaType(QMetaType::QString));
        db()->execSQL(QStringLiteral("INSERT INTO tickets_a (ml_uuid, ticket_number, parent_serial_number, ticket_date, customer_id, "
                                     "contract_id, material_code, item, zone, vehicle_type, truck_id, gross, tare, ticket_unit, "
                                     "conversion_factor_1, conversion_factor_2, item_uom, item_qty, manual_gross, manual_tare) "
                                     "VALUES (:u, :n, -2, '2026-04-03 09:00:00', :c, :o, :m, :m, :z, 'TRI', 'T1', :g, :t, :unit, %1, %1, "
                                     ":unit, 0, :mg, :mt)")
                          .arg(QLatin1String(factor)),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), number, QString::fromLatin1(customer),
                       onOrder ? QVariant(QStringLiteral("O7")) : none, QString::fromLatin1(material),
                       onOrder ? QVariant(QStringLiteral("Z2")) : none, gross, tare, QString::fromLatin1(unit), manual ? 1 : 0,
                       manual ? 1 : 0});
    }

    void addDay()
    {
        addTicket(501, "HILL", "GRAVEL", "MT", "0.00045359237", 70120, 28460, true);
        addTicket(502, "HILL", "SAND", "TON", "0.0005", 80300, 28000, true);
        addTicket(503, "HILL", "SAND", "TON", "0.0005", 63000, 28000, true, true);
        addTicket(504, "HILL", "GRAVEL", "MT", "0.00045359237", 68000, 28000, true);
        addTicket(505, "RIVR", "LIME", "LBS", "1", 30125, 27580, false);
        addTicket(506, "RIVR", "LIME", "LBS", "1", 28825, 27580, false);
        addTicket(507, "RIVR", "GRAVEL", "MT", "0.00045359237", 52000, 28000, false);
        // Ticket 504 deleted as the ticket editor deletes it: the table keeps a copy of it aside.
        openTickets(QStringLiteral("WHERE ticket_number = 504"));
        ASSERT_EQ(query()->recordCount(), 1);
        query()->deleteRecord();
        query()->close();
        ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted WHERE ticket_number = 504"), 1);
    }

    // The accounting package the posting run writes its import file for.
    virtual QRadioButton *postedTarget(TFrameLayoutPostTickets *f) { return f->cxRadioButtonQuickBooks; }

    void post()
    {
        TFrameLayoutPostTickets *f = open();
        chooseExport(postedTarget(f));
        finish(QStringLiteral("1000"), InvoiceDate);
        ASSERT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]2[/b]") << answerer->texts().join('\n').toStdString();
        quickBooksFile = f->LastImportFileName;
    }

    // The rows of a CSV import file whose header names the columns, each as the named columns'
    // texts, figures in exact decimals to the cent.
    static QStringList csvRows(const QByteArray &bytes, const QStringList &columns, const QStringList &figures)
    {
        const QStringList lines = fileLines(bytes);
        if (lines.isEmpty())
            return {QStringLiteral("(empty file)")};
        const QStringList header = csvFields(lines.first());
        QStringList rows;
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = csvFields(line);
            QStringList row;
            for (const QString &column : columns) {
                const QString value = fields.value(header.indexOf(column));
                row << (figures.contains(column) ? figure(value).fixed(column == QLatin1String("ItemRate") || column == QLatin1String("Price") ? 4 : 2) : value);
            }
            rows << row.join(QLatin1Char(' '));
        }
        return rows;
    }

    QString quickBooksFile;
};

TEST_P(HandBooksCheck, TheInvoiceLinesAreTheHandBooks)
{
    // The deleted ticket is posted nowhere; the six others carry their invoice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE ticket_number = 504"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number = 1000"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number = 1001"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted WHERE invoice_number IS NOT NULL"), 0);

    Exact hill, riverside;
    EXPECT_EQ(programLines(1000, hill), (QStringList{
                                            "501/1 Material GRAVEL: 18.9000 x 12.3500 = 233.4200",
                                            "501/3 Delivery Z2: 18.9000 x 0.0000 = 40.0000",
                                            "501/5 Tax: Amount GST: 233.4200 x 0.0500 = 11.6700",
                                            "501/5 Tax: Amount GST: 40.0000 x 0.0500 = 2.0000",
                                            "502/1 Material SAND: 26.1500 x 7.1250 = 186.3200",
                                            "502/3 Delivery Z2: 26.1500 x 1.8500 = 48.3800",
                                            "502/5 Tax: Amount GST: 186.3200 x 0.0500 = 9.3200",
                                            "502/5 Tax: Amount GST: 48.3800 x 0.0500 = 2.4200",
                                            "503/1 Material SAND: 17.5000 x 7.1250 = 124.6900",
                                            "503/3 Delivery Z2: 17.5000 x 0.0000 = 40.0000",
                                            "503/5 Tax: Amount GST: 124.6900 x 0.0500 = 6.2300",
                                            "503/5 Tax: Amount GST: 40.0000 x 0.0500 = 2.0000",
                                        }));
    EXPECT_EQ(hill.fixed(2), "706.45");
    EXPECT_EQ(programLines(1001, riverside), (QStringList{
                                                 "505/1 Material LIME: 2545.0000 x 0.3330 = 847.4900",
                                                 "505/5 Tax: Amount GST: 847.4900 x 0.0500 = 42.3700",
                                                 "506/1 Material LIME: 1245.0000 x 0.3330 = 414.5900",
                                                 "506/5 Tax: Amount GST: 414.5900 x 0.0500 = 20.7300",
                                                 "507/1 Material GRAVEL: 10.8900 x 12.3500 = 134.4900",
                                                 "507/5 Tax: Amount GST: 134.4900 x 0.0500 = 6.7200",
                                                 "507/5 Tax: Rounding GST: 0.0000 x 0.0500 = 0.0100",
                                             }));
    EXPECT_EQ(riverside.fixed(2), "1466.40");
}

// The invoices as the shipped layout prints them, read back with pdftotext.
TEST_P(HandBooksCheck, ThePrintedInvoicesAreTheHandBooks)
{
    struct Case {
        int invoice;
        QStringList lines;
    };
    const Case cases[] = {
        {1000,
         {"Hillcrest Paving", "501 GRAVEL Gravel on order 18.90 12.3500 233.42", "501 Z2 Haul to zone 2 18.90 0.0000 40.00",
          "502 SAND Sand on order 26.15 7.1250 186.32", "502 Z2 Haul to zone 2 26.15 1.8500 48.38",
          "503 SAND Sand on order 17.50 7.1250 124.69", "503 Z2 Haul to zone 2 17.50 0.0000 40.00", "GST 672.81 0.0500 33.64",
          "Invoice Total 706.45"}},
        {1001,
         {"Riverside Farms", "505 LIME Agricultural lime 2,545.00 0.3330 847.49", "506 LIME Agricultural lime 1,245.00 0.3330 414.59",
          "507 GRAVEL Gravel 10.89 12.3500 134.49", "GST 1,396.57 0.0500 69.82", "GST rounding 0.00 0.0500 0.01",
          "Invoice Total 1,466.40"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invoice);
        const QString paper = pdftotextOf(c.invoice);
        for (const QString &line : c.lines)
            EXPECT_TRUE(paper.contains(line)) << line.toStdString() << "\n" << paper.toStdString();
        EXPECT_FALSE(paper.contains(QLatin1String("504"))) << "the deleted ticket\n" << paper.toStdString();
    }
}

// The Invoices tile's summary as its grid draws it: per invoice (one a customer) each kind of
// line, the invoice's total, and the day's; the Reports tile's "Loads by Material" of the day.
TEST_P(HandBooksCheck, TheSummariesAreTheHandBooks)
{
    QStringList drawn;
    for (const SummaryCell &cell : summaryCells(true, QStringLiteral("invoices-summary-%1").arg(int(GetParam()))))
        drawn << QStringLiteral("%1 [%2] %3").arg((cell.invoice + QLatin1Char(' ') + cell.customer).trimmed(),
                                                   cell.category.isEmpty() ? QStringLiteral("total") : cell.category, cell.text);
    EXPECT_EQ(drawn, (QStringList{
                         "1000 Hillcrest Paving [1] $544.43",
                         "1000 Hillcrest Paving [3] $128.38",
                         "1000 Hillcrest Paving [5] $33.64",
                         "1000 Hillcrest Paving [total] $706.45",
                         "1001 Riverside Farms [1] $1,396.57",
                         "1001 Riverside Farms [5] $69.83",
                         "1001 Riverside Farms [total] $1,466.40",
                         "day [1] $1,941.00",
                         "day [3] $128.38",
                         "day [5] $103.47",
                         "day [total] $2,172.85",
                     }));

    // The Quantity column adds nets only in one unit: Hillcrest's tonnes and short tons (18.90 MT +
    // 26.15 ton + 17.50 ton) and Riverside's pounds and tonnes (2,545 lb + 1,245 lb + 10.89 MT) are
    // no quantity, and neither is the day's.
    QStringList quantities;
    for (const SummaryCell &cell : summaryCells(true, QString(), true))
        quantities << QStringLiteral("%1 [%2] %3").arg(cell.invoice, cell.category, cell.text);
    EXPECT_EQ(quantities, QStringList());

    // The shipped load summary, as the Reports tile runs it over the day's tickets.
    QTemporaryDir reports;
    module->SetReportsFolderName(reports.path());
    const char *engineFolder = GetParam() == TicketEngine::SQLite ? "SQLite" : GetParam() == TicketEngine::PostgreSQL ? "PG" : "MySQL";
    const QDir shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports").arg(QLatin1String(engineFolder)));
    for (const char *name : {"Loads by Material.sql", "ReportQuery_Labels.ini"})
        ASSERT_TRUE(QFile::copy(shipped.filePath(QLatin1String(name)), QDir(reports.path()).filePath(QLatin1String(name)))) << name;
    RegisterGridLoadSummaryScreen();
    const TTileScreen *tile = TileScreens::Find(QStringLiteral("TFrameGridLoadSummary"));
    ASSERT_TRUE(tile);
    TTileScreenContext context;
    context.mainWindow = host.get();
    std::unique_ptr<TFrameGridLoadSummary> screen(qobject_cast<TFrameGridLoadSummary *>(tile->create(context)));
    ASSERT_TRUE(screen);
    screen->FrameTicketDateFilter->SelectDays(QDate(2026, 4, 3), 1);
    ASSERT_TRUE(screen->ReportQuery->isActive()) << screen->cxMemoSQLText->toPlainText().toStdString();
    QStringList loads;
    for (screen->ReportQuery->first(); !screen->ReportQuery->eof(); screen->ReportQuery->next())
        loads << screen->ReportQuery->fieldByName(QStringLiteral("material"))->asString() + QLatin1Char(' ') +
                     screen->ReportQuery->fieldByName(QStringLiteral("loads"))->asString() + QLatin1Char(' ') +
                     screen->ReportQuery->fieldByName(QStringLiteral("net_total"))->asString();
    EXPECT_EQ(loads, (QStringList{"GRAVEL 2 65660", "LIME 2 3790", "SAND 2 87300"}));
    screen.reset();
    TileScreens::Unregister(QStringLiteral("TFrameGridLoadSummary"));
}

// Every import file the export step writes, read back: the lines each carries are the invoice's
// lines to the cent, and what a file sums is the invoice's sum.
TEST_P(HandBooksCheck, EveryImportFileIsTheHandBooks)
{
    // QuickBooks, both targets: the rate lines as the invoice bills them; QuickBooks taxes the
    // invoice by its tax code (672.81 and 1,396.57 at 5 % are the invoices' 33.64 and 69.83).
    const QStringList quickBooksLines{
        "1000 501 3 Z2 18.90 0.0000 40.00",       "1000 502 3 Z2 26.15 1.8500 48.38",     "1000 503 3 Z2 17.50 0.0000 40.00",
        "1000 501 1 GRAVEL 18.90 12.3500 233.42", "1000 502 1 SAND 26.15 7.1250 186.32",  "1000 503 1 SAND 17.50 7.1250 124.69",
        "1001 505 1 LIME 2545.00 0.3330 847.49",  "1001 506 1 LIME 1245.00 0.3330 414.59", "1001 507 1 GRAVEL 10.89 12.3500 134.49",
    };
    const QStringList figures{"Quantity", "ItemRate", "Amount"};
    const std::pair<QByteArray, QString> quickBooksFiles[] = {
        {bytesOf(quickBooksFile), QStringLiteral("RefNumber")},
        {exportAgain(TPostTicketsExportTarget::QuickBooksOnline, false, 1000, 1001), QStringLiteral("InvoiceNo")}};
    for (const auto &[bytes, invoiceColumn] : quickBooksFiles) {
        QStringList rows = csvRows(bytes, {invoiceColumn, "Other1", "Other2", "Item", "Quantity", "ItemRate", "Amount"}, figures);
        rows.sort();
        QStringList expected = quickBooksLines;
        expected.sort();
        EXPECT_EQ(rows, expected) << bytes.toStdString();
    }

    // Custom: the same lines under its own column names.
    {
        const QByteArray bytes = exportAgain(TPostTicketsExportTarget::Custom, false, 1000, 1001);
        QStringList rows = csvRows(bytes, {"Invoice", "Other1", "Other2", "Item", "Quantity", "Price", "Item Total"}, {"Quantity", "Price", "Item Total"});
        rows.sort();
        QStringList expected = quickBooksLines;
        expected.sort();
        EXPECT_EQ(rows, expected) << bytes.toStdString();
    }

    // maestro*: each ticket's material line, tab-separated.
    {
        QStringList rows;
        for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Maestro, false, 1000, 1001))) {
            const QStringList row = line.split('\t');
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(row.value(3), row.value(2), row.value(6), figure(row.value(7)).fixed(2), figure(row.value(8)).fixed(4),
                             figure(row.value(9)).fixed(2));
        }
        rows.sort();
        EXPECT_EQ(rows, (QStringList{"1000 501 GRAVEL 18.90 12.3500 233.42", "1000 502 SAND 26.15 7.1250 186.32",
                                     "1000 503 SAND 17.50 7.1250 124.69", "1001 505 LIME 2545.00 0.3330 847.49",
                                     "1001 506 LIME 1245.00 0.3330 414.59", "1001 507 GRAVEL 10.89 12.3500 134.49"}));
    }

    // Sage Excel: the material lines and each invoice's sum of them.
    {
        const Xlsx::Workbook book = Xlsx::Workbook::load(exportAgainFile(TPostTicketsExportTarget::SageExcel, false, 1000, 1001));
        QStringList lines, invoices;
        for (const Xlsx::Sheet &sheet : book.sheets) {
            auto cellText = [&sheet](int row, const char *column) {
                for (int c = 0; c < sheet.columnCount(0); ++c)
                    if (sheet.cell(0, c) && sheet.cell(0, c)->text == QLatin1String(column)) {
                        const Xlsx::Cell *cell = sheet.cell(row, c);
                        return !cell ? QString() : cell->kind == Xlsx::Cell::Kind::Text ? cell->text : QString::number(cell->number, 'g', 15);
                    }
                return QStringLiteral("(no column %1)").arg(QLatin1String(column));
            };
            for (int r = 1; r < sheet.rowCount(); ++r) {
                if (sheet.name == QLatin1String("Lines"))
                    lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(cellText(r, "InvoiceNumber"), cellText(r, "TicketNumber"), cellText(r, "MaterialID"),
                                      figure(cellText(r, "Quantity")).fixed(2), figure(cellText(r, "Rate")).fixed(4),
                                      figure(cellText(r, "Amount")).fixed(2));
                else if (sheet.name == QLatin1String("Invoices"))
                    invoices << QStringLiteral("%1 %2 %3").arg(cellText(r, "InvoiceNumber"), cellText(r, "Tickets"),
                                                              figure(cellText(r, "Amount")).fixed(2));
            }
        }
        lines.sort();
        EXPECT_EQ(lines, (QStringList{"1000 501 GRAVEL 18.90 12.3500 233.42", "1000 502 SAND 26.15 7.1250 186.32",
                                      "1000 503 SAND 17.50 7.1250 124.69", "1001 505 LIME 2545.00 0.3330 847.49",
                                      "1001 506 LIME 1245.00 0.3330 414.59", "1001 507 GRAVEL 10.89 12.3500 134.49"}));
        EXPECT_EQ(invoices, (QStringList{"1000 3 544.43", "1001 3 1396.57"}));
    }

    // Sage 50: each line with its GST group and the invoices' totals as billed.
    {
        const QString sage50 = QString::fromLatin1(exportAgain(TPostTicketsExportTarget::Sage50SalesInvoice, false, 1000, 1001));
        for (const char *text : {"\"GRAVEL\",\"18.9000\",\"12.3500\",\"233.42\",\"GST\",\"0\",\"0\",\"5.00\",\"11.67\"",
                                 "\"Z2\",\"18.9000\",\"0.0000\",\"40.00\",\"GST\",\"0\",\"0\",\"5.00\",\"2.00\"",
                                 "\"SAND\",\"26.1500\",\"7.1250\",\"186.32\",\"GST\",\"0\",\"0\",\"5.00\",\"9.32\"",
                                 "\"Z2\",\"26.1500\",\"1.8500\",\"48.38\",\"GST\",\"0\",\"0\",\"5.00\",\"2.42\"",
                                 "\"Z2\",\"17.5000\",\"0.0000\",\"40.00\",\"GST\",\"0\",\"0\",\"5.00\",\"2.00\"",
                                 "\"SAND\",\"17.5000\",\"7.1250\",\"124.69\",\"GST\",\"0\",\"0\",\"5.00\",\"6.23\"",
                                 "\"LIME\",\"2545.0000\",\"0.3330\",\"847.49\",\"GST\",\"0\",\"0\",\"5.00\",\"42.37\"",
                                 "\"LIME\",\"1245.0000\",\"0.3330\",\"414.59\",\"GST\",\"0\",\"0\",\"5.00\",\"20.73\"",
                                 "\"GRAVEL\",\"10.8900\",\"12.3500\",\"134.49\",\"GST\",\"0\",\"0\",\"5.00\",\"6.72\"",
                                 "\"GST\",\"0.0000\",\"0.0000\",\"0.00\",\"GST\",\"0\",\"0\",\"5.00\",\"0.01\"", "\"706.45\"", "\"1466.40\""})
            EXPECT_TRUE(sage50.contains(QLatin1String(text))) << text << "\n" << sage50.toStdString();
    }
}

// Sage 300 is handed quantities and prices every line itself, from its own price list (kept here
// at the yard's prices). Invoice 1000 bills two hauls at their minimum charge, which no quantity
// carries: the file is refused, naming both, and nothing is written.
// Once the order's minimum is taken off, invoice 1000 bills its hauls at 1.85 a unit: 18.90 MT
// 34.97 (34.965), 26.15 ton 48.38, 17.50 ton 32.38 (32.375); with the material 544.43 that is
// 660.16, GST 33.01 (no rounding line), total 693.17. The orders price to those lines to the
// cent, a haul line per ticket: one row for the zone would have added tonnes to short tons
// (62.55) and priced 115.72, a cent short. Invoice 1001: 847.49 + 414.59 + 134.49 = 1,396.57.
TEST_P(HandBooksCheck, Sage300PricesWhatTheInvoicesBill)
{
    const QDir folder(QDir(outFolder.path()).filePath(QString::number(int(TPostTicketsExportTarget::Sage300))));
    try {
        exportAgain(TPostTicketsExportTarget::Sage300, false, 1000, 1001);
        ADD_FAILURE() << "a file was written for invoices with minimum charges";
    } catch (const VdError &refused) {
        EXPECT_EQ(refused.message(),
                  "Sage 300 prices every line of an order by its quantity, so these charges of the invoices cannot go to it:\n"
                  "Invoice 1000, ticket 501: the minimum haul charge of 40.00 to Z2\n"
                  "Invoice 1000, ticket 503: the minimum haul charge of 40.00 to Z2\n"
                  "Nothing was written: the orders would not add up to the printed invoices. Enter these invoices in Sage 300 by "
                  "hand.");
    }
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList());

    db()->execSQL("UPDATE vndrel30_haul_rate SET minimum_charge = 0 WHERE contract_id = 'O7'");
    Exact hill;
    programLines(1000, hill);
    EXPECT_EQ(hill.fixed(2), "693.17");

    const std::map<QString, Exact> sagePrices{{"GRAVEL", figure("12.35")}, {"SAND", figure("7.125")}, {"LIME", figure("0.333")},
                                              {"Z2", figure("1.85")}};
    QStringList rows;
    std::map<QString, Exact> orderTotals;
    for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Sage300, false, 1000, 1001))) {
        const QStringList row = csvFields(line);
        if (row.value(0) != "2")
            continue;
        rows << QStringLiteral("%1 %2 %3").arg(row.value(1), row.value(3), figure(row.value(4)).fixed(2));
        const auto price = sagePrices.find(row.value(3));
        ASSERT_NE(price, sagePrices.end()) << line.toStdString();
        orderTotals[row.value(1)] += (figure(row.value(4)) * price->second).rounded(2);
    }
    EXPECT_EQ(rows, (QStringList{"1000 GRAVEL 18.90", "1000 SAND 26.15", "1000 SAND 17.50", "1000 Z2 18.90", "1000 Z2 26.15",
                                 "1000 Z2 17.50", "1001 LIME 2545.00", "1001 LIME 1245.00", "1001 GRAVEL 10.89"}));
    EXPECT_EQ(orderTotals["1000"].fixed(2), "660.16");
    EXPECT_EQ(orderTotals["1001"].fixed(2), "1396.57");
}

// The Sage 50 order file sums an invoice's lines of one item and price, and only in one unit:
// without the order's minimum the three hauls to Z2 bill at 1.85, 18.90 MT (34.97, GST 1.75) and
// 26.15 + 17.50 = 43.65 short tons (48.38 + 32.38 = 80.76, GST 2.42 + 1.62 = 4.04); one line of
// 62.55 would add tonnes to short tons.
TEST_P(HandBooksCheck, TheSage50OrderSumsOneUnitAtATime)
{
    db()->execSQL("UPDATE vndrel30_haul_rate SET minimum_charge = 0 WHERE contract_id = 'O7'");
    QStringList hauls;
    for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Sage50SalesOrder, false, 1000, 1001)))
        if (line.startsWith(QLatin1String("\"Z2\"")))
            hauls << line;
    hauls.sort();
    EXPECT_EQ(hauls, (QStringList{"\"Z2\",\"18.9000\",\"1.8500\",\"34.97\",\"GST\",\"0\",\"0\",\"5.00\",\"1.75\"",
                                  "\"Z2\",\"43.6500\",\"1.8500\",\"80.76\",\"GST\",\"0\",\"0\",\"5.00\",\"4.04\""}));
}

INSTANTIATE_TEST_SUITE_P(Engines, HandBooksCheck, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The same day posted for Sage 300 through the wizard: the invoices are numbered and stay posted,
// the clerk is told which charges kept the file from being written, and no file is there.
class HandBooksPostedForSage300 : public HandBooksCheck {
protected:
    QRadioButton *postedTarget(TFrameLayoutPostTickets *f) override { return f->cxRadioButtonSage300; }
};

// Asked again the module would refuse again: the run owes no file (the start does not tell it
// as owed, the Invoices tile does not list it) and the page offers no Create Import File Again.
TEST_P(HandBooksPostedForSage300, TheWizardSaysWhichChargesKeptTheFileBack)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IN (1000, 1001)"), 6);
    const QString charges = QStringLiteral("Invoice 1000, ticket 501: the minimum haul charge of 40.00 to Z2");
    EXPECT_TRUE(answerer->texts().join('\n').contains(charges)) << answerer->texts().join('\n').toStdString();
    const QString page = frame->dxFormattedLabelExportFileName->markup();
    EXPECT_TRUE(page.contains(charges) && page.contains(QLatin1String("Enter these invoices in Sage 300 by hand."))) << page.toStdString();
    EXPECT_TRUE(page.endsWith(QLatin1String("The invoices 1000 to 1001 stay posted without their import file, and none is owed for them.")))
        << page.toStdString();
    EXPECT_FALSE(frame->cxButtonCreateImportFileAgain->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->LastImportFileName.isEmpty());
    EXPECT_EQ(QDir(outFolder.path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_EQ(PendingImportFiles::Notice(PendingImportFiles::List(*db())), QString());
    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            frame->resize(size);
            frame->show();
            QCoreApplication::processEvents();
            frame->grab().save(QDir(folder).filePath(QStringLiteral("sage300-refused-%1-%2x%3.png").arg(int(GetParam())).arg(size.width()).arg(size.height())));
        }
    }
}

// A run of these invoices still owed from before (the program stopped after the posting's commit,
// before its file): Create Import Files meets the same refusal, tells it and takes the run off the
// list, writing nothing.
TEST_P(HandBooksPostedForSage300, CreateImportFilesTakesARefusedRunOffTheList)
{
    TPendingImportFile owed;
    owed.Target = TPostTicketsExportTarget::Sage300;
    owed.Industry = 1;
    owed.Inputs = frame->ExportInputs();
    PendingImportFiles::Record(*db(), owed);
    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    ASSERT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    answerer = std::make_unique<DialogAnswerer>();
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        answerer->setBeforeAnswer([&] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->grab().save(QDir(folder).filePath(QStringLiteral("create-import-files-refused-%1.png").arg(int(GetParam()))));
        });
    invoices->cxButtonCreateOwedImportFiles->click();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last().toStdString(),
              "Refused, taken off the list:\n- Invoices 1000 to 1001 of Yard A: the Sage 300 import file. Sage 300 prices every line of an "
              "order by its quantity, so these charges of the invoices cannot go to it:\n"
              "Invoice 1000, ticket 501: the minimum haul charge of 40.00 to Z2\n"
              "Invoice 1000, ticket 503: the minimum haul charge of 40.00 to Z2\n"
              "Nothing was written: the orders would not add up to the printed invoices. Enter these invoices in Sage 300 by hand.");
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    EXPECT_EQ(QDir(outFolder.path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IN (1000, 1001)"), 6);
}

INSTANTIATE_TEST_SUITE_P(Engines, HandBooksPostedForSage300, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// A refusal the site can mend (a customer ID longer than Sage 300 takes) keeps the run owed, and
// the page offers to write the file again once it is mended.
class HandBooksPostedForSage300WithALongCustomerId : public HandBooksPostedForSage300 {
protected:
    void beforePosting() override
    {
        db()->execSQL("UPDATE vndrel30_haul_rate SET minimum_charge = 0 WHERE contract_id = 'O7'");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('RIVERSIDE-FARMS', 'Riverside Farms', 0)");
        db()->execSQL("UPDATE tickets_a SET customer_id = 'RIVERSIDE-FARMS' WHERE customer_id = 'RIVR'");
    }
};

TEST_P(HandBooksPostedForSage300WithALongCustomerId, KeepsTheRunOwed)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IN (1000, 1001)"), 6);
    const QString refusal = QStringLiteral("Invoice 1001: the customer ID \"RIVERSIDE-FARMS\" has 15 characters, and Sage 300 takes 12 at most. "
                                           "Nothing was written: give the customer a shorter ID, then create the file again.");
    EXPECT_TRUE(answerer->texts().contains(refusal)) << answerer->texts().join('\n').toStdString();
    const QString page = frame->dxFormattedLabelExportFileName->markup();
    EXPECT_TRUE(page.contains(QLatin1String("click Create Import File Again to write it."))) << page.toStdString();
    EXPECT_TRUE(frame->cxButtonCreateImportFileAgain->isVisibleTo(frame.get()));
    const QList<TPendingImportFile> owed = PendingImportFiles::List(*db());
    ASSERT_EQ(owed.size(), 1);
    EXPECT_EQ(owed.first().Description(), "Invoices 1000 to 1001 of Yard A: the Sage 300 import file");
}

INSTANTIATE_TEST_SUITE_P(Engines, HandBooksPostedForSage300WithALongCustomerId,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
