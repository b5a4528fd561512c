// Moving sales to another ticket table and restoring deleted ones, with their item lines.
#include <QHash>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Dialogs/DestinationTableDialog.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

const QString deletedSuffix = QStringLiteral("_deleted");
const QString itemSuffix = QStringLiteral("_item");
const QString itemAttachmentSuffix = QStringLiteral("_item_attachment");

// The ticket table whose companions hold a sale's lines: a deleted sale keeps its lines in the
// item table of the table it was deleted from.
QString familyOf(const QString &tableName)
{
    return tableName.endsWith(deletedSuffix) ? tableName.chopped(deletedSuffix.size()) : tableName;
}

// "1, 2, 3" of whole numbers only: the list reaches the statement as an integer-list macro.
QString integerList(Data::Query &query, const QList<qint64> &values)
{
    Data::Macro &list = FindOrAddMacro(&query, QStringLiteral("serial_number_list"));
    list.setAsIntegerList(values);
    return list.value();
}

void prepare(Data::Query &query, Data::Connection *connection, const QString &sql, const char *name)
{
    query.setObjectName(QString::fromLatin1(name));
    query.setConnection(connection);
    query.setSql(sql);
}

// The row being appended takes the values of the current source row, field by field by name;
// the fields the database assigns itself are left to it.
void copyRow(const Data::Query &from, Data::Query &to, const QStringList &assigned)
{
    for (Data::Field *target : to.fields()) {
        if (target->fieldKind() != Data::FieldKind::Data || assigned.contains(target->fieldName()))
            continue;
        if (const Data::Field *value = from.findField(target->fieldName()))
            target->setValue(value->value());
    }
}

// Cancel pressed: the statement under way was the last; the transaction is rolled back.
void checkCancelled(const TSideWork &side)
{
    if (side.Cancelled)
        throw Data::AbortError();
}

void deleteWhere(Data::Connection *connection, const QString &table, const QString &clause, const char *name)
{
    Data::Query remove;
    prepare(remove, connection, QStringLiteral("DELETE FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" &where_clause"), name);
    remove.macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
    remove.macroByName(QStringLiteral("where_clause")).setAsRaw(clause);
    remove.execute();
}

// What the work beside reads of the module's sale, line and attachment queries.
struct MoveStatements {
    QString Sale, Item, Attachment;
};

void moveLineAttachments(TSideWork &side, const MoveStatements &statements, const QString &fromFamily, const QString &toFamily,
                         int fromLine, int toLine)
{
    Data::Connection *connection = &side.Connection;
    Data::Query from, to;
    prepare(from, connection, statements.Attachment, "QueryMoveItemAttachmentSource");
    prepare(to, connection, statements.Attachment, "QueryMoveItemAttachmentDestination");
    from.updateOptions().readOnly = true;
    for (auto [query, family, line] : {std::tuple{&from, fromFamily, fromLine}, std::tuple{&to, toFamily, toLine}}) {
        query->macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(family + itemAttachmentSuffix);
        query->paramByName(QStringLiteral("serial_number")).setValue(line);
        query->open();
    }
    if (from.isEmpty())
        return;
    for (from.first(); !from.eof(); from.next()) {
        checkCancelled(side);
        to.append();
        copyRow(from, to, {QStringLiteral("row_id")});
        to.fieldByName(QStringLiteral("serial_number"))->setValue(toLine);
        to.post();
    }
    deleteWhere(connection, fromFamily + itemAttachmentSuffix, QStringLiteral("WHERE serial_number = %1").arg(fromLine),
                "QueryMoveItemAttachmentDelete");
}

// Each line of a moved sale is appended to the destination's item table under the sale's new
// serial number, its attachments follow it, and the lines leave the source's item table.
void moveItemLines(TSideWork &side, const MoveStatements &statements, const QString &fromTable, const QString &toTable,
                   const QHash<int, int> &newSerials)
{
    Data::Connection *connection = &side.Connection;
    QList<qint64> moved;
    for (auto sale = newSerials.cbegin(); sale != newSerials.cend(); ++sale) {
        checkCancelled(side);
        Data::Query from, to;
        prepare(from, connection, statements.Item, "QueryMoveItemSource");
        prepare(to, connection, statements.Item, "QueryMoveItemDestination");
        from.updateOptions().readOnly = true;
        from.macroByName(QStringLiteral("table_name")).setAsIdentifier(fromTable);
        from.paramByName(QStringLiteral("serial_number")).setValue(sale.key());
        from.open();
        to.macroByName(QStringLiteral("table_name")).setAsIdentifier(toTable);
        to.paramByName(QStringLiteral("serial_number")).setValue(sale.value());
        to.open();
        for (from.first(); !from.eof(); from.next()) {
            checkCancelled(side);
            to.append();
            copyRow(from, to, {QStringLiteral("serial_number")});
            to.fieldByName(QStringLiteral("parent_serial_number"))->setValue(sale.value());
            to.post();
            // The line's new serial number is the one the database gave it, read back with the insert.
            const int toLine = to.fieldByName(QStringLiteral("serial_number"))->asInteger();
            if (toLine <= 0)
                throw VdError(QStringLiteral("A line of the moved sale could not be found again in %1.").arg(toTable));
            const int fromLine = from.fieldByName(QStringLiteral("serial_number"))->asInteger();
            moveLineAttachments(side, statements, familyOf(fromTable.chopped(itemSuffix.size())), toTable.chopped(itemSuffix.size()), fromLine,
                                toLine);
        }
        moved << sale.key();
    }
    checkCancelled(side);
    Data::Query list;
    deleteWhere(connection, fromTable, QStringLiteral("WHERE parent_serial_number IN (%1)").arg(integerList(list, moved)),
                "QueryMoveItemDelete");
}

} // namespace

std::function<QString()> &TDMTicketsRetail::DestinationChooser()
{
    static std::function<QString()> chooser = [] { return AskDestinationTable(); };
    return chooser;
}

void TDMTicketsRetail::MoveTickets(const QList<TTicketRef> &tickets, bool identityInsert)
{
    if (tickets.isEmpty())
        return;
    if (Ui::MessageDlg(TDMTickets::MoveQuestion(tickets), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo) != Ui::mrYes)
        return;
    const QString destination = DestinationChooser() ? DestinationChooser()() : QString();
    if (!destination.isEmpty())
        MoveTicketsToTable(tickets, destination, identityInsert);
}

// The copy, the lines' move and the removal are one transaction: a failure anywhere leaves the
// source and destination tables, and their item tables, as they were. The move runs beside the
// window over a session of its own (as the ticket editor's): a sale another computer holds keeps
// it waiting up to the lock wait while the window answers and Cancel moves nothing.
void TDMTicketsRetail::MoveTicketsToTable(const QList<TTicketRef> &tickets, const QString &destination, bool identityInsert)
{
    if (tickets.isEmpty())
        return;
    const Data::Macro *sourceMacro = QueryTicketInbound->macros().find(QStringLiteral("table_name"));
    const QString source = sourceMacro && !sourceMacro->value().isEmpty() ? sourceMacro->value() : TableName;
    TicketTableFamily::CheckTableName(source);
    TicketTableFamily::CheckTableName(destination);
    QList<qint64> serials;
    for (const TTicketRef &ticket : tickets)
        serials << ticket.SerialNumber;
    const bool copies = source == destination;
    // What the work beside reads of this module, taken here; identifiers of the engine's own form
    // are asked for here too (no row is waited on), one for each sale that may need one.
    const MoveStatements statements{QueryTicketInbound->sql(), QueryTicketItem->sql(), QueryTicketItemAttachment->sql()};
    QVariantList newIds;
    for (qsizetype i = 0; i < tickets.size(); ++i)
        newIds << DMDatabase->NewGuid().toString();

    const auto work = [&](TSideWork &side) {
        InOneTransaction(side, [&] {
            Data::Connection *connection = &side.Connection;
            Data::Query from, to;
            prepare(from, connection, statements.Sale, "QueryMoveSource");
            prepare(to, connection, statements.Sale, "QueryMoveDestination");
            from.updateOptions().readOnly = true;
            from.macroByName(QStringLiteral("table_name")).setAsIdentifier(source);
            from.macroByName(QStringLiteral("where_clause"))
                .setAsRaw(QStringLiteral("WHERE t1.serial_number IN (%1) ORDER BY serial_number").arg(integerList(from, serials)));
            from.open();
            to.macroByName(QStringLiteral("table_name")).setAsIdentifier(destination);
            to.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
            to.open();
            Data::Field *serialField = to.fieldByName(QStringLiteral("serial_number"));
            const bool keepSerials = identityInsert && !copies;
            serialField->setInsertExplicitValue(keepSerials);

            QHash<int, int> newSerials;
            qsizetype idsTaken = 0;
            for (from.first(); !from.eof(); from.next()) {
                checkCancelled(side);
                to.append();
                copyRow(from, to, keepSerials ? QStringList() : QStringList{QStringLiteral("serial_number")});
                Data::Field *uuid = to.fieldByName(QStringLiteral("ml_uuid"));
                if (copies) {
                    // A copy is a sale of its own: no ticket number yet and an identifier of its own.
                    to.fieldByName(QStringLiteral("ticket_number"))->clear();
                    uuid->clear();
                }
                if (uuid->isNull())
                    uuid->setValue(newIds.value(idsTaken++));
                const QVariant identifier = uuid->value();
                to.post();
                newSerials.insert(from.fieldByName(QStringLiteral("serial_number"))->asInteger(),
                                  ReadSerialNumberByUuid(connection, destination, identifier));
            }
            to.close();
            if (!copies) {
                if (familyOf(source) != destination)
                    moveItemLines(side, statements, familyOf(source) + itemSuffix, destination + itemSuffix, newSerials);
                checkCancelled(side);
                Data::Query list;
                deleteWhere(connection, source, QStringLiteral("WHERE serial_number IN (%1)").arg(integerList(list, serials)),
                            "QueryMoveDelete");
            }
        });
    };
    TDMTickets::MoveBeside(*QueryTicketInbound->connection(), tickets, destination, work);
    // Beside the window: another computer may take the sales' table just after the move.
    RefreshBesideTheWindow(*QueryTicketInbound, QStringLiteral("Reading the sales again..."));
}

