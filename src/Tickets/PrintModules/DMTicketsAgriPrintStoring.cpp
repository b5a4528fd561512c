// Storing a finished agricultural ticket: its weights on SQLite before the row goes out, the
// apply of the row and of its signature, attachment and container rows, and what follows a
// stored ticket.
#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Tickets/PrintModules/DMTicketsAgriPrint.h"
#include "Tickets/PrintModules/DMTicketsPrint.h"

namespace {

void refreshIfOpen(Data::Dataset *dataset)
{
    if (dataset && dataset->isActive())
        dataset->refresh();
}

Data::Dataset *datasetOf(const QPointer<Data::DataSource> &source)
{
    return source ? source->dataSet() : nullptr;
}

} // namespace

void TDMTicketsAgriPrint::DataSourceTicketPrintStateChange(Data::DataSource *)
{
    if (QueryTicketPrint->state() != Data::DatasetState::Browse)
        return;
    FWeights->BindFields(QueryTicketPrint);
}

void TDMTicketsAgriPrint::QueryTicketPrintBeforePost(Data::Dataset *dataset)
{
    // The other engines compute the weights in their triggers.
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query || !query->connection() || query->connection()->rdbmsKind() != Data::Engine::SQLite)
        return;
    dataset->fieldByName(QStringLiteral("ticket_date_date"))->setValue(dataset->fieldByName(QStringLiteral("ticket_date"))->value());
    if (dataset != QueryTicketPrint)
        FWeights->BindFields(dataset);
    FWeights->RecalculateWeights();
}

void TDMTicketsAgriPrint::QueryTicketPrintAfterPost(Data::Dataset *dataset)
{
    {
        // The refusal is raised with the engine's words; the reconcile handler does not show it too.
        const TDMDatabase::ErrorsToldByCaller told(DMDatabase);
        TicketInsert::ApplyPosted(QueryTicketPrint);
    }
    try {
        const Data::Field *serial = dataset->fieldByName(QStringLiteral("serial_number"));
        if (!serial->isNull() && serial->asInteger() > 0)
            LastSerialNumber = serial->asInteger();
        refreshAfterStore();
    } catch (const std::exception &) {
        // The ticket is stored; the lists and totals catch up with the next opening.
    }
}

void TDMTicketsAgriPrint::refreshAfterStore()
{
    if (DMOrder) {
        refreshIfOpen(datasetOf(DMOrder->DataSourceCustomer));
        refreshIfOpen(datasetOf(DMOrder->DataSourceHaulRateDistinct));
        refreshIfOpen(datasetOf(DMOrder->DataSourceZoneDistinct));
        refreshIfOpen(datasetOf(DMOrder->DataSourceOrder));
    }
    if (DMTruck)
        refreshIfOpen(DMTruck->QueryTruck);
    refreshIfOpen(QueryDistinctPurchaseOrder);
    refreshIfOpen(QueryTicket);
    UpdateTodaysTotals(QueryTicket);
}

void TDMTicketsAgriPrint::applyCompanionRows(Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    const TDMDatabase::ErrorsToldByCaller told(DMDatabase);
    TicketInsert::ApplyPosted(query);
}

void TDMTicketsAgriPrint::QueryImageDriverSignatureAfterPost(Data::Dataset *dataset) { applyCompanionRows(dataset); }
void TDMTicketsAgriPrint::QueryTicketAttachmentAfterPost(Data::Dataset *dataset) { applyCompanionRows(dataset); }
void TDMTicketsAgriPrint::QueryTicketContainerAfterPost(Data::Dataset *dataset) { applyCompanionRows(dataset); }

void TDMTicketsAgriPrint::FDReconcileError(Data::Dataset *, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &)
{
    // An apply that raises the refusal itself tells it once, in its own words.
    if (DMDatabase && DMDatabase->ErrorsAreToldByCaller())
        return;
    Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
}
