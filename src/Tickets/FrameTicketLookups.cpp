// The header lookups of the weighing screen and their record inspectors.
#include "Tickets/FrameTicket.h"

// The inspector to open is whatever InspectorAction points to at this moment, so this one command
// serves different inspectors. With no action set the command does nothing.
void TFrameTicket::ActionVGridExecute()
{
    if (InspectorAction)
        InspectorAction->trigger();
}

// The compact screen's afterShow calls this directly, just before ActivateScale, so it can run
// without the lookup having received the focus.
void TFrameTicket::cxDBLookupComboBoxTruckIDEnter() {}
void TFrameTicket::cxDBLookupComboBoxTruckIDExit() {}
void TFrameTicket::cxDBLookupComboBoxTrailer1Enter() {}
void TFrameTicket::cxDBLookupComboBoxTrailer1Exit() {}
void TFrameTicket::cxDBLookupComboBoxTrailer2Enter() {}
void TFrameTicket::cxDBLookupComboBoxTrailer2Exit() {}
void TFrameTicket::cxDBLookupComboBoxCustomerIDEnter() {}
void TFrameTicket::cxDBLookupComboBoxCustomerIDExit() {}
void TFrameTicket::cxDBLookupComboBoxContractIDEnter() {}
void TFrameTicket::cxDBLookupComboBoxContractIDExit() {}
void TFrameTicket::cxDBLookupComboBoxCompanyIDEnter() {}
void TFrameTicket::cxDBLookupComboBoxCompanyIDExit() {}
void TFrameTicket::cxDBLookupComboBoxItemIDEnter() {}
void TFrameTicket::cxDBLookupComboBoxItemIDExit() {}
void TFrameTicket::cxDBLookupComboBoxSourceEnter() {}
void TFrameTicket::cxDBLookupComboBoxSourceExit() {}
void TFrameTicket::cxDBLookupComboBoxPlacedAtEnter() {}
void TFrameTicket::cxDBLookupComboBoxPlacedAtExit() {}
void TFrameTicket::cxDBLookupComboBoxStationEnter() {}
void TFrameTicket::cxDBLookupComboBoxStationExit() {}
void TFrameTicket::cxDBLookupComboBoxMaterialCodeEnter() {}
void TFrameTicket::cxDBLookupComboBoxMaterialCodeExit() {}
void TFrameTicket::cxDBLookupComboBoxZoneIDEnter() {}
void TFrameTicket::cxDBLookupComboBoxZoneIDExit() {}
void TFrameTicket::cxDBLookupComboBoxOwnerEnter() {}
void TFrameTicket::cxDBLookupComboBoxOwnerExit() {}
void TFrameTicket::cxDBLookupComboBoxDriverEnter() {}
void TFrameTicket::cxDBLookupComboBoxDriverExit() {}
void TFrameTicket::cxDBVerticalGrid1Resize() {}
void TFrameTicket::ActionPrintTicketByNumberExecute() {}
