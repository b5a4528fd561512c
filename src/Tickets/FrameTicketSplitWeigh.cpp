// Split and axle weighing on the weighing screen.
#include "Tickets/FrameTicket.h"

void TFrameTicket::ActionEnableSplitWeighingExecute() {}
