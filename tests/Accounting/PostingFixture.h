#pragma once

#include <QMap>
#include <QSqlQuery>
#include <QUuid>
#include <optional>

#include "Accounting/TicketPosting.h"
#include "Tickets/Data/TicketsFixture.h"

// A ticket of the small ticket tables the posting tests build.
struct TPostingTicket {
    int ticketNumber;
    std::optional<QString> customer = QStringLiteral("A");
    QString date = QStringLiteral("2023-01-10");
    std::optional<QString> contract = {};
    std::optional<QString> item = {};
    std::optional<QString> purchaseOrder = {};
    std::optional<QString> placedAt = {};
    int parent = -2;
    std::optional<int> invoice = {};
    // Priced from the material M1 that makeTables adds, unless a test says otherwise.
    std::optional<QString> material = QStringLiteral("M1");
};

// The ticket table "tickets_a" with its triggers, the customer table and the two invoice
// tables, on the engine of the test.
class PostingFixture : public TicketsFixture {
protected:
    bool makeTables(TicketEngine engine)
    {
        if (!useEngine(engine))
            return false;
        makeTicketModule();
        module->CreateTableIfMissing(QStringLiteral("DMCustomer"), QStringLiteral("vndrel30_customer"));
        module->CreateTableIfMissing(QStringLiteral("DMInvoice"), QStringLiteral("vndrel30_invoice"));
        module->CreateTableIfMissing(QStringLiteral("DMDb"), QStringLiteral("invoice_number"));
        module->CreateTableIfMissing(QStringLiteral("DMMaterial"), QStringLiteral("vndrel30_material"));
        module->CreateTableIfMissing(QStringLiteral("DMOrder"), QStringLiteral("vndrel30_contract_item"));
        db()->execSQL("INSERT INTO invoice_number (next_invoice_number) VALUES (7)");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('M1', 'Gravel', 10)");
        return true;
    }

    Data::Engine kind() { return db()->rdbmsKind(); }

    // Items of orders that price tickets of the material M1: "O1/I1" adds item I1 to order O1.
    void addOrderItems(const QStringList &orderItems)
    {
        for (const QString &orderItem : orderItems)
            db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, unit_price) VALUES (:o, :i, 'M1', 10)",
                          {orderItem.section('/', 0, 0), orderItem.section('/', 1, 1)});
    }

    void addCustomer(const QString &id, int terms)
    {
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES (:c, :n, :t)", {id, id, terms});
    }

    int addTicket(const TPostingTicket &t, const QString &table = QStringLiteral("tickets_a"))
    {
        auto text = [](const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString)); };
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, ticket_number, parent_serial_number, invoice_number, ticket_date, "
                                     "customer_id, contract_id, item, purchase_order, placed_at, material_code) VALUES (:u, :n, :p, :i, "
                                     ":d, :c, :o, :it, :po, :pa, :m)")
                          .arg(table),
                      {uuid, t.ticketNumber, t.parent, t.invoice ? QVariant(*t.invoice) : QVariant(QMetaType(QMetaType::Int)),
                       t.date + QStringLiteral(" 10:00:00"), text(t.customer), text(t.contract), text(t.item), text(t.purchaseOrder),
                       text(t.placedAt), text(t.material)});
        return db()->execSQLScalar(QStringLiteral("SELECT serial_number FROM %1 WHERE ml_uuid = :u").arg(table), {uuid}).toInt();
    }

    TTicketPostingChoices choices() const
    {
        TTicketPostingChoices c;
        c.TableName = QStringLiteral("tickets_a");
        c.InvoiceDate = QDate(2023, 2, 1);
        c.FirstInvoiceNumberText = QStringLiteral("500");
        return c;
    }

    int post(const TTicketPostingChoices &c, TTicketPosting **kept = nullptr)
    {
        last = std::make_unique<TTicketPosting>(*db(), c);
        if (kept)
            *kept = last.get();
        return last->Run();
    }

    // The invoice number of the ticket of that serial number (-1 for none).
    int invoiceOf(int serial)
    {
        const QVariant v = db()->execSQLScalar("SELECT invoice_number FROM tickets_a WHERE serial_number = :s", {serial});
        return v.isNull() ? -1 : v.toInt();
    }

    int nextNumber() { return db()->execSQLScalar("SELECT next_invoice_number FROM invoice_number").toInt(); }
    int invoiceRows() { return count("SELECT COUNT(*) FROM vndrel30_invoice"); }

    QString invoiceDate(int number)
    {
        const QVariant v = db()->execSQLScalar("SELECT invoice_date FROM vndrel30_invoice WHERE invoice_number = :n", {number});
        return v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().left(10);
    }

    // Every ticket's serial number, ticket number and invoice number: what must stay when a run
    // writes nothing.
    QString ticketState()
    {
        QSqlQuery q(db()->database());
        q.exec("SELECT serial_number, ticket_number, invoice_number FROM tickets_a ORDER BY serial_number");
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return rows.join(QLatin1Char(' '));
    }

    // The enabled states of the table's triggers on PostgreSQL ("O" each when all are on).
    QString triggerStates()
    {
        if (kind() != Data::Engine::PostgreSQL)
            return QString();
        QSqlQuery q(db()->database());
        q.exec("SELECT tgenabled FROM pg_trigger WHERE tgrelid = 'tickets_a'::regclass AND NOT tgisinternal ORDER BY tgname");
        QString states;
        while (q.next())
            states += q.value(0).toString();
        return states;
    }

    std::unique_ptr<TTicketPosting> last;
};
