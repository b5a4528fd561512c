// The tare update and the manual weight of the weighing screen.
#include "Tickets/FrameTicket.h"

void TFrameTicket::ActionTareInExecute() {}
void TFrameTicket::ActionManualWeightEnterExecute() {}
void TFrameTicket::ActionManualWeightClearExecute() {}
