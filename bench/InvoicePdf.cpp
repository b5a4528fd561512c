// One invoice of 12 tickets written as a PDF file the way the invoice editor writes it: the
// invoice report module made for the job, the shipped Invoice Format loaded, the invoice
// prepared (tickets, company, order, the line builder's lines and tax totals) and exported; on
// SQLite and on the PostgreSQL test server. Beside each, the bare path: the invoice's priced
// tickets fetched through QSqlQuery, drawn line by line by QPainter on a QPdfWriter, and the file
// made durable as the program makes it (written beside, synced, renamed). The bare path is a
// lower bound: it reads the tickets only, where the program also reads the company, the order,
// the line items and the tax totals, and it draws the tickets' lines only, not the layout's
// bands. Goal (Release build): the invoice within 3x of the bare path, on each engine. Five
// repetitions; the medians are the figures.
//
// Run: build/bench/bench_InvoicePdf (the PostgreSQL half needs the VENDREL_TEST_PG_* environment,
// see bench/README.md; without it only SQLite runs)

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlQuery>

#include "BenchSize.h"
#include "BenchMain.h"
#include "OfficeSite.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"

namespace {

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
}

void bareInvoiceToPdf(benchmark::State &state, OfficeSite::Engine engine)
{
    OfficeSite *site = OfficeSite::Open(engine);
    if (!site) {
        state.SkipWithError("test server not available: PostgreSQL");
        return;
    }
    const bool pg = engine == OfficeSite::Engine::PostgreSQL;
    const QString amount = pg ? QStringLiteral("ROUND(CAST(t.net_3 * COALESCE(ci.unit_price, m.unit_price) AS NUMERIC), 2)")
                              : QStringLiteral("ROUND(t.net_3 * COALESCE(ci.unit_price, m.unit_price), 2)");
    const QString sql = QStringLiteral("SELECT t.ticket_date_date, t.ticket_number, t.material_code, m.description, t.net_3, "
                                       "COALESCE(ci.unit_price, m.unit_price), %1 FROM shipment_ticket t "
                                       "LEFT JOIN vndrel30_contract_item ci ON ci.contract_id = t.contract_id AND ci.material_code = t.material_code "
                                       "LEFT JOIN vndrel30_material m ON m.material_code = t.material_code "
                                       "WHERE t.invoice_number = ? ORDER BY t.ticket_number")
                            .arg(amount);
    const QString path = site->folder() + QStringLiteral("/bare.pdf");
    for (auto _ : state) {
        QSqlQuery q(site->connection()->database());
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(OfficeSite::BigInvoice());
        q.exec();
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
        painter.drawText(40, 40, QStringLiteral("INVOICE %1").arg(OfficeSite::BigInvoice()));
        double total = 0;
        int y = 120;
        while (q.next()) {
            total += q.value(6).toDouble();
            int x = 40;
            for (int column = 0; column < 7; ++column, x += 100)
                painter.drawText(x, y, q.value(column).toString());
            y += 18;
        }
        painter.drawText(640, y + 20, QString::number(total, 'f', 2));
        painter.end();
        if (!file.commit())
            state.SkipWithError("the bare PDF was not written");
    }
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
