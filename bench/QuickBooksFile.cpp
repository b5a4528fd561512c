// The QuickBooks import file of a posting run of 500 tickets (50 invoices) as the Post Tickets
// wizard's export step writes it: the export module made, its inputs set, its four line queries
// run over the shipped scripts, the rows sorted in its staging table and written by the batch
// move; on SQLite and on the PostgreSQL test server. The message that closes the export is
// answered as soon as it shows (a user's click is not the program's time). Beside each, the bare
// path: the same rows (material, fee, haulage and levy lines) fetched through QSqlQuery, formatted
// and written in one go; each run counts the lines it wrote. Goal (Release
// build): the file under 500 ms. Five repetitions; the medians are the figures.
//
// Run: build/bench/bench_QuickBooksFile (the PostgreSQL half needs the VENDREL_TEST_PG_*
// environment, see bench/README.md; without it only SQLite runs)

#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <charconv>

#include "BenchSize.h"
#include "Accounting/Exports/DMQuickBooks.h"
#include "BenchMain.h"
#include "OfficeSite.h"

namespace {

// The export's closing message, pressed once the dialog's loop runs.
void answerAtOnce()
{
    Ui::SetMessageDialogFormClass([](QWidget *owner, Ui::MsgDlgType type, Ui::MsgDlgButtons buttons, unsigned defaultButton) {
        auto *form = new TCustomMessageDialogForm(owner, type, buttons, defaultButton);
        QTimer::singleShot(0, form, [form] { form->press(Ui::mbOK); });
        return form;
    });
}

// The lines of a written file below its header, so that the two paths show they wrote as many.
int dataRows(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return std::max(0, int(file.readAll().count('\n')) - 1);
}

void quickBooksFile(benchmark::State &state, OfficeSite::Engine engine)
{
    OfficeSite *site = OfficeSite::Open(engine);
    if (!site) {
        state.SkipWithError("test server not available: PostgreSQL");
        return;
    }
    answerAtOnce();
    const QString date = DMDatabase->FormatDateForSQL(QDateTime(QDate(2026, 4, 30), QTime(0, 0)));
    QString fileName;
    for (auto _ : state) {
        TDMQuickBooks module(nullptr, QString());
        module.TableName = OfficeSite::Table;
        module.TableDescription = QStringLiteral("Shipments");
        module.InvoiceNumberFirst = OfficeSite::FirstInvoice;
        module.InvoiceNumberLast = OfficeSite::FirstInvoice + OfficeSite::Customers - 1;
        module.InvoiceDate = date;
        module.FolderName = site->folder();
        module.TaxId = QStringLiteral("G");
        module.CreateImportFile();
        if (module.FileName.isEmpty())
            state.SkipWithError("the file was not written");
        fileName = module.FileName;
    }
    state.counters["rows"] = dataRows(fileName);
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
}

void appendQuoted(QByteArray &out, const QString &text)
{
    out += '"';
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            out += '"';
        out += c.unicode() < 0x100 ? char(c.unicode()) : '?';
    }
    out += '"';
}

void appendNumber(QByteArray &out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr - buffer);
}

void bareQuickBooksFile(benchmark::State &state, OfficeSite::Engine engine)
{
    OfficeSite *site = OfficeSite::Open(engine);
    if (!site) {
        state.SkipWithError("test server not available: PostgreSQL");
        return;
    }
    const bool pg = engine == OfficeSite::Engine::PostgreSQL;
    auto round2 = [pg](const QString &x) {
        return pg ? QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), 2) AS DOUBLE PRECISION)").arg(x) : QStringLiteral("ROUND(%1, 2)").arg(x);
    };
    const QString price = QStringLiteral("COALESCE(ci.unit_price, m.unit_price)");
    const QString fee = QStringLiteral("COALESCE(ci.additional_fee, m.additional_fee)");
    const QString item = QStringLiteral("COALESCE(ci.item, m.material_code)");
    const QString from = QStringLiteral(" FROM shipment_ticket t LEFT JOIN vndrel30_customer cu ON cu.customer_id = t.customer_id ");
    const QString material = QStringLiteral("LEFT JOIN vndrel30_contract_item ci ON ci.contract_id = t.contract_id AND ci.material_code = t.material_code "
                                            "LEFT JOIN vndrel30_material m ON m.material_code = t.material_code ");
    const QString haul = QStringLiteral("JOIN vndrel30_haul_rate hr ON hr.contract_id = t.contract_id AND hr.zone = t.zone AND hr.vehicle_type = t.vehicle_type ");
    const QString range = QStringLiteral("WHERE t.invoice_number BETWEEN ? AND ? ");
    // A levy line for each net-weight tax that the ticket's price source is taxed with.
    const QString levy = QStringLiteral("JOIN vndrel30_tax_rate tr ON tr.type = 1 AND tr.rate <> 0 "
                                        "AND COALESCE(ci.taxes_payable, m.taxes_payable) LIKE '%' || LENGTH(tr.tax_id) || ':' || tr.tax_id || '%' ");
    const QString sql =
        QStringLiteral("SELECT t.invoice_number, cu.name, %1, m.description, t.net_3, %2, %3, t.ticket_number, 1%4%5%6"
                       "UNION ALL SELECT t.invoice_number, cu.name, %1, m.description, 1.0, %7, %7, t.ticket_number, 2%4%5%6AND %7 <> 0 "
                       "UNION ALL SELECT t.invoice_number, cu.name, hr.zone, hr.description, t.net_3, hr.charge_rate, %8, t.ticket_number, 3%4%9%6"
                       "UNION ALL SELECT t.invoice_number, cu.name, hr.zone, hr.description, 1.0, hr.charge_fee, hr.charge_fee, t.ticket_number, 4%4%9%6"
                       "UNION ALL SELECT t.invoice_number, cu.name, tr.tax_id, tr.description, t.net_3, tr.rate, %10, t.ticket_number, 5%4%5%11%6"
                       "ORDER BY 1, 8, 9")
            .arg(item, price, round2(QStringLiteral("t.net_3 * ") + price), from, material, range, fee,
                 round2(QStringLiteral("t.net_3 * hr.charge_rate")), haul)
            .arg(round2(QStringLiteral("t.net_3 * tr.rate")), levy);
    const QString path = site->folder() + QStringLiteral("/bare.csv");
    for (auto _ : state) {
        QSqlQuery q(site->connection()->database());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            state.SkipWithError("the bare statement does not prepare");
            return;
        }
        for (int i = 0; i < 5; ++i) {
            q.addBindValue(OfficeSite::FirstInvoice);
            q.addBindValue(OfficeSite::FirstInvoice + OfficeSite::Customers - 1);
        }
        q.exec();
        QByteArray out = "\"RefNumber\",\"Customer\",\"TxnDate\",\"Item\",\"Description\",\"Quantity\",\"ItemRate\",\"Amount\","
                         "\"SalesTaxCode\",\"Other1\",\"Other2\"\r\n";
        int rows = 0;
        while (q.next()) {
            out += q.value(0).toByteArray() + ',';
            appendQuoted(out, q.value(1).toString());
            out += ",\"2026-04-30\",";
            appendQuoted(out, q.value(2).toString());
            out += ',';
            appendQuoted(out, q.value(3).toString());
            for (int column : {4, 5, 6}) {
                out += ',';
                appendNumber(out, q.value(column).toDouble());
            }
            out += ",\"G\"," + q.value(7).toByteArray() + ',' + q.value(8).toByteArray() + "\r\n";
            ++rows;
        }
        QFile file(path);
        if (rows == 0 || !file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
            state.SkipWithError("the bare file was not written");
    }
    state.counters["rows"] = dataRows(path);
}

void BM_QuickBooksFileSQLite(benchmark::State &state) { quickBooksFile(state, OfficeSite::Engine::SQLite); }
void BM_QuickBooksFileBareSQLite(benchmark::State &state) { bareQuickBooksFile(state, OfficeSite::Engine::SQLite); }
void BM_QuickBooksFilePostgres(benchmark::State &state) { quickBooksFile(state, OfficeSite::Engine::PostgreSQL); }
void BM_QuickBooksFileBarePostgres(benchmark::State &state) { bareQuickBooksFile(state, OfficeSite::Engine::PostgreSQL); }

// SQLite first, then PostgreSQL: the program holds one database at a time.
BENCHMARK(BM_QuickBooksFileSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_QuickBooksFileBareSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_QuickBooksFilePostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_QuickBooksFileBarePostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, {}, [] { OfficeSite::Close(); });
}
