// Today's totals of the agricultural screen: the tickets of the list added up by material,
// customer, truck, order, Location 1 and Location 2 (AgriTodaysTotals), from the rows already
// loaded (the ticket list and the cached material, customer and truck lists), never another trip
// to the database.
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Data/AgriTodaysTotals.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketListsReadAlong.h"

namespace {

Data::Dataset *listOf(const QPointer<Data::DataSource> &source)
{
    Data::Dataset *list = source ? source->dataSet() : nullptr;
    return list && list->isActive() ? list : nullptr;
}

AgriTodaysTotals::Lists joinedLists(const TDMTicketsAgriPrint &module, const QString &invoiceUnit)
{
    AgriTodaysTotals::Lists lists;
    if (module.DMOrder) {
        lists.materials = listOf(module.DMOrder->DataSourceMaterial);
        lists.customers = listOf(module.DMOrder->DataSourceCustomer);
    }
    if (module.DMTruck)
        lists.trucks = listOf(module.DMTruck->DataSourceTruck);
    lists.invoiceUnit = invoiceUnit;
    return lists;
}

} // namespace

void TDMTicketsAgriPrint::UpdateTodaysTotals(Data::Dataset *tickets)
{
    if (!tickets || !tickets->isActive())
        return;
    if (!FTodaysTotals)
        FTodaysTotals = std::make_unique<AgriTodaysTotals>();
    FTodaysTotals->Recount(*tickets, joinedLists(*this, FTodaysQuantityUnit));
    fillTodaysTotals(*tickets);
}

// The stored tickets as the list's own statement reads them, narrowed to their serial numbers,
// take their place in the list and in the totals; false where the list cannot be read that way
// (the caller reads it whole).
bool TDMTicketsAgriPrint::recountStoredTickets(const QList<qint64> &serialNumbers, TicketListsReadAlong *readAlong)
{
    if (!FTodaysTotals || !SavedTicketRows::CanNarrow(*QueryTicket) || QueryTicket->filtered())
        return false;
    if (!FSavedTicketRows)
        FSavedTicketRows = std::make_unique<SavedTicketRows>();
    const AgriTodaysTotals::Lists joined = joinedLists(*this, FTodaysQuantityUnit);
    const QList<qint64> unread = !readAlong ? serialNumbers
                                            : readAlong->TakeInto(*QueryTicket, *FSavedTicketRows, serialNumbers,
                                                                  [&](const QList<qint64> &taken, Data::Dataset &rows) { FTodaysTotals->Recount(taken, rows, joined); });
    for (const QList<qint64> &read : SavedTicketRows::InReads(unread)) {
        FSavedTicketRows->ReadInto(*QueryTicket, read);
        FTodaysTotals->Recount(read, FSavedTicketRows->Rows(), joinedLists(*this, FTodaysQuantityUnit));
    }
    fillTodaysTotals(*QueryTicket);
    return true;
}

void TDMTicketsAgriPrint::fillTodaysTotals(Data::Dataset &tickets)
{
    FTodaysTotals->Fill(todaysTotalsTables(), tickets, joinedLists(*this, FTodaysQuantityUnit), FTodaysQuantityUnit);
}

void TDMTicketsAgriPrint::SetTodaysQuantityUnit(const QString &unit)
{
    FTodaysQuantityUnit = unit;
    AgriTodaysTotals::NameQuantityUnit(todaysTotalsTables(), unit);
}

std::vector<Data::MemTable *> TDMTicketsAgriPrint::todaysTotalsTables() const
{
    return {FDMemTableTodaysTotalsByMaterial, FDMemTableTodaysTotalsByCustomer, FDMemTableTodaysTotalsByTruck,
            FDMemTableTodaysTotalsByOrder,    FDMemTableTodaysTotalsByPlacedAt,   FDMemTableTodaysTotalsByStation};
}

void TDMTicketsAgriPrint::QueryTicketAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolderName);
    LoadFieldSettings(dataset, ModuleFolderName);
    UpdateTodaysTotals(dataset);
    FTicketChanges.Follow(*QueryTicket);
}

// The list read again holds every computer's tickets as they now are: today's totals count them
// afresh, and the changes the list already shows are not read again at the next store (they
// would be read into the list one ticket at a time).
void TDMTicketsAgriPrint::QueryTicketAfterRefresh(Data::Dataset *dataset)
{
    UpdateTodaysTotals(dataset);
    FTicketChanges.Follow(*QueryTicket);
}

namespace {
void applyTotalsFiles(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, TDMTicketsAgriPrint::ModuleFolderName);
    LoadFieldSettings(dataset, TDMTicketsAgriPrint::ModuleFolderName);
}
} // namespace

void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
