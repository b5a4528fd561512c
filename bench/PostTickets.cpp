// Posting on SQLite: a grouped run of 1000 invoices (one per customer) over 5000 tickets, beside
// the same statements issued bare through QSqlQuery in one transaction, prepared once.
//
// Run: build/bench/bench_PostTickets

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "Accounting/TicketPosting.h"
#include "BenchMain.h"
#include "Platform/Data/Connection.h"

namespace {

constexpr int customers = 1000;
constexpr int ticketsPerCustomer = 5;

void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

void check(QSqlQuery &query)
{
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

struct Database {
    QTemporaryDir folder;
    Data::Connection connection;

    Database()
    {
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("post.sqlite")));
        connection.open();
        QSqlQuery q(connection.database());
        run(q, "CREATE TABLE tickets (serial_number INTEGER PRIMARY KEY AUTOINCREMENT, ticket_number INTEGER, "
               "parent_serial_number INTEGER DEFAULT -2, invoice_number INTEGER, ticket_date_date DATE, customer_id VARCHAR(20), "
               "contract_id VARCHAR(30), item VARCHAR(30), purchase_order VARCHAR(40), placed_at VARCHAR(60))");
        run(q, "CREATE INDEX tickets_invoice ON tickets (invoice_number)");
        run(q, "CREATE TABLE vndrel30_customer (customer_id VARCHAR(24) UNIQUE, payment_terms INTEGER)");
        run(q, "CREATE TABLE vndrel30_invoice (row_id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_number INTEGER NOT NULL, "
               "invoice_date DATE, table_name VARCHAR(128) NOT NULL)");
        run(q, "CREATE UNIQUE INDEX vndrel30_invoice_table_number ON vndrel30_invoice (table_name, invoice_number)");
        run(q, "CREATE TABLE invoice_number (next_invoice_number INTEGER)");
        run(q, "INSERT INTO invoice_number VALUES (1)");
        run(q, QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                              "INSERT INTO tickets (ticket_number, ticket_date_date, customer_id) "
                              "SELECT n + 1, date('2023-01-01', '+' || (n % 28) || ' days'), printf('C%04d', n % %2) FROM s")
                   .arg(customers * ticketsPerCustomer - 1)
                   .arg(customers));
    }

    void reset()
    {
        QSqlQuery q(connection.database());
        run(q, "UPDATE tickets SET invoice_number = NULL");
        run(q, "DELETE FROM vndrel30_invoice");
    }
};

Database *database = nullptr;

void BM_PostTicketsGrouped(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        database->reset();
        TTicketPostingChoices choices;
        choices.TableName = QStringLiteral("tickets");
        choices.InvoiceDate = QDate(2023, 2, 1);
        choices.FirstInvoiceNumberText = QStringLiteral("1000");
        TTicketPosting posting(database->connection, choices);
        state.ResumeTiming();
        if (posting.Run() != customers)
            state.SkipWithError("wrong count");
    }
}

void BM_PostTicketsBareQtSql(benchmark::State &state)
{
    QSqlDatabase db = database->connection.database();
    for (auto _ : state) {
        state.PauseTiming();
        database->reset();
        state.ResumeTiming();
        QSqlQuery q(db);
        run(q, "BEGIN IMMEDIATE");
        run(q, "UPDATE invoice_number SET next_invoice_number = next_invoice_number");
        QSqlQuery select(db);
        select.setForwardOnly(true);
        run(select, "SELECT DISTINCT(t1.customer_id), t2.payment_terms FROM tickets t1 LEFT OUTER JOIN vndrel30_customer t2 "
                    "ON t2.customer_id = t1.customer_id WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL "
                    "AND t1.customer_id IS NOT NULL ORDER BY t1.customer_id");
        QStringList groups;
        while (select.next())
            groups << select.value(0).toString();
        QSqlQuery used(db);
        used.prepare("SELECT invoice_number FROM vndrel30_invoice WHERE table_name = ? AND invoice_number BETWEEN ? AND ? "
                     "UNION SELECT invoice_number FROM tickets WHERE invoice_number BETWEEN ? AND ?");
        used.addBindValue("tickets");
        used.addBindValue(1000);
        used.addBindValue(1000 + int(groups.size()) - 1);
        used.addBindValue(1000);
        used.addBindValue(1000 + int(groups.size()) - 1);
        check(used);
        while (used.next()) {
        }
        QSqlQuery update(db), insert(db);
        update.prepare("UPDATE tickets SET invoice_number = ? WHERE parent_serial_number = -2 AND invoice_number IS NULL AND customer_id = ?");
        insert.prepare("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (?, DATE(?), ?)");
        for (int i = 0; i < groups.size(); ++i) {
            update.bindValue(0, 1000 + i);
            update.bindValue(1, groups.at(i));
            check(update);
            insert.bindValue(0, 1000 + i);
            insert.bindValue(1, QStringLiteral("2023-02-01"));
            insert.bindValue(2, QStringLiteral("tickets"));
            check(insert);
        }
        QSqlQuery next(db);
        next.prepare("UPDATE invoice_number SET next_invoice_number = ?");
        next.addBindValue(1000 + int(groups.size()));
        check(next);
        run(q, "COMMIT");
        if (groups.size() != customers)
            state.SkipWithError("wrong count");
    }
}

BENCHMARK(BM_PostTicketsGrouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostTicketsBareQtSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(
        argc, argv, [] { database = new Database; },
        [] {
            delete database;
            database = nullptr;
        });
}
