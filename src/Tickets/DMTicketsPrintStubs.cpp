// Placeholder bodies, replaced part by part.
#include "Tickets/DMTicketsPrintPrivate.h"
#include "Platform/Data/Dataset.h"

// Every method here does nothing when called: no dataset is read, no field is written and no
// window is shown. Nothing passes from one call to the next, so the order in which they run has no
// effect, and pointer arguments are not looked at.
void TDMTicketsPrint::QueryTicketAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketAfterPost(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketAfterRefresh(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketInsertAfterPost(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryImageDriverSignatureAfterPost(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketAttachmentBeforeOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketAttachmentAfterPost(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketContainerAfterPost(Data::Dataset *dataset) {}
// The action reference is left as the caller set it, so the value it held before the call decides
// what becomes of the refused row. The error is not shown or logged from here.
void TDMTicketsPrint::FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &action) {}
void TDMTicketsPrint::ActionPrintTicketLastExecute() {}
void TDMTicketsPrint::ActionPrintTicketCurrentExecute() {}
void TDMTicketsPrint::ActionPrintTicketByNumberExecute() {}
void TDMTicketsPrint::ActionTotalsRefreshExecute() {}
void TDMTicketsPrint::DataSourceTicketPrint_StateChange(Data::DataSource *source) {}
void TDMTicketsPrint::QueryTicketInboundAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketInboundAfterInsert(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketInboundBeforePost(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketInboundAfterPost(Data::Dataset *dataset) {}
void TDMTicketsPrint::QueryTicketInboundAfterDelete(Data::Dataset *dataset) {}
// A change of truck, trailer, customer, contract, item or material sets no other field from these
// handlers, so none of them can set off another.
void TDMTicketsPrint::TruckIDChange(Data::Field *sender) {}
void TDMTicketsPrint::Trailer1Change(Data::Field *sender) {}
void TDMTicketsPrint::Trailer2Change(Data::Field *sender) {}
void TDMTicketsPrint::CustomerIDChange(Data::Field *sender) {}
void TDMTicketsPrint::ContractIDChange(Data::Field *sender) {}
void TDMTicketsPrint::ItemChange(Data::Field *sender) {}
void TDMTicketsPrint::MaterialCodeChange(Data::Field *sender) {}
void TDMTicketsPrint::FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset) {}
void TDMTicketsPrint::FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset) {}
// The message comes by reference and goes back unaltered, and it is not passed on to another
// handler from here.
void TDMTicketsPrint::WndProc(Sys::WindowMessage &message) {}
void TDMTicketsPrint::FDEventAlerterTicketAlert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument) {}
// The parameters have no names because the bodies do not use them.
void TDMTicketsPrint::CalcTodaysTotals(Data::Dataset *) {}
void TDMTicketsPrint::refreshAfterStore(Data::Dataset *, Data::Dataset *) {}
