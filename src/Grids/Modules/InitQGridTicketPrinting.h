#pragma once

class QObject;
namespace Ui {
class Grid;
class GridTableView;
} // namespace Ui

// Column set-ups of the ticket-table register (owner TDMTicketNumber) and of the ticket printer
// rows (owner TDMTicketPrinter). Each returns true; an owner of another class leaves the view.
bool InitQGridTicketNumber(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridTicketPrinter(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
