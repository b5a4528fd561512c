// The navigator's Restore: the chosen deleted tickets go back into their ticket table.
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "Agri/Editors/FrameEditorTicketAgriPrivate.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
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
// sale, which the deletion left under those numbers, belong to them again.
void TFrameEditorTicketAgri::restoreSelectedTickets()
{
    Data::Query *list = ticketQuery();
    if (!list || !list->isActive() || !DeletedChosen())
        return;
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Agricultural).Tickets;
    if (FSelectedSerialNumbers.isEmpty())
        return;
    const QString table = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    TicketTableFamily::CheckTableName(table);
    QList<qint64> serials;
    for (const TTicketRef &ticket : std::as_const(FSelectedSerialNumbers))
        serials << ticket.SerialNumber;
    Data::Connection *connection = list->connection();
    const BusyCursor busy;
    connection->startTransaction();
    try {
        Data::Query source;
        Data::Query target;
        // The ticket rows alone: the list's own text adds the newest signature, which is no
        // column of the ticket table.
        for (Data::Query *query : {&source, &target}) {
            query->setConnection(connection);
            LoadQuerySQLFromFile(query, QStringLiteral("DMTicketsAgri"), QStringLiteral("QueryTicket.sql"));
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
        Data::Query remove;
        remove.setObjectName(QStringLiteral("QueryRestoreDelete"));
        remove.setConnection(connection);
        remove.setSql(QStringLiteral("DELETE FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" "
                                     "WHERE serial_number IN (&serial_number_list)"));
        remove.macroByName(QStringLiteral("table_name")).setAsIdentifier(table + deletedSuffix);
        remove.macroByName(QStringLiteral("serial_number_list")).setAsIntegerList(serials);
        remove.execute();
        connection->commit();
    } catch (...) {
        if (connection->inTransaction())
            connection->rollback();
        throw;
    }
    list->refresh();
}
