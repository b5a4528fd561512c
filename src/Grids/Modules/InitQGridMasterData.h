#pragma once

class QObject;
namespace Ui {
class Grid;
class GridLayoutView;
class GridTableView;
} // namespace Ui

// Column set-ups of master tables: each builds the columns from the data source of the module
// that owns the table, then gives the columns it knows their editors, check boxes and states.
// Each returns true; an owner of another class leaves the view as the builder left it.
bool InitQGridMaterial(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);     // TDMMaterial
bool InitQGridCompanyInfo(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);  // TDMCompanyInfo
bool InitQGridZone(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);         // TDMZone
bool InitQGridVehicleType(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);  // TDMVehicleType
bool InitQGridCustomer(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);          // TDMCustomer
// The ship-to and contact rows of the current customer, in the table view or the layout view.
bool InitQGridCustomerShipping(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridCustomerShipping(Ui::Grid *grid, Ui::GridLayoutView *view, QObject *owner);
bool InitQGridCustomerContact(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);
bool InitQGridCustomerContact(Ui::Grid *grid, Ui::GridLayoutView *view, QObject *owner);
bool InitQGridTruck(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);             // TDMTruck
