#pragma once

#include <functional>

#include "MasterData/TicketEditors/TicketEditorSelection.h"

class QAction;
class QMenu;
class TFrameEditor;
namespace Data {
class Dataset;
}

// The drop-down menus on a ticket editor's print and e-mail buttons, each with "Grid" and
// "Ticket": "Grid" prints the list through printGrid and mails it through the editor's grid
// e-mail, "Ticket" runs the editor's print and e-mail actions.
struct TTicketEditorMenus {
    QMenu *PopupMenuPrint = nullptr;
    QAction *PopupMenuItemPrintGrid = nullptr;
    QAction *PopupMenuItemPrintTicket = nullptr;
    QMenu *PopupMenuEmail = nullptr;
    // The "Grid" item of the email menu: mails the grid's rows.
    QAction *EmailGrid1 = nullptr;
    QAction *TicketEmail = nullptr;
};
TTicketEditorMenus AddTicketEditorMenus(TFrameEditor *editor, const std::function<void()> &printGrid);

// Whether the chosen tickets of a ticket editor's list may be printed or mailed now: false,
// after telling the operator why, while a row is being edited (or, for e-mail, the list is
// empty).
bool TicketListReadyToPrint(const Data::Dataset *dataset);
bool TicketListReadyToEmail(const Data::Dataset *dataset);

// The tickets chosen in a ticket editor's list for printing; empty, after telling the operator,
// when none is chosen.
TTicketList ChosenTicketsToPrint(Ui::GridTableView *view);
