#pragma once

// The database of the posting benchmarks, on SQLite or on PostgreSQL: a bare ticket table of
// complete, unposted tickets of a number of customers, each of a priced material, the customer,
// material, order item, invoice and invoice_number tables, and the bare form of a grouped run (one
// invoice per customer) issued through QSqlQuery in one transaction with prepared statements, as
// the yardstick of the program's posting. The posting reads its check of unpriced tickets from the
// shipped scripts, which are installed into the run's data folder; the bare form runs the same
// statement.

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include "Accounting/TicketPosting.h"
#include "Platform/Data/Sql/Connection.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"

namespace PostingBench {

inline void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

inline void check(QSqlQuery &query)
{
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

class Tickets {
public:
    // Makes the tables on the open connection and customers x ticketsPerCustomer tickets, the
    // customers' tickets interleaved over 28 days.
    Tickets(Data::Connection &connection, int customers, int ticketsPerCustomer)
        : m_connection(connection), m_customers(customers), m_postgres(connection.rdbmsKind() == Data::Engine::PostgreSQL)
    {
        installScripts();
        QSqlQuery q(connection.database());
        const QString key = m_postgres ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        run(q, QStringLiteral("CREATE TABLE tickets (serial_number %1, ticket_number INTEGER, parent_serial_number INTEGER DEFAULT -2, "
                              "invoice_number INTEGER, ticket_date_date DATE, customer_id VARCHAR(20), contract_id VARCHAR(30), "
                              "item VARCHAR(30), purchase_order VARCHAR(40), placed_at VARCHAR(60), material_code VARCHAR(30))")
                   .arg(key));
        // Every ticket is priced by its material; no ticket is on an order.
        run(q, QStringLiteral("CREATE TABLE vndrel30_material (row_id %1, material_code VARCHAR(30) UNIQUE, unit_price NUMERIC(12, 4))").arg(key));
        run(q, QStringLiteral("CREATE TABLE vndrel30_contract_item (row_id %1, contract_id VARCHAR(30), item VARCHAR(30), material_code VARCHAR(30), "
                              "unit_price NUMERIC(12, 4))")
                   .arg(key));
        for (int m = 0; m < materialCount; ++m)
            run(q, QStringLiteral("INSERT INTO vndrel30_material (material_code, unit_price) VALUES ('M%1', %2)").arg(m).arg(10 + m));
        run(q, "CREATE INDEX tickets_invoice ON tickets (invoice_number)");
        run(q, "CREATE TABLE vndrel30_customer (customer_id VARCHAR(24) UNIQUE, payment_terms INTEGER)");
        run(q, QStringLiteral("CREATE TABLE vndrel30_invoice (row_id %1, invoice_number INTEGER NOT NULL, invoice_date DATE, "
                              "table_name VARCHAR(128) NOT NULL)")
                   .arg(key));
        run(q, "CREATE UNIQUE INDEX vndrel30_invoice_table_number ON vndrel30_invoice (table_name, invoice_number)");
        run(q, "CREATE TABLE invoice_number (next_invoice_number INTEGER)");
        run(q, "INSERT INTO invoice_number VALUES (1)");
        const int last = customers * ticketsPerCustomer - 1;
        if (m_postgres)
            run(q, QStringLiteral("INSERT INTO tickets (ticket_number, ticket_date_date, customer_id, material_code) "
                                  "SELECT n + 1, DATE '2023-01-01' + (n % 28), 'C' || lpad((n % %2)::text, 4, '0'), 'M' || (n % %3) "
                                  "FROM generate_series(0, %1) AS s(n)")
                       .arg(last)
                       .arg(customers)
                       .arg(materialCount));
        else
            run(q, QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                                  "INSERT INTO tickets (ticket_number, ticket_date_date, customer_id, material_code) "
                                  "SELECT n + 1, date('2023-01-01', '+' || (n % 28) || ' days'), printf('C%04d', n % %2), 'M' || (n % %3) FROM s")
                       .arg(last)
                       .arg(customers)
                       .arg(materialCount));
        if (m_postgres) {
            // Every run rewrites the tickets twice (the reset and the posting): left to the server's
            // own vacuum, dead rows pile up between its visits and one repetition in five met a
            // vacuum or a bloated table (255-335 ms against 20-50 ms). Each run starts instead
            // from a table vacuumed by the untimed reset.
            run(q, "ALTER TABLE tickets SET (autovacuum_enabled = false)");
            run(q, "ALTER TABLE vndrel30_invoice SET (autovacuum_enabled = false)");
            run(q, "ANALYZE tickets");
        }
    }

    int customers() const { return m_customers; }

    // Every ticket unposted again and no invoice row: the state before a run.
    void reset()
    {
        QSqlQuery q(m_connection.database());
        run(q, "UPDATE tickets SET invoice_number = NULL");
        run(q, "DELETE FROM vndrel30_invoice");
        if (m_postgres)
            run(q, "VACUUM tickets, vndrel30_invoice");
    }

    // The choices of a grouped run of all customers from the number.
    static TTicketPostingChoices choices(int first)
    {
        TTicketPostingChoices choices;
        choices.TableName = QStringLiteral("tickets");
        choices.InvoiceDate = QDate(2023, 2, 1);
        choices.FirstInvoiceNumberText = QString::number(first);
        return choices;
    }

    // The program's run, timed; the reset is not.
    void benchmarkProgram(benchmark::State &state, int first)
    {
        for (auto _ : state) {
            state.PauseTiming();
            reset();
            TTicketPosting posting(m_connection, choices(first));
            state.ResumeTiming();
            if (posting.Run() != m_customers)
                state.SkipWithError("wrong count");
        }
    }

    // The same statements issued bare, timed the same way.
    void benchmarkBare(benchmark::State &state, int first)
    {
        for (auto _ : state) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
            if (postBare(first) != m_customers)
                state.SkipWithError("wrong count");
        }
    }

    int postBare(int first)
    {
        QSqlDatabase db = m_connection.database();
        QSqlQuery q(db);
        run(q, m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        if (m_postgres)
            run(q, "SET LOCAL lock_timeout = '10s'");
        run(q, "UPDATE invoice_number SET next_invoice_number = next_invoice_number");
        run(q, "SELECT COUNT(*) FROM invoice_number");
        // The check that every ticket the run numbers is priced (its order item, else its material).
        QSqlQuery unpriced(db);
        unpriced.setForwardOnly(true);
        run(unpriced, "SELECT t1.ticket_number, t1.material_code, t1.contract_id, t1.item, "
                      "CASE WHEN ci.row_id IS NOT NULL AND ci.unit_price IS NULL THEN ci.item END, "
                      "CASE WHEN mt.row_id IS NOT NULL AND mt.unit_price IS NULL THEN mt.material_code END, "
                      "(SELECT COUNT(*) FROM vndrel30_contract_item oc WHERE oc.contract_id = t1.contract_id AND oc.material_code = t1.material_code) "
                      "FROM tickets t1 "
                      "LEFT OUTER JOIN vndrel30_customer t2 ON t2.customer_id = t1.customer_id "
                      "LEFT JOIN vndrel30_contract_item ci ON ci.row_id = (SELECT MIN(oi.row_id) FROM vndrel30_contract_item oi "
                      "WHERE oi.contract_id = t1.contract_id AND oi.item = t1.item) "
                      "LEFT JOIN vndrel30_material mt ON ci.row_id IS NULL AND mt.material_code = t1.material_code "
                      "WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL AND t1.customer_id IS NOT NULL "
                      "AND ((ci.row_id IS NULL AND mt.row_id IS NULL) OR (ci.row_id IS NOT NULL AND ci.unit_price IS NULL) "
                      "OR (mt.row_id IS NOT NULL AND mt.unit_price IS NULL)) ORDER BY t1.ticket_number");
        if (unpriced.next())
            return -1;
        if (m_postgres)
            run(q, "ALTER TABLE tickets DISABLE TRIGGER ALL");
        QSqlQuery select(db);
        select.setForwardOnly(true);
        run(select, "SELECT DISTINCT(t1.customer_id), t2.payment_terms FROM tickets t1 LEFT OUTER JOIN vndrel30_customer t2 "
                    "ON t2.customer_id = t1.customer_id WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL "
                    "AND t1.customer_id IS NOT NULL ORDER BY t1.customer_id");
        QStringList groups;
        while (select.next())
            groups << select.value(0).toString();
        const int last = first + int(groups.size()) - 1;
        QSqlQuery used(db);
        used.prepare("SELECT invoice_number FROM vndrel30_invoice WHERE table_name = ? AND invoice_number BETWEEN ? AND ? "
                     "UNION SELECT invoice_number FROM tickets WHERE invoice_number BETWEEN ? AND ?");
        for (const QVariant &v : {QVariant(QStringLiteral("tickets")), QVariant(first), QVariant(last), QVariant(first), QVariant(last)})
            used.addBindValue(v);
        check(used);
        while (used.next()) {
        }
        QSqlQuery update(db), insert(db);
        update.prepare("UPDATE tickets SET invoice_number = ? WHERE parent_serial_number = -2 AND invoice_number IS NULL AND customer_id = ?");
        insert.prepare(m_postgres ? QStringLiteral("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (?, CAST(? AS DATE), ?)")
                                  : QStringLiteral("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (?, DATE(?), ?)"));
        for (int i = 0; i < groups.size(); ++i) {
            update.bindValue(0, first + i);
            update.bindValue(1, groups.at(i));
            check(update);
            insert.bindValue(0, first + i);
            insert.bindValue(1, QStringLiteral("2023-02-01"));
            insert.bindValue(2, QStringLiteral("tickets"));
            check(insert);
        }
        QSqlQuery next(db);
        next.prepare("UPDATE invoice_number SET next_invoice_number = ?");
        next.addBindValue(last + 1);
        check(next);
        if (m_postgres)
            run(q, "ALTER TABLE tickets ENABLE TRIGGER ALL");
        run(q, "COMMIT");
        return int(groups.size());
    }

private:
    static constexpr int materialCount = 40;

    // The shipped scripts in the run's data folder, the engine's among them, as a data source
    // of the engine has them: the posting reads its statements from there.
    void installScripts()
    {
        const QString engineFolder = m_postgres ? QStringLiteral("PG") : QStringLiteral("SQLite");
        for (const QString &file : InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder(), {engineFolder}))
            std::fprintf(stderr, "cannot install %s\n", qPrintable(file));
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        // Written as the block ends: a settings object stores only when asked.
        const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
        settings.SetDriverID(engineFolder);
    }

    Data::Connection &m_connection;
    int m_customers;
    bool m_postgres;
};

} // namespace PostingBench
