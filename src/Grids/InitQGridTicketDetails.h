#pragma once

namespace Data {
class DataSource;
}
namespace Ui {
class Grid;
class GridTableView;
} // namespace Ui

// The column set-up of a ticket's container rows: the system columns and the owning ticket's
// serial number read-only, the key row_id, the footer on and the line total ("total", a
// calculated field of the list when it has one) shown as "Total" to hundredths.
void InitQGridTicketContainer(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
// The column set-up of a ticket's attachment rows: the system columns read-only.
void InitQGridTicketAttachment(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
