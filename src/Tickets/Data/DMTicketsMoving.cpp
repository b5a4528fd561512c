// Moving tickets to another ticket table and restoring deleted ones.
#include <QAction>
#include <QHash>

#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Dialogs/DestinationTableDialog.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"

// Hands out a reference to one static function object, so a chooser assigned through it stays in
// force for every TDMTickets until another replaces it.
std::function<QString(TDMTickets &)> &TDMTickets::DestinationChooser()
{
    // The operator picks the table in the "Destination Table" window that the screens install;
    // tests put a choice of their own here.
    static std::function<QString(TDMTickets &)> chooser = [](TDMTickets &) { return AskDestinationTable(); };
    return chooser;
}

// Builds the question's text without showing it. The [B] marks are part of the text handed to the
// message box.
QString TDMTickets::MoveQuestion(const TTicketList &tickets)
{
    QStringList numbers;
    for (const TTicketRef &ticket : tickets)
        numbers << QString::asprintf("%i", ticket.TicketNumber);
    // One ticket is named in a sentence, several are listed with a count: tickets 1001 and 1002
    // give "1001, 1002" and a total of 2. An empty list takes the first form with an empty number.
    const QString object = tickets.size() < 2 ? QStringLiteral("Ticket [B]%1[/B].\n").arg(numbers.value(0))
                                              : QStringLiteral("the following Tickets:\n\n%1\n\nTotal: [B]%2[/B]\n")
                                                    .arg(numbers.join(QStringLiteral(", ")))
                                                    .arg(tickets.size());
    return QStringLiteral("Please confirm you want to move %1").arg(object);
}

void TDMTickets::MoveTickets(const TTicketList &tickets, bool keepSerialNumbers)
{
    // Any answer but Yes ends here, before a destination is asked for.
    if (Ui::MessageDlg(MoveQuestion(tickets), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) != Ui::mrYes)
        return;
    // The chooser can be replaced, so an unset one is treated like a window closed without a
    // choice: the name is empty and nothing moves.
    const QString destination = DestinationChooser() ? DestinationChooser()(*this) : QString();
    if (!destination.isEmpty())
        MoveTicketsToTable(tickets, destination, keepSerialNumbers);
}

void TDMTickets::RestoreTickets(const TTicketList &tickets, const QString &destination, bool keepSerialNumbers)
{
    // Restoring is the same move with the destination already known, so neither the question nor
    // the chooser appears.
    MoveTicketsToTable(tickets, destination, keepSerialNumbers);
}

// Copy, cash-sale update and removal are one transaction: a failure anywhere leaves both tables
// as they were. A move's cash sales follow their tickets to the new table and serial numbers;
// copies within one table get new identifiers, serial numbers and ticket numbers. The move runs
// beside the window over a session of its own: a ticket another computer holds keeps it waiting
// (up to the lock wait) while the window answers and a progress window offers Cancel; a
// cancelled move has moved nothing.
void TDMTickets::MoveTicketsToTable(const TTicketList &tickets, const QString &destination, bool keepSerialNumbers)
{
    // An empty list must stop here: the SQL below would otherwise hold "IN ()", and MoveBeside
    // reads the first ticket.
    if (tickets.isEmpty())
        return;
    // The source is the table this module shows now. Both names are checked before either goes
    // into any SQL.
    const QString source = tableName();
    TicketTableFamily::CheckTableName(source);
    TicketTableFamily::CheckTableName(destination);
    QStringList serials;
    for (const TTicketRef &ticket : tickets)
        serials << QString::number(ticket.SerialNumber);
    // Used as raw text in the WHERE clauses, which works because it is built from integers alone:
    // serials 12 and 15 become "12,15".
    const QString list = serials.join(QLatin1Char(','));
    // The same table on both sides means copying. This one flag decides on new identifiers, on
    // cleared ticket numbers and on whether the originals and their cash sales are touched.
    const bool copies = source == destination;
    // The ticket query's own SQL serves for both reading and writing, with its macros filled
    // differently for each side, so the two have columns under the same names.
    const QString ticketSql = QueryTicket->sql();
    // Copies get identifiers of the engine's own form, asked for here (no row is waited on).
    QVariantList copyIds;
    if (copies)
        for (qsizetype i = 0; i < tickets.size(); ++i)
            copyIds << DMDatabase->NewGuid();
    const auto work = [&](TSideWork &side) {
        Data::Connection *connection = &side.Connection;
        // Cancel is noticed only where this is called: before each ticket, before each cash-sale
        // update and before the removal. The exception leaves the transaction block, so what was
        // done so far is not kept.
        const auto checkCancelled = [&] {
            if (side.Cancelled)
                throw Data::AbortError();
        };
        InOneTransaction(side, [&] {
            Data::Query from, to;
            for (Data::Query *query : {&from, &to}) {
                query->setConnection(connection);
                query->setSql(ticketSql);
            }
            from.setObjectName(QStringLiteral("QueryMoveSource"));
            from.updateOptions().readOnly = true;
            from.macroByName(QStringLiteral("table_name")).setAsIdentifier(source);
            from.macroByName(QStringLiteral("table_name_image_driver_signature")).setAsIdentifier(TicketTableFamily::SignatureTableName(source));
            // The t1 alias comes from the ticket query's SQL and has to match it.
            from.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE t1.serial_number IN (%1) ORDER BY serial_number").arg(list));
            from.open();
            to.setObjectName(QStringLiteral("QueryMoveDestination"));
            to.macroByName(QStringLiteral("table_name")).setAsIdentifier(destination);
            to.macroByName(QStringLiteral("table_name_image_driver_signature")).setAsIdentifier(TicketTableFamily::SignatureTableName(destination));
            // Never true, so the destination opens with its columns and no rows. It serves only to
            // append to.
            to.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
            to.open();
            Data::Field *serialField = to.fieldByName(QStringLiteral("serial_number"));
            // Serial numbers are carried over on request, but never when copying, since the
            // originals keep theirs in the same table.
            serialField->setInsertExplicitValue(keepSerialNumbers && !copies);

            QHash<int, int> newSerials;
            qsizetype copied = 0;
            for (from.first(); !from.eof(); from.next()) {
                checkCancelled();
                to.append();
                // Columns are matched by name, so the order of the two tables' columns does not
                // matter. A destination column that the source lacks keeps what the new row
                // started with.
                for (Data::Field *target : to.fields()) {
                    // Calculated and other non-data fields are passed over. So is the serial
                    // number, unless it is to be written explicitly, which leaves it to the
                    // database.
                    if (target->fieldKind() != Data::FieldKind::Data || (target == serialField && !serialField->insertExplicitValue()))
                        continue;
                    if (const Data::Field *value = from.findField(target->fieldName()))
                        target->setValue(value->value());
                }
                // Has to come after the column loop, which has just filled both fields with the
                // original's values.
                if (copies) {
                    to.fieldByName(QStringLiteral("ticket_number"))->clear();
                    to.fieldByName(QStringLiteral("ml_uuid"))->setValue(copyIds.value(copied++));
                }
                // Taken before the post, because it is the key by which the new row is found again
                // afterwards.
                const QVariant uuid = to.fieldByName(QStringLiteral("ml_uuid"))->value();
                to.post();
                // Maps old serial to new, for instance 12 to 840. The new number is read back from
                // the destination because the database may have given it. The source still stands
                // on the same row, so the pair belongs together.
                newSerials.insert(from.fieldByName(QStringLiteral("serial_number"))->asInteger(),
                                  ReadSerialNumberByUuid(connection, destination, uuid));
            }
            if (!copies) {
                // Rows already changed carry the destination's name and no longer match the source
                // condition. So with 5 going to 7 and 7 going to 9, the sale of ticket 5 is not
                // moved on to 9, whatever order the hash gives.
                for (auto it = newSerials.cbegin(); it != newSerials.cend(); ++it) {
                    checkCancelled();
                    connection->execSQL(QStringLiteral("UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_ticket_cash_sale "
                                                       "SET ticket_table = :destination, serial_number = :new_serial "
                                                       "WHERE ticket_table = :source AND serial_number = :old_serial"),
                                        {destination, it.value(), source, it.key()});
                }
                // The last look at Cancel. Once the removal starts, this block runs to its end.
                checkCancelled();
                Data::Query remove;
                remove.setObjectName(QStringLiteral("QueryMoveDelete"));
                remove.setConnection(connection);
                remove.setSql(QStringLiteral("DELETE FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" &where_clause"));
                remove.macroByName(QStringLiteral("table_name")).setAsIdentifier(source);
                // The same list that chose the rows to copy, so the removal covers the tickets
                // that were read above.
                remove.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE serial_number IN (%1)").arg(list));
                remove.execute();
            }
        });
    };
    MoveBeside(*QueryTicket->connection(), tickets, destination, work);
    // Reads the list again whatever MoveBeside returned. An exception from it goes to the caller
    // and skips this.
    QueryTicket->refresh();
}

bool TDMTickets::MoveBeside(Data::Connection &program, const TTicketList &tickets, const QString &destination,
                            const std::function<void(TSideWork &)> &work)
{
    // The table as the site names it.
    QString shownTable = program
                             .execSQLScalar(QStringLiteral("SELECT description FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}"
                                                           "vndrel30_ticket_number WHERE table_name = :table_name"),
                                            {destination})
                             .toString();
    // A missing row, a null and a description of blanks alike fall back to the table's own name,
    // so the text is never left without a destination.
    if (shownTable.trimmed().isEmpty())
        shownTable = destination;
    // The list is never empty here, as MoveTicketsToTable has already returned in that case, so
    // first() has a ticket to give.
    const QString text = tickets.size() < 2 ? QStringLiteral("Moving ticket %1 to %2...").arg(tickets.first().TicketNumber).arg(shownTable)
                                            : QStringLiteral("Moving %1 tickets to %2...").arg(tickets.size()).arg(shownTable);
    try {
        return RunOnSideSession(program, QStringLiteral("Moving Tickets"), text, work);
    } catch (const Data::DbError &error) {
        // A ticket another computer holds past the wait: the engine's words mean nothing here.
        if (TLockWait::IsLockTimeout(error, program.rdbmsKind()))
            throw VdError(QString::fromLatin1(MoveInUseMessage));
        // Any other database error goes on unchanged, with its own message.
        throw;
    }
}
