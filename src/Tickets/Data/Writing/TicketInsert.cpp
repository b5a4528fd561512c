#include "Tickets/Data/Writing/TicketInsert.h"

#include <QAction>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace TicketInsert {

namespace {

// The row's statement for none of the table's rows; true where the row stands open on it already.
bool aimEmpty(Data::Query *row, const QString &tableName)
{
    row->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    row->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    // Left open empty on this table by the last save (Done), the query is taken as it
    // is: its statement and its fields stay made from one ticket to the next, and a file another
    // program holds is not read for them in the window's thread.
    return row->readWithCurrentText() && row->state() == Data::DatasetState::Browse && !row->updatesPending() && row->isEmpty();
}

} // namespace

void OpenEmpty(Data::Query *row, const QString &tableName)
{
    if (aimEmpty(row, tableName))
        return;
    row->close();
    row->open();
}

void Ready(Data::Query *row, const QString &tableName)
{
    try {
        TicketTableFamily::CheckTableName(tableName);
        // Made ready as the screen opens, while another computer may hold the table: the
        // window goes on answering, and a table still held leaves it to the save.
        if (!aimEmpty(row, tableName))
            TFirstListReads(TFirstListReads::Held::Quiet).Open(*row, QStringLiteral("Reading the ticket table..."));
    } catch (const std::exception &) {
        try {
            row->close();
        } catch (const std::exception &) {
            // the connection is gone: the write opens it afresh
        }
    }
}

Data::Query *Begin(Data::Query *row, const QString &tableName, const Data::Dataset *source)
{
    TicketTableFamily::CheckTableName(tableName);
    OpenEmpty(row, tableName);
    row->append();
    for (const Data::Field *column : source->fields())
        if (Data::Field *target = row->findField(column->fieldName()); target && !target->readOnly())
            target->setValue(column->value());
    return row;
}

QVariant NewUuid()
{
    const QVariant made = DMDatabase ? DMDatabase->NewGuid() : QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (SharedConnection()->rdbmsKind() == Data::Engine::MSSQL)
        return QVariant::fromValue(QUuid::fromString(made.toString()));
    return made;
}

void FillItemFromMaterial(Data::Query *row)
{
    if (SharedConnection()->rdbmsKind() != Data::Engine::SQLite)
        return;
    Data::Field *item = row->fieldByName(QStringLiteral("item"));
    if (item->isNull())
        item->setValue(row->fieldByName(QStringLiteral("material_code"))->value());
}

void PostAndApply(Data::Query *row)
{
    row->post();
    ApplyPosted(row);
}

void ApplyPosted(Data::Query *row)
{
    QString message, code;
    if (TryApplyAndCommitUpdates(row, 0, &message, &code) != 0) {
        row->cancelUpdates();
        if (message.isEmpty())
            message = QStringLiteral("The ticket could not be stored.");
        throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(message, code, row->connection()));
    }
}

void Done(Data::Query *row)
{
    if (row->state() != Data::DatasetState::Browse || row->updatesPending()) {
        row->close();
        return;
    }
    row->emptyDataSet();
}

namespace {

void TakeBack(Data::Query *row, bool closed)
{
    if (!row)
        return;
    try {
        if (row->state() == Data::DatasetState::Insert || row->state() == Data::DatasetState::Edit)
            row->cancel();
        if (row->updatesPending())
            row->cancelUpdates();
        if (closed || !row->isActive() || !row->isEmpty())
            row->close();
    } catch (const std::exception &) {
        // the connection is gone: the next Begin opens the query afresh
        row->close();
    }
}

} // namespace

void Abandon(Data::Query *row)
{
    TakeBack(row, false);
}

void Abandon(Data::Query *row, const std::exception &error)
{
    TakeBack(row, row && TicketSaveFailure::IsConnectionLost(error, row->connection()));
}

} // namespace TicketInsert
