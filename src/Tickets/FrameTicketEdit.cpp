// The edit, printing and panel actions of the weighing screen.
#include <QAction>

#include "Tickets/FrameTicket.h"

// Triggers the action instead of calling a method, so everything connected to its triggered signal
// runs just as when the action itself is chosen. ActionEmailTicketExecute starts its next ticket
// the same way, which keeps one road to a new ticket.
void TFrameTicket::ActionFileNewExecute()
{
    ActionTicketNew->trigger();
}

void TFrameTicket::ActionFileSaveExecute() {}
void TFrameTicket::ActionFileDeleteExecute() {}
void TFrameTicket::ActionFileCancelExecute() {}
void TFrameTicket::ActionUndoExecute() {}
void TFrameTicket::ActionContainerEditExecute() {}
void TFrameTicket::ActionViewMapExecute() {}
void TFrameTicket::ActionPrintLastTicketExecute() {}
void TFrameTicket::ActionPrintInboundTicketsExecute() {}
void TFrameTicket::ActionPrintTodaysTotalsExecute() {}
void TFrameTicket::ActionEmailTodaysTotalsExecute() {}
void TFrameTicket::ActionEmailTicketExecute() {}
void TFrameTicket::ActionIncompleteExpandAllExecute() {}
void TFrameTicket::ActionIncompleteCollapseAllExecute() {}
void TFrameTicket::ActionViewChartExecute() {}
void TFrameTicket::ActionChartToolboxExecute() {}
void TFrameTicket::ActionEnableGrossTareDetectionExecute() {}
void TFrameTicket::ActionUpdateUI_SourceExecute() {}
