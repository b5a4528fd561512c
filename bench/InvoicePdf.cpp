// One invoice of 12 tickets written as a PDF file the way the invoice editor writes it: the
// invoice report module made for the job, the shipped Invoice Format loaded, the invoice
// prepared (tickets, company, order, the line builder's lines and tax totals) and exported; on
// SQLite and on the PostgreSQL test server. Beside each, the bare path does the same work
// directly: it reads the customer, the order and the company, fetches every line the invoice
// prints (120 for the 12 tickets: each ticket's material rate and fee, haulage rate and fee and
// levy, and the GST on each) through QSqlQuery, draws them with QPainter on a QPdfWriter in
// pages of the program's length (3), each with its column header and "Page n of m", and makes
// the file durable as the program makes it (written beside, synced, renamed). Each run counts
// its pages (and the bare path its lines). The bare path is still a lower bound in one respect:
// it draws text only, not the layout's frames and bands. Goal (Release build): the invoice within
// 3x of the bare path, on each engine. Five repetitions; the medians are the figures.
//
// Run: build/bench/bench_InvoicePdf (the PostgreSQL half needs the VENDREL_TEST_PG_* environment,
// see bench/README.md; without it only SQLite runs)

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlQuery>

#include "BenchSize.h"
#include "BenchMain.h"
#include "OfficeSite.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"

namespace {

// The pages of a written PDF, counted from its page objects.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

void invoiceToPdf(benchmark::State &state, OfficeSite::Engine engine)
{
    OfficeSite *site = OfficeSite::Open(engine);
    if (!site) {
        state.SkipWithError("test server not available: PostgreSQL");
        return;
    }
    const QString path = site->folder() + QStringLiteral("/Invoice %1.pdf").arg(OfficeSite::BigInvoice());
    for (auto _ : state) {
        TDMReportCustomInvoice report;
        report.LoadInvoiceFormat(report.ReportFolder + QStringLiteral("/Invoice-2026-2.fr3"));
        report.SetShowPrintDialog(false);
        report.PrepareInvoice(OfficeSite::Table, OfficeSite::BigInvoice());
        if (!report.ExportInvoicePDF(path, false))
            state.SkipWithError("the PDF was not written");
    }
    state.counters["pages"] = pdfPages(path);
}

// The invoice's lines as the program prints them, one row each: for every ticket its material
// rate and fee, its haulage rate and fee and its levy; the GST on each is worked out while drawing.
QString bareLinesSql(bool pg)
{
    const auto rounded = [pg](const QString &x) {
        return pg ? QStringLiteral("ROUND(CAST(%1 AS NUMERIC), 2)").arg(x) : QStringLiteral("ROUND(%1, 2)").arg(x);
    };
    const QString price = QStringLiteral("COALESCE(ci.unit_price, m.unit_price)");
    const QString fee = QStringLiteral("COALESCE(ci.additional_fee, m.additional_fee)");
    const QString from = QStringLiteral(" FROM shipment_ticket t "
                                        "LEFT JOIN vndrel30_contract_item ci ON ci.contract_id = t.contract_id AND ci.material_code = t.material_code "
                                        "LEFT JOIN vndrel30_material m ON m.material_code = t.material_code ");
    const QString haul = QStringLiteral("JOIN vndrel30_haul_rate hr ON hr.contract_id = t.contract_id AND hr.zone = t.zone AND hr.vehicle_type = t.vehicle_type ");
    const QString levy = QStringLiteral("JOIN vndrel30_tax_rate tr ON tr.type = 1 AND tr.rate <> 0 "
                                        "AND COALESCE(ci.taxes_payable, m.taxes_payable) LIKE '%' || LENGTH(tr.tax_id) || ':' || tr.tax_id || '%' ");
    const QString invoice = QStringLiteral("WHERE t.invoice_number = ? ");
    return QStringLiteral("SELECT t.ticket_date_date, t.ticket_number, t.material_code, m.description, t.net_3, %1, %2, 1%3%4"
                          "UNION ALL SELECT t.ticket_date_date, t.ticket_number, t.material_code, m.description, 1.0, %5, %5, 2%3%4AND %5 <> 0 "
                          "UNION ALL SELECT t.ticket_date_date, t.ticket_number, hr.zone, hr.description, t.net_3, hr.charge_rate, %6, 3%3%7%4"
                          "UNION ALL SELECT t.ticket_date_date, t.ticket_number, hr.zone, hr.description, 1.0, hr.charge_fee, hr.charge_fee, 4%3%7%4"
                          "UNION ALL SELECT t.ticket_date_date, t.ticket_number, tr.tax_id, tr.description, t.net_3, tr.rate, %8, 5%3%9%4"
                          "ORDER BY 2, 8")
        .arg(price, rounded(QStringLiteral("t.net_3 * ") + price), from, invoice, fee, rounded(QStringLiteral("t.net_3 * hr.charge_rate")), haul,
             rounded(QStringLiteral("t.net_3 * tr.rate")), levy);
}

// One value as the scalar of a statement on the site's database.
QString bareScalar(QSqlDatabase db, const QString &sql, const QVariant &value)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(value);
    q.exec();
    QStringList values;
    if (q.next())
        for (int column = 0; column < q.record().count(); ++column)
            values << q.value(column).toString();
    return values.join(QLatin1Char(' '));
}

// The bare path: the invoice's customer, order and company read, then its lines (every line the
// program prints, each with the GST on it), drawn by QPainter in pages of the program's length
// with the column header and "Page n of m" on every page, and the file made durable.
void bareInvoiceToPdf(benchmark::State &state, OfficeSite::Engine engine)
{
    OfficeSite *site = OfficeSite::Open(engine);
    if (!site) {
        state.SkipWithError("test server not available: PostgreSQL");
        return;
    }
    const QString sql = bareLinesSql(engine == OfficeSite::Engine::PostgreSQL);
    const QString path = site->folder() + QStringLiteral("/bare.pdf");
    constexpr double gst = 0.05;
    constexpr int linesPerPage = 48;
    int pages = 0, lines = 0;
    for (auto _ : state) {
        QSqlDatabase db = site->connection()->database();
        const int invoice = OfficeSite::BigInvoice();
        const QString customer = bareScalar(db, QStringLiteral("SELECT c.name, c.addr1, c.city, c.customer_id FROM vndrel30_customer c "
                                                               "WHERE c.customer_id = (SELECT MIN(customer_id) FROM shipment_ticket WHERE invoice_number = ?)"),
                                            invoice);
        const QString order = bareScalar(db, QStringLiteral("SELECT o.contract_id, o.description FROM vndrel30_contract o "
                                                            "WHERE o.contract_id = (SELECT MIN(contract_id) FROM shipment_ticket WHERE invoice_number = ?)"),
                                         invoice);
        const QString company = bareScalar(db, QStringLiteral("SELECT name, addr1, city FROM vndrel30_company_info WHERE company_id = ?"), QStringLiteral("CO1"));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (int i = 0; i < 5; ++i)
            q.addBindValue(invoice);
        q.exec();
        QList<QStringList> rows;
        double total = 0;
        while (q.next()) {
            const double amount = q.value(6).toDouble();
            const double tax = std::round(amount * gst * 100.0) / 100.0;
            total += amount + tax;
            QStringList line;
            for (int column = 0; column < 7; ++column)
                line << q.value(column).toString();
            rows << line;
            rows << QStringList{QString(), line.at(1), QStringLiteral("GST"), QStringLiteral("GST"), line.at(6), QString::number(gst, 'f', 4),
                                QString::number(tax, 'f', 2)};
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the bare PDF cannot be written");
            return;
        }
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(96);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        pages = int((rows.size() + linesPerPage - 1) / linesPerPage);
        lines = int(rows.size());
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            int y = 40;
            if (page == 0) {
                painter.drawText(40, y, QStringLiteral("INVOICE %1").arg(invoice));
                painter.drawText(40, y += 18, customer);
                painter.drawText(40, y += 18, company);
                painter.drawText(40, y += 18, order);
            }
            y += 30;
            int x = 40;
            for (const char *caption : {"Ship Date", "Ticket", "Item", "Description", "Quantity", "Price", "Amount"}) {
                painter.drawText(x, y, QLatin1String(caption));
                x += 100;
            }
            for (qsizetype row = qsizetype(page) * linesPerPage; row < rows.size() && row < qsizetype(page + 1) * linesPerPage; ++row) {
                y += 18;
                x = 40;
                for (const QString &value : rows.at(row)) {
                    painter.drawText(x, y, value);
                    x += 100;
                }
            }
            if (page == pages - 1)
                painter.drawText(640, y + 20, QString::number(total, 'f', 2));
            painter.drawText(40, 1040, QStringLiteral("Invoice %1").arg(invoice));
            painter.drawText(640, 1040, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        }
        painter.end();
        if (!file.commit())
            state.SkipWithError("the bare PDF was not written");
    }
    state.counters["pages"] = pages;
    state.counters["lines"] = lines;
}

void BM_InvoicePdfSQLite(benchmark::State &state) { invoiceToPdf(state, OfficeSite::Engine::SQLite); }
void BM_InvoicePdfBareSQLite(benchmark::State &state) { bareInvoiceToPdf(state, OfficeSite::Engine::SQLite); }
void BM_InvoicePdfPostgres(benchmark::State &state) { invoiceToPdf(state, OfficeSite::Engine::PostgreSQL); }
void BM_InvoicePdfBarePostgres(benchmark::State &state) { bareInvoiceToPdf(state, OfficeSite::Engine::PostgreSQL); }

// SQLite first, then PostgreSQL: the program holds one database at a time.
BENCHMARK(BM_InvoicePdfSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_InvoicePdfBareSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_InvoicePdfPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_InvoicePdfBarePostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, {}, [] { OfficeSite::Close(); });
}
