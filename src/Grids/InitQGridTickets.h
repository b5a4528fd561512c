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
