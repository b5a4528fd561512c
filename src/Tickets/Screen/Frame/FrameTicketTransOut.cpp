// The list of the RZV6000 terminal's transactions on the weighing screen.
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Shared/TransOutList.h"
#include "Tickets/Settings/WeighOutSettings.h"

void TFrameTicket::InitTransOutGrid()
{
    const TransOutList list = BuildTransOutList(this, WeighOutSettings ? WeighOutSettings->RZVFServerFolder : QString(), dxLayoutGroupTransOut,
                                                dxLayoutItemTransOutGrid, LabelTransOutGridPlace);
    FolderMonitor = list.monitor;
    TransOutGrid = list.grid;
}
