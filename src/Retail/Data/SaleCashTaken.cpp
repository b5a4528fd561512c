/*
 * Stores the cash taken for a sale in two places, the cash sale row and the ticket table's payment
 * row, and reads the tendered amount back. Store handles the two in turn: open by serial number,
 * append a row or edit the one found, post, then apply. A failed apply throws, so the payment is
 * not touched unless the cash sale row went through.
 */
#include "Retail/Data/SaleCashTaken.h"

#include <QAction>
#include <QDateTime>

#include "Database/DMDatabase.h"
#include "Database/EngineInfo.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

namespace SaleCashTaken {

namespace {

const QString ModuleFolder = QStringLiteral("DMTickets");

void prepare(Data::Query &query, Data::Connection *connection, const QString &script, int serialNumber)
{
    query.setConnection(connection);
    // With cached updates a post stays in the query until apply sends it on.
    query.setCachedUpdates(true);
    query.updateOptions().enableDelete = false;
    LoadQuerySQLFromFile(&query, ModuleFolder, script);
    query.paramByName(QStringLiteral("serial_number")).setAsInteger(serialNumber);
}

void openCashSale(Data::Query &query, Data::Connection *connection, const QString &tableName, int serialNumber)
{
    prepare(query, connection, QStringLiteral("QueryCashSale.sql"), serialNumber);
    query.paramByName(QStringLiteral("table_name")).setAsString(tableName);
    query.open();
}

// Zero from ApplyAndCommitUpdates means success. Otherwise the pending changes are dropped and the
// database's message is thrown, or a general text when it gave none.
void apply(Data::Query &query)
{
    QString message, code;
    if (ApplyAndCommitUpdates(&query, 0, &message, &code) == 0)
        return;
    query.cancelUpdates();
    throw VdError(message.isEmpty() ? QStringLiteral("The database did not take the cash of the Sale.") : message);
}

// A column the query does not have is skipped without an error.
void set(Data::Query &query, const char *column, const QVariant &value)
{
    if (Data::Field *field = query.findField(QString::fromLatin1(column)))
        field->setValue(value);
}

} // namespace

// Storing the same sale again overwrites its amounts, while the keys and ml_uuid are written only
// when a row is appended.
void Store(Data::Connection &connection, const QString &tableName, int serialNumber, const CashTaken &cash)
{
    TEngineInfo engine(connection);
    Data::Query sale;
    openCashSale(sale, &connection, tableName, serialNumber);
    if (sale.isEmpty()) {
        sale.append();
        set(sale, "ticket_table", tableName);
        set(sale, "serial_number", serialNumber);
        set(sale, "ml_uuid", engine.NewGuid());
    } else {
        sale.edit();
    }
    set(sale, "amount_tendered", cash.Tendered.toDouble());
    set(sale, "payment_total", cash.Total.toDouble());
    set(sale, "payment_method", cash.Method);
    set(sale, "payment_reference", cash.Reference);
    sale.post();
    apply(sale);

    Data::Query payments;
    prepare(payments, &connection, QStringLiteral("QueryTicketPayment.sql"), serialNumber);
    // The payment table's name follows the ticket table's: "abc" gives "abc_payment". The macro
    // must be set before the query opens.
    payments.macroByName(QStringLiteral("table_name_payment")).setAsIdentifier(tableName + QStringLiteral("_payment"));
    payments.open();
    if (payments.isEmpty()) {
        payments.append();
        set(payments, "serial_number", serialNumber);
        set(payments, "ml_uuid", engine.NewGuid());
    } else {
        payments.edit();
    }
    set(payments, "payment_date", QDateTime::currentDateTime());
    set(payments, "payment_method", cash.Method);
    set(payments, "payment_reference", cash.Reference);
    set(payments, "payment_amount", cash.Paid().toDouble());
    payments.post();
    apply(payments);
}

// No row, no such column and a null amount all give nullopt, which keeps them apart from a stored
// amount of 0.
std::optional<Data::Decimal> Tendered(const QString &tableName, int serialNumber)
{
    Data::Query sale;
    sale.setSelectOnly(true);
    openCashSale(sale, DMDatabase ? DMDatabase->GetConnection() : nullptr, tableName, serialNumber);
    if (sale.isEmpty())
        return std::nullopt;
    const Data::Field *tendered = sale.findField(QStringLiteral("amount_tendered"));
    if (!tendered || tendered->isNull())
        return std::nullopt;
    return Data::Decimal::fromVariant(tendered->value());
}

} // namespace SaleCashTaken
