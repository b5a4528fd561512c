#pragma once

class QObject;
namespace Ui {
class EditRepositoryItem;
class Grid;
class GridColumn;
class GridTableView;
} // namespace Ui

// The editors of a retail ticket grid that its retail ticket module does not hold: the memo
// drop-downs of the host and the lookups of the modules the host keeps beside it. A missing one
// leaves the column with the builder's editor.
struct TRetailGridEditors {
    Ui::EditRepositoryItem *noteMemo = nullptr;
    Ui::EditRepositoryItem *shipToNoteMemo = nullptr;
    // Sales grid: the payment methods of the host's payment module and the ticket states.
    Ui::EditRepositoryItem *paymentMethod = nullptr;
    Ui::EditRepositoryItem *ticketState = nullptr;
    // Item grid: the distinct zones of the order module's zone list.
    Ui::EditRepositoryItem *zoneDistinct = nullptr;
};

// The grids of stored retail sales, over the retail ticket module `module` (its data sources
// "DataSourceTicketInbound" and "DataSourceTicketItem" and its lookup editors, found by name).
// Each builds the columns from the open dataset, then applies its name lists (matched without
// regard to letter case) and its single-field rules (exact names). False, and no columns, while
// the dataset is closed: the host runs the set-up again once it is open.
bool SetupTicketGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const TRetailGridEditors &editors);
bool SetupTicketItemGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const TRetailGridEditors &editors);

// The column edits its field of the focused row in the memo's drop-down, 200 pixels wide.
void SetupMemoPopupColumn(Ui::EditRepositoryItem *memo, Ui::GridColumn *column);
