// The navigator's Restore: the chosen deleted tickets go back into their ticket table.
#include "Database/Helpers/Dbhelpers.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "Agri/Editors/FrameEditorTicketAgriPrivate.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// The first custom button of the record navigator.
constexpr int restoreButtonIndex = 16;

const QString deletedSuffix = QStringLiteral("_deleted");

} // namespace

void TFrameEditorTicketAgri::NavigatorButtonClick(QObject *sender, int buttonIndex, bool &done)
{
    TFrameEditor::NavigatorButtonClick(sender, buttonIndex, done);
    if (buttonIndex != restoreButtonIndex)
        return;
    try {
        restoreSelectedTickets();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

// Copy and removal are one transaction: a failure anywhere leaves both tables as they were and
// is told. The tickets keep their serial numbers, so their attachments, signatures and cash
// sale, which the deletion left under those numbers, belong to them again. The restore runs
// beside the window over a session of its own, as the ticket editors' moves do: a ticket
// another computer holds keeps it waiting (up to the lock wait) while the window answers, with
// Cancel; a cancelled restore has restored nothing.
void TFrameEditorTicketAgri::restoreSelectedTickets()
{
    Data::Query *list = ticketQuery();
    if (!list || !list->isActive() || !DeletedChosen() || !list->connection())
        return;
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Agricultural).Tickets;
    if (FSelectedSerialNumbers.isEmpty())
        return;
    const QString table = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    TicketTableFamily::CheckTableName(table);
    QList<qint64> serials;
    // The progress window names the tickets by the numbers the operator sees.
    TTicketList shown;
    for (const TTicketRef &ticket : std::as_const(FSelectedSerialNumbers)) {
        serials << ticket.SerialNumber;
        TTicketRef named = ticket;
        if (named.TicketNumber == 0)
            named.TicketNumber = list->lookup(QStringLiteral("serial_number"), ticket.SerialNumber, QStringLiteral("ticket_number")).toInt();
        shown << named;
    }
    // The ticket rows alone: the list's own text adds the newest signature, which is no column of
    // the ticket table. Read here, on the window's thread.
    QString ticketSql;
    {
        Data::Query text;
        LoadQuerySQLFromFile(&text, QStringLiteral("DMTicketsAgri"), QStringLiteral("QueryTicket.sql"));
        ticketSql = text.sql();
    }
    const auto work = [&](TSideWork &side) {
        InOneTransaction(side, [&] {
            Data::Connection *connection = &side.Connection;
            Data::Query source;
            Data::Query target;
            for (Data::Query *query : {&source, &target}) {
                query->setConnection(connection);
                query->setSql(ticketSql);
            }
            source.setObjectName(QStringLiteral("QueryRestoreSource"));
            source.updateOptions().readOnly = true;
            source.macroByName(QStringLiteral("table_name")).setAsIdentifier(table + deletedSuffix);
            Data::Macro &serialList = source.macros().add(QStringLiteral("serial_number_list"));
            serialList.setAsIntegerList(serials);
            source.macroByName(QStringLiteral("where_clause"))
                .setAsRaw(QStringLiteral("WHERE t1.serial_number IN (%1) ORDER BY serial_number").arg(serialList.value()));
            source.open();
            target.setObjectName(QStringLiteral("QueryRestoreTarget"));
            target.macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
            target.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
            target.open();
            target.fieldByName(QStringLiteral("serial_number"))->setInsertExplicitValue(true);
            for (source.first(); !source.eof(); source.next()) {
                if (side.Cancelled)
                    throw Data::AbortError();
                target.append();
                for (Data::Field *field : target.fields()) {
                    if (field->fieldKind() != Data::FieldKind::Data)
                        continue;
                    if (const Data::Field *value = source.findField(field->fieldName()))
                        field->setValue(value->value());
                }
                target.post();
            }
            target.close();
            source.close();
            if (side.Cancelled)
                throw Data::AbortError();
            Data::Query remove;
            remove.setObjectName(QStringLiteral("QueryRestoreDelete"));
            remove.setConnection(connection);
            remove.setSql(QStringLiteral("DELETE FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" "
                                         "WHERE serial_number IN (&serial_number_list)"));
            remove.macroByName(QStringLiteral("table_name")).setAsIdentifier(table + deletedSuffix);
            remove.macroByName(QStringLiteral("serial_number_list")).setAsIntegerList(serials);
            remove.execute();
        });
    };
    // Cancelled, both tables are as they were; the list shows what is stored either way.
    TDMTickets::MoveBeside(*list->connection(), shown, table, work);
    RefreshBesideTheWindow(*list, QStringLiteral("Reading the tickets again..."));
}
