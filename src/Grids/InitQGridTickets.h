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
// The read-only ticket list of the agricultural screen: the owner holds "DataSourceTicket".
bool InitQGridTicketAgri(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
// A read-only daily-total page: columns fill the view's width, searched as the operator types, no
// group box, whole loads and two-decimal quantities summed in the footer.
bool InitQGridTotalsByDate(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
// The container rows of a ticket, with a computed "Total" of quantity times tare.
bool InitQGridTicketContainer(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
// The attachment rows of a ticket.
bool InitQGridTicketAttachment(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
