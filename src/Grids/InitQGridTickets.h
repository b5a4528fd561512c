#pragma once

#include <QString>

class QObject;
namespace Data {
class DataSource;
}
namespace Ui {
class Grid;
class GridTableView;
} // namespace Ui

// The grid of a ticket table: the owner (a ticket data module or a screen module) holds the data
// source of that name and the ticket editors, found by component name. With a TDMTickets owner
// the columns of two-pass weighing and of trailers show as its weighing options allow.
bool InitQGridTicket(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName);

// A read-only view of a day's totals: one column per field, searched as the operator types, no
// group box, a footer with the sums of `loads_today` and `quantity_today`.
void InitQGridTotalsByDate(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
