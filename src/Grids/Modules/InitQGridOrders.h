#pragma once

class QObject;
namespace Ui {
class Grid;
class GridTableView;
} // namespace Ui

// Column set-ups of the grids of the order editor: the orders, their items and zones, the
// "Location 1", "Location 2" and "Contacts" pages. Each takes a TDMOrder (the station grid any
// owner that holds "DataSourceStation") and returns true; an owner of another class leaves the
// view as it is.
bool InitQGridOrder(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridOrderItem(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridHaulRate(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridPlacedAt(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridStation(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridOrderContact(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
